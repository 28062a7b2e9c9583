/*
 * Remakes a piece's tube only when it is asked for after a change, and brackets its drawing with
 * saved and restored GL state.
 */
#include "SnakeSegment.h"

#include <GL/gl.h>

SnakeSegment::SnakeSegment(const Vec3& front, float angleDeg, float tubeRadius, float texFactor, float pieceLength)
    : angle(angleDeg), radius(tubeRadius), textureFactor(texFactor), frontPosition(front), length(pieceLength)
{
}

const Mesh& SnakeSegment::mesh() const
{
    if (meshStale) {
        remakeMesh();
        meshStale = false;
    }
    return shapeMesh;
}

void SnakeSegment::beginPlacement() const
{
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushMatrix();
    glTranslatef(0, radius, 0);
    glTranslatef(frontPosition.x, frontPosition.y, frontPosition.z);
    // Issued last, so it acts on the vertices first and the piece turns about its own front end.
    glRotatef(angle, 0, 1, 0);
}

void SnakeSegment::endPlacement() const
{
    glPopMatrix();
    glPopAttrib();
}

/*
 * A bent piece of the snake's tube, whose length and turned angle are kept in step. Drawing and
 * contact both work from that angle.
 */
#include "CurveSegment.h"

#include "TubePieces.h"

#include <GL/gl.h>

#include <cmath>

CurveSegment::CurveSegment(const Vec3& front, float angleDeg, float tubeRadius, float texFactor, float turnAngleDeg,
                           float turnedAngleDeg)
    : SnakeSegment(front, angleDeg, tubeRadius, texFactor, tubeRadius * turnedAngleDeg * degToRad),
      startPosition(front), bendRadius(tubeRadius), turnAngle(turnAngleDeg), turnedAngle(turnedAngleDeg)
{
}

void CurveSegment::setLength(float newLength)
{
    length = newLength;
    // For a bend radius of 2, a length of pi gives 90 degrees, or -90 in a right turn.
    float turned = newLength / bendRadius * radToDeg;
    turnedAngle = turnAngle < 0 ? -turned : turned;
}

void CurveSegment::remakeMesh() const
{
    buildCurveTube(shapeMesh, radius, bendRadius, turnedAngle, length, textureFactor, sides);
}

void CurveSegment::draw() const
{
    const Mesh& tube = mesh();
    if (tube.triangles.empty())
        return;
    beginPlacement();
    // Moves the origin sideways by the bend radius, to the side the tube turns to.
    glTranslatef(turnedAngle > 0 ? -bendRadius : bendRadius, 0, 0);
    tube.drawTube(sides);
    endPlacement();
}

Circle CurveSegment::contactCircle() const
{
    // Steps back by half the chord: 0.71 for 90 degrees at radius 1.
    Vec3 c = frontPosition - forwardOf(angle) * (radius * std::sin(std::fabs(turnedAngle) * 0.5f * degToRad));
    return Circle{{c.x, c.z}, radius};
}

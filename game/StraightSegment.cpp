#include "StraightSegment.h"

#include "TubePieces.h"

StraightSegment::StraightSegment(float pieceLength, const Vec3& front, float angleDeg, float tubeRadius,
                                 float texFactor)
    : SnakeSegment(front, angleDeg, tubeRadius, texFactor, pieceLength)
{
    // Built at the length it starts with, then only stretched: the normals of
    // a piece stay those of its first build, as the snake has always been lit.
    buildStraightTube(shapeMesh, radius, length, textureFactor, sides);
}

void StraightSegment::remakeMesh() const
{
    stretchStraightTube(shapeMesh, length, textureFactor, sides);
}

void StraightSegment::draw() const
{
    const Mesh& tube = mesh();
    beginPlacement();
    tube.drawTube(sides);
    endPlacement();
}

CrossShape StraightSegment::contactShape() const
{
    Vec3 d = forwardOf(angle);
    Vec3 n = leftOf(angle);
    Vec3 back = frontPosition - d * length;
    Vec3 mid = frontPosition - d * (length * 0.5f);
    Vec3 c1 = mid + n * radius;
    Vec3 c2 = mid - n * radius;
    return CrossShape{{frontPosition.x, frontPosition.z}, {back.x, back.z}, radius,
                      {c1.x, c1.z}, {c2.x, c2.z}, length * 0.5f};
}

/*
 * Reduces a wall to a rectangle with axes n and d, and tests it against segments and the floor.
 * The constructor derives every field from the wall's numbers, so a footprint does not follow
 * later changes to the wall. distanceTo works in the wall's own frame, where the sides are
 * axis-aligned; offFloor needs the floor's axes as well.
 */
#include "WallFootprint.h"

#include "Wall.h"

#include <algorithm>
#include <cmath>

WallFootprint::WallFootprint(const Wall& wall)
    : centre{wall.x, wall.z}, n(leftOnFloor(wall.OrientationAngle)), d(forwardOnFloor(wall.OrientationAngle)),
      hw(std::fabs(wall.Width) / 2), hd(std::fabs(wall.Depth) / 2)
{
    // Each half size adds its share along the axis: half sizes 2 and 1 at 45 degrees reach 0.71 *
    // 2 + 0.71 * 1 = 2.12 each way.
    float ex = std::fabs(n.x) * hw + std::fabs(d.x) * hd;
    float ez = std::fabs(n.z) * hw + std::fabs(d.z) * hd;
    minX = centre.x - ex;
    maxX = centre.x + ex;
    minZ = centre.z - ez;
    maxZ = centre.z + ez;
}

Point2 WallFootprint::local(Point2 p) const
{
    float x = p.x - centre.x, z = p.z - centre.z;
    return {x * n.x + z * n.z, x * d.x + z * d.z};
}

bool WallFootprint::finite() const
{
    return std::isfinite(minX) && std::isfinite(maxX) && std::isfinite(minZ) && std::isfinite(maxZ);
}

bool WallFootprint::far() const
{
    // The negated test makes a NaN side count as far, like one at exactly farCoordinate.
    return !(std::fabs(minX) < farCoordinate && std::fabs(maxX) < farCoordinate && std::fabs(minZ) < farCoordinate &&
             std::fabs(maxZ) < farCoordinate);
}

float WallFootprint::distanceTo(Point2 a, Point2 b) const
{
    Point2 p = local(a), q = local(b);
    // Clip the segment to the rectangle (Liang-Barsky), each side a bound
    // den * t <= num: any part left inside means they meet.
    float t0 = 0, t1 = 1;
    float dx = q.x - p.x, dz = q.z - p.z;
    auto clip = [&](float num, float den) {
        if (den == 0)
            return num >= 0;
        float t = num / den;
        if (den < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        return t0 <= t1;
    };
    // With hw = 2 and hd = 1, a segment from (-4, 0) to (4, 0) gets t0 = 2/8 and t1 = 6/8, so its
    // middle lies inside.
    if (clip(p.x + hw, -dx) && clip(hw - p.x, dx) && clip(p.z + hd, -dz) && clip(hd - p.z, dz))
        return 0;
    // Apart, the nearest points are an end of the segment or a corner of the rectangle.
    auto toBox = [&](Point2 r) {
        float ox = std::max(std::fabs(r.x) - hw, 0.0f), oz = std::max(std::fabs(r.z) - hd, 0.0f);
        return std::sqrt(ox * ox + oz * oz);
    };
    float best = std::min(toBox(p), toBox(q));
    for (float sx : {-hw, hw})
        for (float sz : {-hd, hd})
            best = std::min(best, distanceToSegment({sx, sz}, p, q));
    return best;
}

bool WallFootprint::offFloor(float halfW, float halfH) const
{
    // Some axis of either separates them.
    if (std::fabs(centre.x) - (maxX - centre.x) >= halfW || std::fabs(centre.z) - (maxZ - centre.z) >= halfH)
        return true;
    // The floor reaches equally far both ways from the origin, so one comparison covers both
    // sides.
    auto floorReach = [&](Point2 axis) { return std::fabs(axis.x) * halfW + std::fabs(axis.z) * halfH; };
    return std::fabs(centre.x * n.x + centre.z * n.z) - hw >= floorReach(n) ||
           std::fabs(centre.x * d.x + centre.z * d.z) - hd >= floorReach(d);
}

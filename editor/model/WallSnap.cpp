/*
 * Moves points onto the corners or sides of nearby walls. CornersOf gives a wall's footprint,
 * SnapOntoWalls compares each point with each footprint and returns the best move, and SnapPoint
 * adds that move to a single point, turning to the grid and then to the point itself when no wall
 * is near.
 */
#include "WallSnap.h"

#include <algorithm>
#include <cmath>

namespace {

WorldXZ NearestOnSegment(WorldXZ p, WorldXZ a, WorldXZ b)
{
    const double dx = b.x - a.x, dz = b.z - a.z;
    const double length2 = dx * dx + dz * dz;
    // The clamp keeps the foot of the perpendicular between a and b, and a segment of no length
    // gives a. For p (3, 2), a (0, 0), b (10, 0), t is 30 / 100 and the result (3, 0).
    const double t = length2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.z - a.z) * dz) / length2, 0.0, 1.0) : 0.0;
    return {a.x + t * dx, a.z + t * dz};
}

} // namespace

WallCorners CornersOf(double x, double z, double width, double depth, double degrees)
{
    const WallHandles handles = HandlesOf(x, z, width, depth, degrees);
    return {handles.corners[0], handles.corners[1], handles.corners[2], handles.corners[3]};
}

std::optional<WorldXZ> SnapOntoWalls(const std::vector<WorldXZ>& points, const std::vector<WallCorners>& walls,
                                     double reach)
{
    // Written this way round so that a NaN reach is refused too.
    if (!(reach > 0))
        return std::nullopt;
    std::optional<WorldXZ> toCorner, toSide;
    double cornerBest = reach, sideBest = reach;
    auto consider = [](WorldXZ from, WorldXZ to, double& best, std::optional<WorldXZ>& move) {
        const double d = std::hypot(to.x - from.x, to.z - from.z);
        if (d <= best) {
            best = d;
            move = WorldXZ{to.x - from.x, to.z - from.z};
        }
    };
    for (const WallCorners& wall : walls) {
        double minX = wall[0].x, maxX = minX, minZ = wall[0].z, maxZ = minZ;
        for (const WorldXZ& c : wall) {
            minX = std::min(minX, c.x);
            maxX = std::max(maxX, c.x);
            minZ = std::min(minZ, c.z);
            maxZ = std::max(maxZ, c.z);
        }
        for (const WorldXZ& p : points) {
            // Far from the wall's box, neither its corners nor its sides can be in reach.
            if (!(p.x >= minX - reach && p.x <= maxX + reach && p.z >= minZ - reach && p.z <= maxZ + reach))
                continue;
            for (int k = 0; k < 4; ++k) {
                consider(p, wall[k], cornerBest, toCorner);
                consider(p, NearestOnSegment(p, wall[k], wall[(k + 1) % 4]), sideBest, toSide);
            }
        }
    }
    // A corner wins even when a side is nearer: with reach 1, a corner 0.9 away beats a side 0.1
    // away.
    return toCorner ? toCorner : toSide;
}

WorldXZ SnapPoint(WorldXZ point, const std::vector<WallCorners>& walls, double reach, bool onWalls,
                  double (*gridSnap)(double, double), double grid, bool onGrid)
{
    if (onWalls)
        if (std::optional<WorldXZ> move = SnapOntoWalls({point}, walls, reach))
            return {point.x + move->x, point.z + move->z};
    if (onGrid)
        return {gridSnap(point.x, grid), gridSnap(point.z, grid)};
    return point;
}

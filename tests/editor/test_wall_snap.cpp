// Snapping while drawing and dragging: the grid's nearest point on fine grids
// too, and a wall's corners before its sides, each within reach only.
#include "EditViewMath.h"
#include "WallSnap.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(WallSnap, PointsGoToAWallsEndThenItsSideThenTheGrid)
{
    // A 4 x 2 wall centred on (10, 0): corners at x 8 and 12, z -1 and 1.
    const std::vector<WallCorners> walls = {CornersOf(10, 0, 4, 2, 0)};
    struct Case {
        const char* what;
        WorldXZ point;
        double reach;
        bool onWalls;
        double grid;
        bool onGrid;
        WorldXZ expected;
    } cases[] = {
        {"nearest grid point", {2.6, -1.4}, 0.5, true, 1, true, {3, -1}},
        {"quarter grid", {2.6, -1.4}, 0.5, true, 0.25, true, {2.5, -1.5}},
        {"half grid, halves away from zero", {-2.75, 0.2}, 0.5, true, 0.5, true, {-3, 0}},
        {"no grid, no wall near", {2.6, -1.4}, 0.5, true, 1, false, {2.6, -1.4}},
        {"a wall's end", {7.7, 1.3}, 0.5, true, 1, true, {8, 1}},
        {"the end before a nearer side", {8.35, 1.1}, 0.5, true, 0.25, true, {8, 1}},
        {"onto a side", {10.3, 1.4}, 0.5, true, 1, true, {10.3, 1}},
        {"just out of reach", {10.3, 1.55}, 0.5, true, 0.25, true, {10.25, 1.5}},
        {"wall snapping off", {7.7, 1.3}, 0.5, false, 1, true, {8, 1}},
        {"wall snapping off, finer grid", {7.7, 1.3}, 0.5, false, 0.5, true, {7.5, 1.5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const WorldXZ got = SnapPoint(c.point, walls, c.reach, c.onWalls, SnapToNearest, c.grid, c.onGrid);
        EXPECT_NEAR(got.x, c.expected.x, 1e-9);
        EXPECT_NEAR(got.z, c.expected.z, 1e-9);
    }
}

TEST(WallSnap, ADraggedWallMovesSoThatItsNearestCornerMeetsTheOther)
{
    const std::vector<WallCorners> walls = {CornersOf(0, 0, 2, 2, 45)};
    // The turned square's corner at (sqrt 2, 0); the dragged wall's corners near it.
    const WallCorners dragged = CornersOf(2.6, 0.3, 2, 1, 0);
    const std::optional<WorldXZ> move =
        SnapOntoWalls({dragged.begin(), dragged.end()}, walls, 0.5);
    ASSERT_TRUE(move);
    // Its corner (1.6, 0.8) is 0.8 from the side point, but (1.6, -0.2) is nearest the end.
    EXPECT_NEAR(1.6 + move->x, std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(-0.2 + move->z, 0, 1e-9);
    EXPECT_FALSE(SnapOntoWalls({{5, 5}}, walls, 0.5));
    EXPECT_FALSE(SnapOntoWalls({{1.5, 0}}, walls, 0));
}

} // namespace

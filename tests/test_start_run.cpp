// The prediction of the snake's first straight run, as the editor draws it:
// the path's pieces over a wrapping edge, where it stops, and what it passes.
#include "LevelFloor.h"
#include "StartRun.h"
#include "Wall.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Heading 0 runs towards -z; the 20 x 16 floor wraps at z = -8 to z = 8.
TEST(StartRun, PathWrapsAtTheEdgeAndStopsAtTheFirstWall)
{
    LevelFloor floor;
    const Point2 start{0, -6};

    StartRun clear = PredictStartRun(start, 0, 2, &floor, {});
    ASSERT_TRUE(clear.ran);
    EXPECT_EQ(clear.wall, -1);
    EXPECT_FLOAT_EQ(clear.seconds, 2);
    ASSERT_EQ(clear.path.size(), 2u);
    EXPECT_FLOAT_EQ(clear.path[0].first.z, -6);
    EXPECT_LT(clear.path[0].second.z, -8);
    EXPECT_GT(clear.path[0].second.z, -8.1f);
    EXPECT_FLOAT_EQ(clear.path[1].first.z, 8);
    EXPECT_NEAR(clear.path[1].second.z, 6, 1e-3);

    Wall ahead(0, 4.5f, 2, 1), aside(5, 0, 1, 1);
    StartRun blocked = PredictStartRun(start, 0, 2, &floor, {&aside, &ahead});
    EXPECT_EQ(blocked.wall, 1);
    EXPECT_GT(blocked.seconds, 1);
    EXPECT_LT(blocked.seconds, 2);
    ASSERT_EQ(blocked.path.size(), 2u);
    // The head's tip, two units ahead of the head, reaches the wall's near side at z = 5.
    EXPECT_NEAR(blocked.path[1].second.z, 7, 0.06);

    // Without a floor nothing wraps.
    StartRun open = PredictStartRun(start, 0, 2, nullptr, {&ahead});
    EXPECT_EQ(open.wall, -1);
    ASSERT_EQ(open.path.size(), 1u);
    EXPECT_NEAR(open.path[0].second.z, -10, 1e-3);
}

TEST(StartRun, WallsUnderTheStartArePassedThroughAndBadNumbersGiveNoRun)
{
    LevelFloor floor;
    Wall under(0, 2.2f, 2, 0.5f), ahead(0, -5.5f, 2, 1);
    StartRun run = PredictStartRun({0, 0}, 0, 2, &floor, {&under, &ahead});
    EXPECT_EQ(run.underStart, std::vector<int>{0});
    EXPECT_EQ(run.wall, 1);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    Wall broken(nan, 0, 1, 1);
    StartRun noSpeed = PredictStartRun({0, 0}, 0, nan, &floor, {&broken});
    EXPECT_TRUE(noSpeed.placed);
    EXPECT_FALSE(noSpeed.ran);
    EXPECT_TRUE(noSpeed.path.empty());
    EXPECT_TRUE(noSpeed.underStart.empty());
    EXPECT_FALSE(PredictStartRun({0, nan}, 0, 2, &floor, {}).placed);
    EXPECT_FALSE(PredictStartRun({0, 0}, std::numeric_limits<float>::infinity(), 2, &floor, {}).placed);
}

} // namespace

// The preview's view arithmetic without a window: the trackball, the eye
// distance, and the document's animation clock driven with injected times.
#include "PreviewCamera.h"
#include "Trackball.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The matrix (row by row) applied to the column vector v.
std::array<float, 3> apply(const Matrix4Rows& m, float x, float y, float z)
{
    // Uses only the upper left 3 by 3 part of the matrix and ignores the translation column, so
    // the result shows the rotation alone.
    return {m[0] * x + m[1] * y + m[2] * z, m[4] * x + m[5] * y + m[6] * z, m[8] * x + m[9] * y + m[10] * z};
}

float length(const Quaternion& q)
{
    // All four components count; a quaternion that stands for a rotation has length 1.
    return std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
}

bool isIdentity(const Matrix4Rows& m)
{
    // In a 4 by 4 matrix stored row by row, the diagonal sits at 0, 5, 10 and 15, the multiples of
    // 5.
    for (int i = 0; i < 16; ++i)
        if (std::fabs(m[i] - ((i % 5 == 0) ? 1.0f : 0.0f)) > 1e-6f)
            return false;
    return true;
}

// One drag from press to release in window pixels, with the expected direction given by sign only,
// so the cases do not depend on how fast the ball turns.
struct DragCase {
    const char* what;
    int width, height;
    int fromX, fromY, toX, toY;
    // Where the front point (0, 0, 1) of the level goes, by sign: -1, 0 or +1 on x and y.
    int frontX, frontY;
    // True where the drag must leave no rotation, either because the mouse did not move or because
    // the window size is refused.
    bool identity;
};

class TrackballDrag : public ::testing::TestWithParam<DragCase> {};

TEST_P(TrackballDrag, TurnsTheLevelTheWayTheMouseWent)
{
    const DragCase& c = GetParam();
    Trackball ball;
    ball.SetSize(c.width, c.height);
    ball.Reset();
    ball.Begin(c.fromX, c.fromY);
    Matrix4Rows m = ball.Drag(c.toX, c.toY);
    // A width or height of 0 could lead to a division by zero, so every element is checked before
    // the directions are.
    for (float v : m)
        EXPECT_TRUE(std::isfinite(v)) << c.what;
    EXPECT_EQ(isIdentity(m), c.identity) << c.what;
    auto front = apply(m, 0, 0, 1);
    // Values within 0.0001 of zero count as no movement, so rounding does not look like a turn.
    auto sign = [](float v) { return v > 1e-4f ? 1 : v < -1e-4f ? -1 : 0; };
    EXPECT_EQ(sign(front[0]), c.frontX) << c.what;
    // Window y grows downwards while the level's y grows upwards: dragging from 150 to 200 must
    // give -1.
    EXPECT_EQ(sign(front[1]), c.frontY) << c.what;
    if (c.frontY == 0 && !c.identity) {
        // A horizontal drag turns about the vertical axis only: y stays y.
        auto up = apply(m, 0, 1, 0);
        EXPECT_NEAR(up[0], 0, 1e-5f) << c.what;
        EXPECT_NEAR(up[1], 1, 1e-5f) << c.what;
        EXPECT_NEAR(up[2], 0, 1e-5f) << c.what;
    }
}

// The cases run under their index because a test name may hold only letters, digits and
// underscores, which the descriptions do not keep to.
INSTANTIATE_TEST_SUITE_P(
    Cases, TrackballDrag,
    ::testing::Values(DragCase{"no move gives the identity", 400, 300, 200, 150, 200, 150, 0, 0, true},
                      DragCase{"drag right: the front goes right", 400, 300, 200, 150, 260, 150, 1, 0, false},
                      DragCase{"drag left: the front goes left", 400, 300, 200, 150, 140, 150, -1, 0, false},
                      DragCase{"drag down: the front goes down", 400, 300, 200, 150, 200, 200, 0, -1, false},
                      DragCase{"drag on the sheet far out", 400, 300, 390, 150, 399, 150, 1, 0, false},
                      DragCase{"size 0 wide: refused", 0, 300, 0, 150, 10, 150, 0, 0, true},
                      DragCase{"size 0 high: refused", 400, 0, 200, 0, 200, 10, 0, 0, true},
                      DragCase{"size 0 both, same point", 0, 0, 0, 0, 0, 0, 0, 0, true}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(Trackball, SizeZeroLeavesAnEarlierRotationUntouched)
{
    Trackball ball;
    ball.SetSize(400, 300);
    ball.Begin(200, 150);
    Matrix4Rows turned = ball.Drag(250, 150);
    ball.SetSize(0, 0);
    ball.Begin(0, 0);
    // With size 0 the drag is refused and returns the rotation reached before, element for
    // element.
    EXPECT_EQ(ball.Drag(30, 40), turned);
    // The new Begin cleared the mark left by the earlier drag, and a refused drag does not set it.
    EXPECT_FALSE(ball.moved());
    // Restoring the size must be enough to make the ball usable again, without a Reset.
    ball.SetSize(400, 300);
    ball.Begin(200, 150);
    ball.Drag(150, 150);
    EXPECT_TRUE(ball.moved());
    EXPECT_TRUE(std::isfinite(ball.current().w));
}

TEST(Trackball, RefusesANonFiniteIncrement)
{
    Trackball ball;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // One NaN taken in would spread to every later product, so Add must refuse it before it
    // changes anything.
    EXPECT_FALSE(ball.Add(Quaternion{nan, 0, 0, 1}));
    EXPECT_FALSE(ball.Add(Quaternion{0, std::numeric_limits<float>::infinity(), 0, 1}));
    EXPECT_EQ(ball.additions(), 0);
    // With nothing added, the rotation is still the identity, whose w is 1.
    EXPECT_EQ(ball.current().w, 1);
}

TEST(Trackball, The98thAdditionRenormalises)
{
    Trackball ball;
    // A slightly long increment makes the length grow with every addition.
    const Quaternion increment{0, 0.01f, 0, 1.0001f};
    // The counter rises by one for each addition and no renormalising happens before the 98th.
    for (int i = 1; i <= 97; ++i) {
        ASSERT_TRUE(ball.Add(increment));
        EXPECT_EQ(ball.additions(), i);
    }
    float before = length(ball.current());
    // The increment is about 1.00015 long, and lengths multiply: after 97 additions the result is
    // about 1.0147. Had it been renormalised early, this would fail.
    EXPECT_GT(before, 1.005f);
    ASSERT_TRUE(ball.Add(increment));
    // Renormalising starts the count again, so the next one is another 98 additions away.
    EXPECT_EQ(ball.additions(), 0);
    EXPECT_NEAR(length(ball.current()), 1.0f, 1e-6f);
    // The direction is kept: the 98th result is the unrenormalised one scaled.
    Quaternion q{};
    for (int i = 0; i < 98; ++i)
        q = Trackball::Compose(increment, q);
    // Repeats the 98 products without renormalising and divides by the length at the end, which
    // must give the same rotation.
    EXPECT_NEAR(ball.current().y, q.y / length(q), 1e-5f);
}

TEST(Trackball, ManyDragStepsStayARotation)
{
    Trackball ball;
    ball.SetSize(640, 480);
    ball.Begin(320, 240);
    Matrix4Rows m{};
    // The remainders make the mouse wander and jump back, at i = 40 from 117 pixels right of the
    // start to 0. The 500 steps go well past the 98 additions after which the ball renormalises.
    for (int i = 1; i <= 500; ++i)
        m = ball.Drag(320 + (i % 40) * 3, 240 + (i % 17) * 2);
    // Rows of a rotation are unit vectors.
    for (int r = 0; r < 3; ++r)
        EXPECT_NEAR(m[r * 4] * m[r * 4] + m[r * 4 + 1] * m[r * 4 + 1] + m[r * 4 + 2] * m[r * 4 + 2], 1.0f, 1e-3f);
}

TEST(PreviewCamera, EyeDistanceIsTheLargerSideAtLeastOne)
{
    // Covers either side being the larger one, and zero or negative sizes, which must fall back to
    // 1 so that the eye does not end up in or behind the level's centre.
    struct Case {
        int width, height;
        float distance;
    } cases[] = {{20, 16, 20}, {5, 40, 40}, {0, 0, 1}, {-8, -3, 1}, {1, 0, 1}, {100000, 7, 100000}};
    for (const Case& c : cases)
        EXPECT_EQ(PreviewEyeDistance(c.width, c.height), c.distance) << c.width << " x " << c.height;
}

} // namespace

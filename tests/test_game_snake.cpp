/*
 * Drives Snake by milliseconds, without drawing, and checks where the head, the tail and the body
 * pieces end up. The newest piece is at the front of segments: a turn puts a curve there, moving
 * straight on puts a straight piece there, and the back is trimmed to hold the length. update does
 * the moving, and wrap has to follow it for the floor edges to take effect. Distances come from
 * speed times time, so most expected values can be worked out by hand.
 */
#include "CurveSegment.h"
#include "Snake.h"
#include "StraightSegment.h"
#include "TubePieces.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr float pi = std::numbers::pi_v<float>;

// A grown snake settles at its length minus 3.5: length 8 gives a body of 4.5, length 10 gives
// 6.5.
float bodyLength(const Snake& s)
{
    float sum = 0;
    for (const auto& piece : s.segments)
        sum += piece->length;
    return sum;
}

// Wraps after each step, as a turn or an edge may fall in any of them. The default floor is too
// large for these tests to reach its edge. A total that is no multiple of the step is overshot: 25
// ms in steps of 10 runs 30.
void run(Snake& s, int totalMs, int stepMs = 10, float width = 1000, float depth = 1000)
{
    for (int t = 0; t < totalMs; t += stepMs) {
        s.update(stepMs);
        s.wrap(width, depth);
    }
}

TEST(Snake, GrowsOutOfItsStartUntilTheBodyIsCovered)
{
    Snake s({0, 0, 0}, 0, 90, 8, 2);
    ASSERT_EQ(s.segments.size(), 1u);
    EXPECT_TRUE(s.segments.front()->isCurve());
    s.update(1000);
    // Heading 0 moves towards -Z.
    EXPECT_FLOAT_EQ(s.position.x, 0);
    EXPECT_FLOAT_EQ(s.position.z, -2);
    // Two units are fewer than the 4.5 the body has room for, so the tail has not left the start
    // yet.
    EXPECT_FLOAT_EQ(s.tailPosition().z, 0);
    EXPECT_FLOAT_EQ(bodyLength(s), 2);
    s.update(2000); // 6 units moved, room for 4.5
    EXPECT_FLOAT_EQ(s.position.z, -6);
    EXPECT_EQ(s.segments.size(), 1u);
    // lastCurve is null once trimming has removed the last curve and a single straight piece
    // covers the body.
    EXPECT_EQ(s.lastCurve, nullptr);
    EXPECT_FLOAT_EQ(bodyLength(s), 4.5f);
    EXPECT_FLOAT_EQ(s.tailPosition().z, -1.5f);
}

// The arc is 0.5 * pi / 2 = 0.785 units, which takes 392.7 ms at speed 2. After 392 ms the turn
// must still be running, and one more millisecond ends it.
TEST(Snake, QuarterTurnAtSpeedTwoTakesAboutPointThreeNineSeconds)
{
    struct Case {
        bool left;
        float heading;
        float dirX;
    };
    for (Case c : {Case{true, 90, -1}, Case{false, -90, 1}}) {
        Snake s({0, 0, 0}, 0, 90, 8, 2);
        c.left ? s.turnLeft() : s.turnRight();
        s.update(392);
        EXPECT_TRUE(s.turningLeft || s.turningRight);
        EXPECT_LT(std::fabs(s.heading), 90);
        s.update(1);
        EXPECT_FALSE(s.turningLeft || s.turningRight);
        EXPECT_FLOAT_EQ(s.heading, c.heading);
        // The arc of radius 0.5 ends half a unit ahead and half a unit to the side.
        EXPECT_NEAR(s.position.x, 0.5f * c.dirX, 1e-5);
        EXPECT_NEAR(s.position.z, -0.5f, 1e-5);
        float x = s.position.x;
        s.update(500);
        EXPECT_NEAR(s.position.x, x + c.dirX * 1.0f, 1e-5);
        EXPECT_NEAR(s.position.z, -0.5f, 1e-5);
    }
}

TEST(Snake, TheRemainderOfTheUpdateThatEndsATurnMovesStraightOn)
{
    Snake s({0, 0, 0}, 0, 90, 8, 2);
    s.turnLeft();
    s.update(500); // the arc takes 392.7 ms; 107 ms (truncated) remain
    EXPECT_FALSE(s.turningLeft);
    EXPECT_FLOAT_EQ(s.heading, 90);
    // Tight enough to pin the truncation: carrying on for 107.3 ms instead of 107 would shift x by
    // 0.0006, six times the tolerance.
    EXPECT_NEAR(s.position.x, -0.5f - 0.107f * 2, 1e-4);
    EXPECT_NEAR(s.position.z, -0.5f, 1e-5);
    EXPECT_FALSE(s.segments.front()->isCurve());
}

TEST(Snake, ATurnCannotBeCancelledNorQueued)
{
    Snake s({0, 0, 0}, 0, 90, 8, 2);
    s.turnRight();
    // The piece count shows that the refused call leaves no trace in the body, besides not
    // changing the direction.
    std::size_t count = s.segments.size();
    s.turnLeft();
    EXPECT_TRUE(s.turningRight);
    EXPECT_FALSE(s.turningLeft);
    EXPECT_EQ(s.segments.size(), count);
    // 400 ms outlasts the 392.7 ms arc, so the next turnLeft is accepted. Left adds 90 degrees,
    // which brings -90 back to 0.
    s.update(400);
    EXPECT_FLOAT_EQ(s.heading, -90);
    s.turnLeft();
    EXPECT_TRUE(s.turningLeft);
    s.update(400);
    EXPECT_FLOAT_EQ(s.heading, 0);
}

TEST(Snake, TrimsItsBackToKeepItsLength)
{
    Snake s({0, 0, 0}, 0, 90, 10, 3);
    run(s, 1000);
    s.turnLeft();
    run(s, 1000);
    s.turnRight();
    run(s, 700);
    // By now 3 + 3 + 2.1 = 8.1 units have been covered, more than the 6.5 allowed, so the back has
    // already been cut.
    EXPECT_NEAR(bodyLength(s), 10 - 3.5f, 1e-4);
    // Nine more units push both curves out of the back, leaving one straight piece at heading 0,
    // with the tail behind the head towards +Z.
    run(s, 3000);
    EXPECT_EQ(s.segments.size(), 1u);
    EXPECT_NEAR(bodyLength(s), 6.5f, 1e-4);
    // The tail sits where the body ends.
    EXPECT_NEAR(s.tailPosition().z, s.position.z + 6.5f, 1e-4);
    EXPECT_FLOAT_EQ(s.tailAngle(), 0);
}

TEST(Snake, TailJumpsBackAtOnceWhenACoveringPieceGrows)
{
    Snake s({0, 0, 0}, 0, 90, 8, 2);
    s.update(3000);
    ASSERT_EQ(s.lastCurve, nullptr);
    float tailZ = s.tailPosition().z;
    s.length += 0.5f;
    // No time passes, so the head stays at z = -6, but the body is measured afresh: 5 units
    // instead of 4.5 move the tail from -1.5 to -1.
    s.update(0);
    EXPECT_FLOAT_EQ(s.tailPosition().z, tailZ + 0.5f);
}

TEST(Snake, GrowthWithACurveInTheBodyWaitsForTheFront)
{
    Snake s({0, 0, 0}, 0, 90, 8, 2);
    s.update(1000);
    s.turnLeft();
    s.update(1000);
    Vec3 tail = s.tailPosition();
    ASSERT_NE(s.lastCurve, nullptr);
    s.length += 0.5f;
    // Four units were laid before this, so the body reaches 4.4, within the 8.5 - 3.5 = 5 it may
    // now fill.
    s.update(200); // 0.4 units of advance: the back is not cut at all
    EXPECT_FLOAT_EQ(s.tailPosition().x, tail.x);
    EXPECT_FLOAT_EQ(s.tailPosition().z, tail.z);
}

TEST(Snake, WrapsAtTheFloorEdgeAndRegrowsFromTheEntryEdge)
{
    Snake s({0, 0, 0}, -90, 90, 8, 2); // heading -90 moves towards +X
    // 9.4 units stay short of the edge at 10, so this wrap changes nothing. The next 0.8 units
    // bring x to 10.2, and wrapping makes that -9.8.
    s.update(4700);
    s.wrap(20, 16);
    ASSERT_EQ(s.segments.size(), 1u);
    s.update(400);
    float before = s.position.x;
    s.wrap(20, 16);
    EXPECT_NEAR(before, 10.2f, 1e-5);
    EXPECT_FLOAT_EQ(s.position.x, before - 20);
    // Crossing the edge puts a curve of zero degrees at the entry edge; it separates the new part
    // of the body from the old.
    const auto* marker = dynamic_cast<const CurveSegment*>(s.segments.front().get());
    ASSERT_NE(marker, nullptr);
    EXPECT_FLOAT_EQ(marker->frontPosition.x, -10);
    EXPECT_FLOAT_EQ(marker->turnAngle, 0);
    EXPECT_EQ(s.lastCurve, marker);
    // The old body stays at the far edge and is trimmed as the new part grows.
    s.update(500);
    s.wrap(20, 16);
    // The head is now at -8.8, so 1.2 units are new and the other 3.3 still lie at the far edge,
    // which is why the tail has a positive x.
    EXPECT_NEAR(bodyLength(s), 4.5f, 1e-4);
    EXPECT_NEAR(s.segments.front()->length, s.position.x + 10, 1e-4);
    EXPECT_GT(s.tailPosition().x, 0);
    // Six more units exceed the 4.5 of the body, so the old part and the marker are trimmed away
    // and one straight piece is left.
    run(s, 3000, 10, 20, 16);
    EXPECT_EQ(s.segments.size(), 1u);
    EXPECT_NEAR(s.tailPosition().x, s.position.x - 4.5f, 1e-4);
}

// The edge itself still belongs to the floor: with width 20, only an x beyond 10 wraps.
TEST(Snake, ExactlyOnTheEdgeDoesNotWrap)
{
    Snake s({0, 0, 0}, -90, 90, 8, 2);
    s.update(5000); // x = 10 exactly
    ASSERT_FLOAT_EQ(s.position.x, 10);
    std::size_t count = s.segments.size();
    s.wrap(20, 16);
    EXPECT_FLOAT_EQ(s.position.x, 10);
    EXPECT_EQ(s.segments.size(), count);
}

TEST(Snake, WrappingDuringATurnKeepsTurningByTheRest)
{
    Snake s({0, 0, 0}, 0, 90, 8, 2);
    s.update(3900); // z = -7.8
    s.turnLeft();
    s.update(200); // 0.4 of arc, about 45.8 degrees, z about -8.16
    ASSERT_LT(s.position.z, -8);
    float turned = s.heading;
    // Moves z by the depth of 16, from about -8.16 to 7.84, and starts a new curve at the entry
    // edge for the remaining 44.2 degrees.
    s.wrap(20, 16);
    EXPECT_GT(s.position.z, 7);
    const auto* rest = dynamic_cast<const CurveSegment*>(s.segments.front().get());
    ASSERT_NE(rest, nullptr);
    EXPECT_NEAR(rest->turnAngle, 90 - turned, 1e-4);
    EXPECT_FLOAT_EQ(rest->startPosition.z, 8);
    EXPECT_TRUE(s.turningLeft);
    // The remaining arc needs only about 193 ms; the heading must still come to exactly 90,
    // although two pieces made the turn.
    s.update(400);
    EXPECT_FALSE(s.turningLeft);
    EXPECT_FLOAT_EQ(s.heading, 90);
}

TEST(Snake, ResetReturnsToAStraightStartState)
{
    Snake s({0, 0, 0}, 0, 45, 8, 2);
    run(s, 2000);
    s.turnRight();
    s.update(100);
    // Called in the middle of a turn, which has to be dropped. The turning angle is not among the
    // arguments and keeps its 45 degrees.
    s.reset({1, 0, 2}, 180, 9, 3);
    EXPECT_FALSE(s.turningLeft || s.turningRight);
    ASSERT_EQ(s.segments.size(), 1u);
    EXPECT_TRUE(s.segments.front()->isCurve());
    EXPECT_FLOAT_EQ(s.tailPosition().x, 1);
    EXPECT_FLOAT_EQ(s.tailPosition().z, 2);
    EXPECT_FLOAT_EQ(s.turningAngle, 45);
    EXPECT_FALSE(s.hitsItself());
    s.update(1000); // heading 180 moves towards +Z
    EXPECT_NEAR(s.position.z, 5, 1e-5);
}

TEST(Snake, HeadCirclesFollowTheHeading)
{
    // Heading 90 faces -X, so from x = 1 the centres lie 1, 0.8 and 1.7 units ahead of the
    // position, and z stays at 1 apart from rounding.
    Snake s({1, 0, 1}, 90, 90, 8, 2);
    EXPECT_FLOAT_EQ(s.headCircles[0].centre.x, 0);
    EXPECT_FLOAT_EQ(s.headCircles[0].radius, 1);
    EXPECT_FLOAT_EQ(s.headCircles[1].centre.x, 0.2f);
    EXPECT_FLOAT_EQ(s.headCircles[1].radius, 0.5f);
    EXPECT_FLOAT_EQ(s.headCircles[2].centre.x, -0.7f);
    EXPECT_FLOAT_EQ(s.headCircles[2].radius, 0.3f);
    EXPECT_NEAR(s.headCircles[2].centre.z, 1, 1e-6);
}

TEST(Snake, TheBodyJustLaidDownNeverCountsButACrossingDoes)
{
    Snake s({0, 0, 0}, 0, 90, 20, 2);
    run(s, 3000);
    s.turnLeft();
    bool hit = false;
    // Forty steps make 400 ms, enough to finish the turn; the second turnLeft would be ignored
    // while the first was still running.
    for (int t = 0; t < 400; t += 10) {
        s.update(10);
        hit = hit || s.hitsItself();
    }
    s.turnLeft();
    while (s.turningLeft) {
        s.update(10);
        hit = hit || s.hitsItself();
    }
    EXPECT_FALSE(hit) << "the pieces of a tight U-turn lie within the safe distance behind the head";

    // Heading back across the first stretch of body.
    run(s, 1000);
    // The snake is heading back along x = -1, beside its first stretch at x = 0. The third left
    // turn points it to +X, across that stretch, which a body of 16.5 units has not trimmed yet.
    // Steps of 0.02 units cannot jump over the crossing.
    s.turnLeft();
    hit = false;
    for (int t = 0; t < 3000 && !hit; t += 10) {
        s.update(10);
        hit = s.hitsItself();
    }
    EXPECT_TRUE(hit);
    EXPECT_NEAR(s.position.x, -0.7f, 0.7f);
}

TEST(Snake, FreshSnakeCannotHitItself)
{
    Snake s({0, 0, 0}, 0, 90, 8, 2);
    EXPECT_FALSE(s.hitsItself());
    s.update(10);
    s.turnLeft();
    s.update(10);
    EXPECT_LT(s.segments.size(), 4u);
    EXPECT_FALSE(s.hitsItself());
}

} // namespace

// The pieces' tubes are remade only when asked for, after many steps: each
// must then be the tube of the piece's shape as it is, wherever in a run of
// turns, trims and growth it is asked.
TEST(Snake, EveryPieceGivesTheTubeOfItsCurrentShape)
{
    Snake s({0, 0, 0}, 0, 90, 10, 3);
    // A curve is compared with a tube built from its present fields. The same function on the same
    // input gives the same floats, so equality is exact. A straight tube is two rings of sides
    // vertices, the last one at the full length.
    auto check = [&s](int moment) {
        for (const auto& piece : s.segments) {
            const Mesh& tube = piece->mesh();
            if (piece->isCurve()) {
                const auto& curve = static_cast<const CurveSegment&>(*piece);
                Mesh fresh;
                buildCurveTube(fresh, curve.radius, curve.bendRadius, curve.turnedAngle, curve.length,
                               curve.textureFactor, curve.sides);
                ASSERT_EQ(tube.vertices.size(), fresh.vertices.size()) << moment;
                for (std::size_t k = 0; k < fresh.vertices.size(); ++k) {
                    for (int axis = 0; axis < 3; ++axis)
                        EXPECT_EQ(tube.vertices[k].position[axis], fresh.vertices[k].position[axis]) << moment;
                    EXPECT_EQ(tube.vertices[k].u, fresh.vertices[k].u) << moment;
                }
            } else {
                ASSERT_EQ(tube.vertices.size(), std::size_t(2 * piece->sides)) << moment;
                EXPECT_FLOAT_EQ(tube.vertices.back().position[2], piece->length) << moment;
                EXPECT_FLOAT_EQ(tube.vertices.back().u, piece->textureFactor * piece->length) << moment;
            }
        }
    };
    // Asked at some moments only, so that many steps change a piece between two asks.
    const int turns[] = {700, 1500, 1700, 2600};
    // The turns alternate left and right. Their times are compared with ==, so each must be a
    // multiple of the 20 ms step or it would be skipped, along with those after it.
    for (int t = 0, next = 0; t < 6000; t += 20) {
        if (next < 4 && t == turns[next]) {
            if (next % 2)
                s.turnRight();
            else
                s.turnLeft();
            ++next;
        }
        s.update(20);
        // Every 17th step, so a mesh asked for earlier has grown stale by the next check if its
        // piece has changed since.
        if (t % 340 == 0)
            check(t);
    }
    check(6000);
}

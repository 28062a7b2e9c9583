/*
 * Turns a level group's walls, other items and floor snakes into plain crosses and circles once,
 * then answers whether an item centred at a given point meets one of them. The constructor walks
 * the scene and pairs each shape with a Reach box widened by the placed item's radius; inTheWay
 * compares the point with that box first and runs the exact contact test only inside it. The lists
 * are never refreshed, so a group that changes needs a new object.
 */
#include "PlacementObstacles.h"

#include "CurveSegment.h"
#include "Item.h"
#include "ItemKinds.h"
#include "SceneWalk.h"
#include "SnakeNode.h"
#include "StraightSegment.h"
#include "Vec3.h"
#include "Wall.h"

#include <algorithm>
#include <cmath>

namespace {

// Float rounding of the exact tests, with room to spare: their distances are
// off by a few units in the last place of the coordinates involved.
float roundingSlack(float a, float b, float reach)
{
    // The fixed part keeps the slack above 0 at the origin; with a = b = 100 and a reach of 1 the
    // result is about 0.02.
    return 1e-4f * (std::fabs(a) + std::fabs(b) + std::fabs(reach)) + 1e-4f;
}

} // namespace

PlacementObstacles::PlacementObstacles(const CSGGroup& group, const Item& item)
    : radius(item.size)
{
    // The same nodes, told apart the same way, as the contact pass's walk.
    walkScene(group, [this, &item](const CSGNode& node) {
        const int code = node.GetNodeType();
        if (code == WALL) {
            if (auto* wall = dynamic_cast<const Wall*>(&node)) {
                CrossShape shape = wallShape(*wall);
                crosses.push_back({crossReach(shape), shape});
            }
        } else if (code == NODE_SNAKE) {
            // A snake that is not on the floor adds no obstacle.
            if (auto* holder = dynamic_cast<const SnakeNode*>(&node); holder && holder->onFloor) {
                const Snake& snake = holder->snake;
                // The first circle has to be overlapped for the head to count, so its box alone is
                // enough for all three circles.
                heads.push_back({roundReach(snake.headCircles[0]),
                                 {snake.headCircles[0], snake.headCircles[1], snake.headCircles[2]}});
                for (const auto& piece : snake.segments) {
                    if (piece->isCurve()) {
                        Circle body = static_cast<const CurveSegment&>(*piece).contactCircle();
                        rounds.push_back({roundReach(body), body});
                    } else {
                        CrossShape shape = static_cast<const StraightSegment&>(*piece).contactShape();
                        crosses.push_back({crossReach(shape), shape});
                    }
                }
            }
        } else if (ItemKinds::isItem(code) && &node != &item) {
            // The placed item is left out by the test above, or the place it has now would count
            // as taken.
            if (auto* other = dynamic_cast<const Item*>(&node)) {
                Circle circle = itemCircle(*other);
                rounds.push_back({roundReach(circle), circle});
            }
        }
        return WalkNext::Continue;
    });
}

PlacementObstacles::Reach PlacementObstacles::crossReach(const CrossShape& shape) const
{
    // The centre lies within reach of both centre lines: inside both lines' boxes, widened.
    auto lineBox = [this](Point2 a, Point2 b, float halfWidth) {
        const float reach = halfWidth + radius;
        const float slackX = roundingSlack(a.x, b.x, reach), slackZ = roundingSlack(a.z, b.z, reach);
        return Reach{std::min(a.x, b.x) - reach - slackX, std::max(a.x, b.x) + reach + slackX,
                     std::min(a.z, b.z) - reach - slackZ, std::max(a.z, b.z) + reach + slackZ};
    };
    Reach l = lineBox(shape.longA, shape.longB, shape.longHalfWidth);
    Reach c = lineBox(shape.crossA, shape.crossB, shape.crossHalfWidth);
    // Intersects the two boxes: x from 0 to 10 with x from 4 to 6 leaves 4 to 6. Boxes that do not
    // meet leave a minimum above its maximum, and excludes then holds for every point.
    return Reach{std::max(l.minX, c.minX), std::min(l.maxX, c.maxX), std::max(l.minZ, c.minZ),
                 std::min(l.maxZ, c.maxZ)};
}

PlacementObstacles::Reach PlacementObstacles::roundReach(const Circle& circle) const
{
    const float reach = circle.radius + radius;
    const Point2 c = circle.centre;
    const float slackX = roundingSlack(c.x, c.x, reach), slackZ = roundingSlack(c.z, c.z, reach);
    return Reach{c.x - reach - slackX, c.x + reach + slackX, c.z - reach - slackZ, c.z + reach + slackZ};
}

bool PlacementObstacles::inTheWay(float x, float z) const
{
    const Circle item{{x, z}, radius};
    // The order of the three loops does not change the answer, only how soon a hit ends the
    // search.
    for (const Cross& cross : crosses)
        if (!cross.reach.excludes(x, z) && circleHitsCross(item, cross.shape))
            return true;
    for (const Round& round : rounds)
        if (!round.reach.excludes(x, z) && circlesOverlap(item, round.circle))
            return true;
    for (const Head& head : heads)
        if (!head.reach.excludes(x, z) && headMeets(head.circles, item))
            return true;
    return false;
}

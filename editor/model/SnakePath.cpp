/*
 * Turns the predicted start run into lines to draw on the floor: the snake's outline, its straight
 * run, the mark where the body reaches full length, and the turns open to it. TraceSnakePath
 * collects the group's walls and hands them to PredictStartRun, then builds the shapes from the
 * direction d and the sideways vector n, with at() doing the offsets.
 */
#include "SnakePath.h"

#include "GameSettingsNode.h"
#include "LevelGroupNode.h"
#include "SceneWalk.h"
#include "SnakeShape.h"
#include "StartRun.h"
#include "Wall.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double radius = SnakeShape::radius;
constexpr int circleSteps = 48;

WorldXZ at(Point2 p, Point2 d, double along, Point2 n = {}, double aside = 0)
{
    return {p.x + d.x * along + n.x * aside, p.z + d.z * along + n.z * aside};
}

// The arc a turn of the bend radius follows from start, side +1 to the left
// and -1 to the right, through degrees.
SnakePath::Line Arc(Point2 start, Point2 d, Point2 n, int side, double degrees)
{
    SnakePath::Line arc;
    // The step count follows the angle, at 48 to a full circle: 90 degrees gives 12 steps and 13
    // points. The minimum of 1 keeps the division by steps valid for an angle of 0.
    const int steps = std::max(1, int(std::ceil(std::fabs(degrees) / 360 * circleSteps)));
    for (int i = 0; i <= steps; ++i) {
        const double theta = degrees * std::numbers::pi / 180 * i / steps;
        arc.push_back(at(start, d, radius * std::sin(theta), n, side * radius * (1 - std::cos(theta))));
    }
    return arc;
}

} // namespace

std::optional<SnakePath> TraceSnakePath(double x, double z, double heading, const GameSettingsNode& settings,
                                        const LevelGroupNode& group, const LevelFloor* floor)
{
    std::vector<const Wall*> walls;
    walkScene(group, [&](const CSGNode& node) {
        if (auto* wall = dynamic_cast<const Wall*>(&node))
            walls.push_back(wall);
        return WalkNext::Continue;
    });
    const Point2 start{float(x), float(z)};
    const StartRun run = PredictStartRun(start, float(heading), settings.SnakeInitialVelocity, floor, walls);
    if (!run.placed)
        return std::nullopt;

    SnakePath path;
    const Point2 d = forwardOnFloor(float(heading)), n = leftOnFloor(float(heading));
    // The first corner is repeated at the end to close the outline.
    path.snake = {at(run.tail, d, 0, n, radius), at(run.tail, d, 0, n, -radius), at(run.tip, d, 0, n, -radius),
                  at(run.tip, d, 0, n, radius), at(run.tail, d, 0, n, radius)};

    // The body has its full length once the head has gone that length less
    // the head and the tail beyond its start.
    double toFull = double(settings.SnakeInitialLength) - SnakeShape::headLength(SnakeShape::radius) -
                    SnakeShape::tailLength(SnakeShape::radius);
    for (const auto& [from, to] : run.path) {
        path.run.push_back({{from.x, from.z}, {to.x, to.z}});
        const double length = std::hypot(double(to.x) - from.x, double(to.z) - from.z);
        // toFull is what remains from the start of this leg. With 8 to go and legs of 5 and 10,
        // the first leg leaves 3, and the mark lies 3 into the second. A negative or non-finite
        // remainder gives no mark.
        if (!path.fullLength && std::isfinite(toFull) && toFull >= 0 && toFull <= length) {
            const Point2 mark{float(from.x + d.x * toFull), float(from.z + d.z * toFull)};
            path.fullLength = SnakePath::Line{at(mark, d, 0, n, radius), at(mark, d, 0, n, -radius)};
        }
        toFull -= length;
    }
    if (!run.path.empty())
        path.end = {run.path.back().second.x, run.path.back().second.z};
    if (run.wall >= 0) {
        // run.wall indexes the walls list passed to PredictStartRun, so that list must keep its
        // order until here.
        path.wall = walls[std::size_t(run.wall)];
        path.end = at(run.path.back().second, d, SnakeShape::headLength(SnakeShape::radius));
    }
    path.seconds = run.seconds;

    const double turning = settings.SnakeTurningAngle;
    if (std::isfinite(turning)) {
        // The sign is dropped, as the side argument already sets the direction, and more than a
        // full turn would only retrace the circle. With a non-finite angle both turns stay unset,
        // while the circles below are still drawn.
        path.leftTurn = Arc(start, d, n, 1, std::min(std::fabs(turning), 360.0));
        path.rightTurn = Arc(start, d, n, -1, std::min(std::fabs(turning), 360.0));
    }
    path.leftCircle = Arc(start, d, n, 1, 360);
    path.rightCircle = Arc(start, d, n, -1, 360);
    return path;
}

/*
 * Predicts what the snake meets when it goes straight on from its start: first the walls already
 * under its resting body, then the first other wall its head touches within startRunSeconds. The
 * head advances in small steps, wraps at the floor's edges and is tested against the walls at each
 * one. Walls are reported as indices into the caller's list.
 */
#include "StartRun.h"

#include "LevelCheck.h"
#include "LevelFloor.h"
#include "SnakeShape.h"
#include "ValueRanges.h"
#include "Wall.h"
#include "WallFootprint.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float snakeRadius = SnakeShape::radius;
constexpr float snakeHeadLength = SnakeShape::headLength(snakeRadius);
constexpr float snakeTailLength = SnakeShape::tailLength(snakeRadius);
// The straight run is followed in steps of this length: well below the
// smallest circle of the head (0.3), so no wall is stepped over.
constexpr float runStep = 0.05f;
constexpr int maxRunSteps = 10000;

} // namespace

// Null when the floor has no usable area; the run then goes on without wrapping.
const LevelFloor* WrappingFloor(const LevelFloor* floor)
{
    return floor && std::isfinite(floor->Width) && std::isfinite(floor->Heigth) && floor->Width > 0 &&
                   floor->Heigth > 0
               ? floor
               : nullptr;
}

// With a start or heading that is not finite, placed stays unset; with such a velocity only the
// resting body is examined and ran stays unset.
StartRun PredictStartRun(Point2 start, float heading, float velocity, const LevelFloor* floor,
                         const std::vector<const Wall*>& walls)
{
    StartRun run;
    if (!std::isfinite(start.x) || !std::isfinite(start.z) || !std::isfinite(heading))
        return run;
    run.placed = true;
    floor = WrappingFloor(floor);

    std::vector<WallFootprint> boxes;
    std::vector<bool> skipped;
    boxes.reserve(walls.size());
    skipped.reserve(walls.size());
    const Point2 d = forwardOnFloor(heading);
    const Point2 tail{start.x - d.x * snakeTailLength, start.z - d.z * snakeTailLength};
    const Point2 tip{start.x + d.x * snakeHeadLength, start.z + d.z * snakeHeadLength};
    run.tail = tail;
    run.tip = tip;
    for (std::size_t k = 0; k < walls.size(); ++k) {
        boxes.emplace_back(*walls[k]);
        const bool finite = boxes.back().finite();
        const bool under = finite && boxes.back().distanceTo(tail, tip) < snakeRadius;
        if (under)
            run.underStart.push_back(int(k));
        // One entry per wall, skipped or not, keeps the indices in step with walls. A wall under
        // the start would otherwise end the run at once.
        skipped.push_back(!finite || under);
    }

    if (!std::isfinite(velocity))
        return run;
    run.ran = true;
    velocity = std::clamp(velocity, ValueRanges::minVelocity, ValueRanges::maxVelocity);
    const float distance = velocity * startRunSeconds;
    const int steps = std::min(maxRunSteps, int(std::ceil(distance / runStep)));
    // The steps are shortened to end exactly at distance: 6.02 units take 121 steps of about
    // 0.0498.
    const float step = distance / float(steps);
    Point2 head = start;
    Point2 pieceFrom = start;
    for (int i = 0; i <= steps; ++i) {
        if (i > 0) {
            head.x += d.x * step;
            head.z += d.z * step;
            if (floor) {
                const SnakeShape::Wrapped wrapped = SnakeShape::wrap(head, floor->Width, floor->Heigth);
                if (wrapped.crossed) {
                    // The piece ends at the unwrapped head, so no line is drawn across the floor.
                    // At width 20, a head reaching x = 10.03 ends its piece there, and the next
                    // starts at -10 with the head at -9.97.
                    run.path.emplace_back(pieceFrom, head);
                    pieceFrom = wrapped.entry;
                }
                head = wrapped.position;
            }
        }
        Circle circles[3];
        headCirclesAt(head, heading, snakeHeadLength, snakeRadius, circles);
        const Circle& bound = circles[0];
        for (std::size_t k = 0; k < walls.size(); ++k) {
            const WallFootprint& box = boxes[k];
            if (skipped[k] || bound.centre.x + bound.radius < box.minX || bound.centre.x - bound.radius > box.maxX ||
                bound.centre.z + bound.radius < box.minZ || bound.centre.z - bound.radius > box.maxZ)
                continue;
            if (headMeets(circles, wallShape(*walls[k]))) {
                run.path.emplace_back(pieceFrom, head);
                run.wall = int(k);
                run.seconds = step * float(i) / velocity;
                return run;
            }
        }
    }
    run.path.emplace_back(pieceFrom, head);
    run.seconds = startRunSeconds;
    return run;
}

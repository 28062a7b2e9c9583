#include "ComputerSnake.h"

#include "RandomGenerator.h"
#include "Snake.h"
#include "SnakeSegment.h"
#include "SnakeShape.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr float sampleStep = 0.5f;
constexpr float arcStepDeg = 15.0f;
// Where a planned way may turn a second time.
constexpr float secondTurnAfter = 1.0f;
// A turn must bring the snake this much nearer an item to be worth taking
// over going straight on: without it a snake level with an item weaves.
constexpr float turnMargin = 0.25f;

struct Skill {
    float seeFor;        // floor units ahead, besides what the speed adds
    float seconds;       // seconds of travel ahead at the snake's speed
    int mistakesPer1000; // decisions that take a way at random
};

Skill skillOf(ComputerSkill skill)
{
    switch (skill) {
    case ComputerSkill::Easy: return {2.0f, 0.5f, 10};
    case ComputerSkill::Normal: return {3.0f, 1.0f, 1};
    case ComputerSkill::Hard: return {4.0f, 1.5f, 0};
    }
    return {3.0f, 1.0f, 1};
}

struct Way {
    float clear = 0;                                      // how far it stays clear, up to the look-ahead
    float nearest = std::numeric_limits<float>::max();    // how near it passes an item
};

float nearestItem(Point2 p, const ComputerSnake::Sight& sight)
{
    float best = std::numeric_limits<float>::max();
    for (const Point2& item : sight.items)
        best = std::min(best, distance(p, item));
    return best;
}

// What a look-ahead tests, with a box around each shape, so that the exact
// tests run only for the few shapes near a sampled head.
struct Box {
    float minX = std::numeric_limits<float>::max(), maxX = -std::numeric_limits<float>::max();
    float minZ = std::numeric_limits<float>::max(), maxZ = -std::numeric_limits<float>::max();

    void add(Point2 p, float margin)
    {
        minX = std::min(minX, p.x - margin);
        maxX = std::max(maxX, p.x + margin);
        minZ = std::min(minZ, p.z - margin);
        maxZ = std::max(maxZ, p.z + margin);
    }
    bool reaches(const Circle& c) const
    {
        return c.centre.x + c.radius >= minX && c.centre.x - c.radius <= maxX && c.centre.z + c.radius >= minZ &&
               c.centre.z - c.radius <= maxZ;
    }
};

struct Scene {
    const ComputerSnake::Sight& sight;
    std::vector<Box> walls;
    std::vector<Box> snakes;

    explicit Scene(const ComputerSnake::Sight& seen) : sight(seen)
    {
        for (const CrossShape& w : sight.walls) {
            Box box;
            const float margin = std::max(w.longHalfWidth, w.crossHalfWidth) + 0.01f;
            for (Point2 p : {w.longA, w.longB, w.crossA, w.crossB})
                box.add(p, margin);
            walls.push_back(box);
        }
        for (const Snake* s : sight.snakes) {
            Box box;
            const float margin = s->headLength() + s->radius + 0.01f;
            box.add({s->position.x, s->position.z}, margin);
            for (const auto& piece : s->segments)
                box.add({piece->frontPosition.x, piece->frontPosition.z}, margin);
            const Vec3 tail = s->tailPosition();
            box.add({tail.x, tail.z}, margin);
            snakes.push_back(box);
        }
    }
};

bool blocked(const Circle (&head)[3], const Snake& self, float travelled, const Scene& scene)
{
    const ComputerSnake::Sight& sight = scene.sight;
    for (std::size_t i = 0; i < sight.walls.size(); ++i)
        if (scene.walls[i].reaches(head[0]) && headMeets(head, sight.walls[i]))
            return true;
    for (std::size_t i = 0; i < sight.snakes.size(); ++i) {
        const Snake* other = sight.snakes[i];
        if (!scene.snakes[i].reaches(head[0]))
            continue;
        if (other == &self) {
            // Far enough along, the head can come back to the pieces right behind it.
            const std::size_t first = travelled > 2 * self.headLength() ? 0 : self.firstReachablePiece();
            if (self.bodyMeets(head, first, travelled))
                return true;
        } else if (other->bodyMeets(head, 0) || headMeets(head, other->headCircles[0])) {
            return true;
        }
    }
    return false;
}

// Whether a head at p facing heading, travelled along the way, is blocked; else
// notes how near it passes an item.
bool stepBlocked(const Snake& self, Point2 p, float heading, float travelled, const Scene& sight,
                 Way& way)
{
    p = SnakeShape::wrap(p, sight.sight.width, sight.sight.depth).position;
    Circle head[3];
    headCirclesAt(p, heading, self.headLength(), self.radius, head);
    if (blocked(head, self, travelled, sight))
        return true;
    way.clear = travelled;
    way.nearest = std::min(way.nearest, nearestItem(p, sight.sight));
    return false;
}

// A head moving along a planned way, tested at every sample it passes.
struct Walker {
    const Snake& self;
    const Scene& sight;
    float ahead;
    Point2 at;
    float heading;
    float travelled = 0;
    Way way;

    bool done() const { return travelled >= ahead - 1e-4f; }

    // The arc of a turn, in steps of at most arcStepDeg; false once blocked.
    bool turn(int side)
    {
        if (side == 0)
            return true;
        const float r = self.radius;
        const int steps = std::max(1, int(std::ceil(std::fabs(self.turningAngle) / arcStepDeg)));
        const Point2 f = forwardOnFloor(heading), l = leftOnFloor(heading);
        const Point2 from = at;
        const float start = travelled;
        for (int i = 1; i <= steps && !done(); ++i) {
            const float deg = self.turningAngle * float(i) / float(steps);
            const float a = deg * std::numbers::pi_v<float> / 180.0f;
            at = {from.x + f.x * r * std::sin(a) + float(side) * l.x * r * (1 - std::cos(a)),
                  from.z + f.z * r * std::sin(a) + float(side) * l.z * r * (1 - std::cos(a))};
            travelled = start + r * std::fabs(a);
            if (stepBlocked(self, at, heading + float(side) * deg, travelled, sight, way))
                return false;
        }
        heading += float(side) * self.turningAngle;
        return true;
    }

    // Straight on for length (up to the look-ahead); false once blocked.
    bool straight(float length)
    {
        const Point2 f = forwardOnFloor(heading);
        const Point2 from = at;
        const float start = travelled;
        for (float d = sampleStep; d <= length + 1e-4f && !done(); d += sampleStep) {
            at = {from.x + f.x * d, from.z + f.z * d};
            travelled = start + d;
            if (stepBlocked(self, at, heading, travelled, sight, way))
                return false;
        }
        return true;
    }
};

// The way of a first turn (or none), straight on for a while, a second turn
// (or none) and straight on to the end of the look-ahead.
Way follow(const Snake& self, int first, int second, float ahead, const Scene& sight)
{
    Walker w{self, sight, ahead, {self.position.x, self.position.z}, self.heading, 0, Way{}};
    if (w.turn(first) && w.straight(secondTurnAfter) && w.turn(second) && w.straight(ahead)) {
        w.way.clear = ahead;
    }
    return w.way;
}

// The best of the ways that begin with the first turn: a way is as clear as
// its clearest continuation, as its nearest passage to an item.
Way bestWay(const Snake& self, int first, float ahead, const Scene& sight)
{
    Way best;
    for (int second : {0, 1, -1}) {
        const Way w = follow(self, first, second, ahead, sight);
        if (w.clear > best.clear + 1e-4f || (std::fabs(w.clear - best.clear) <= 1e-4f && w.nearest < best.nearest))
            best = w;
    }
    return best;
}

} // namespace

float ComputerSnake::lookAhead(float velocity, ComputerSkill skill)
{
    const Skill s = skillOf(skill);
    return s.seeFor + std::max(velocity, 0.0f) * s.seconds;
}

ComputerSnake::Turn ComputerSnake::decide(const Snake& self, ComputerSkill skill, const Sight& sight,
                                          RandomGenerator& random)
{
    const int draw = random.next();
    if (self.turningLeft || self.turningRight)
        return Turn::None;
    constexpr Turn turns[3] = {Turn::None, Turn::Left, Turn::Right};
    if (draw % 1000 < skillOf(skill).mistakesPer1000)
        return turns[(draw / 1000) % 3];

    const float ahead = lookAhead(self.velocity, skill);
    const Scene scene(sight);
    const Way ways[3] = {bestWay(self, 0, ahead, scene), bestWay(self, 1, ahead, scene),
                         bestWay(self, -1, ahead, scene)};
    int best = 0;
    for (int i = 1; i < 3; ++i) {
        const Way& w = ways[i];
        const Way& b = ways[best];
        const bool clearer = w.clear > b.clear + 1e-4f;
        const bool asClear = std::fabs(w.clear - b.clear) <= 1e-4f;
        const float margin = best == 0 ? turnMargin : 0.0f;
        if (clearer || (asClear && w.nearest < b.nearest - margin))
            best = i;
    }
    return turns[best];
}

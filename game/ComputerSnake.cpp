#include "ComputerSnake.h"

#include "RandomGenerator.h"
#include "Snake.h"
#include "SnakeShape.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr float sampleStep = 0.5f;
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
    case ComputerSkill::Easy: return {1.0f, 0.5f, 10};
    case ComputerSkill::Normal: return {1.5f, 1.0f, 1};
    case ComputerSkill::Hard: return {2.0f, 1.5f, 0};
    }
    return {1.5f, 1.0f, 1};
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

bool blocked(const Circle (&head)[3], const Snake& self, float travelled, const ComputerSnake::Sight& sight)
{
    for (const CrossShape& wall : sight.walls)
        if (headMeets(head, wall))
            return true;
    for (const Snake* other : sight.snakes) {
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

Way follow(const Snake& self, int turn, float ahead, const ComputerSnake::Sight& sight)
{
    Point2 at{self.position.x, self.position.z};
    float heading = self.heading;
    float travelled = 0;
    if (turn != 0) {
        const float r = self.radius;
        const float a = self.turningAngle * std::numbers::pi_v<float> / 180.0f;
        const Point2 f = forwardOnFloor(heading), l = leftOnFloor(heading);
        at.x += f.x * r * std::sin(a) + float(turn) * l.x * r * (1 - std::cos(a));
        at.z += f.z * r * std::sin(a) + float(turn) * l.z * r * (1 - std::cos(a));
        heading += float(turn) * self.turningAngle;
        travelled = r * a;
    }
    const Point2 f = forwardOnFloor(heading);
    Way way;
    for (float d = sampleStep; travelled + d <= ahead + 1e-4f; d += sampleStep) {
        const Point2 p = SnakeShape::wrap({at.x + f.x * d, at.z + f.z * d}, sight.width, sight.depth).position;
        Circle head[3];
        headCirclesAt(p, heading, self.headLength(), self.radius, head);
        if (blocked(head, self, travelled + d, sight))
            return way;
        way.clear = travelled + d;
        way.nearest = std::min(way.nearest, nearestItem(p, sight));
    }
    way.clear = ahead;
    return way;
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
    const Way ways[3] = {follow(self, 0, ahead, sight), follow(self, 1, ahead, sight), follow(self, -1, ahead, sight)};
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

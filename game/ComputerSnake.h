#pragma once

#include "ComputerSkill.h"
#include "Contact.h"

#include <vector>

class RandomGenerator;
class Snake;

// How the game steers a computer snake: before each step it looks a little
// way ahead along the three ways it may go (straight on, a turn left, a turn
// right) with the same contact rules that judge every snake, keeps to the
// ways that stay clear of walls and bodies, and of those takes the one that
// brings it nearest an item. It knows what a person sees: the level, the
// snakes and the items shown. Every decision draws one number from the game's
// generator, so a recorded game replays the same decisions.
namespace ComputerSnake {

enum class Turn { None, Left, Right };

// What a decision looks at; gathered by the game once for all its computer snakes.
struct Sight {
    float width = 0, depth = 0;
    std::vector<CrossShape> walls;
    // Every snake on the floor, the deciding one included.
    std::vector<const Snake*> snakes;
    // The items shown.
    std::vector<Point2> items;
};

// The turn the snake starts before the coming step; None while a turn is under way.
Turn decide(const Snake& self, ComputerSkill skill, const Sight& sight, RandomGenerator& random);

// How far ahead a snake of this speed looks at a skill, in floor units.
float lookAhead(float velocity, ComputerSkill skill);

} // namespace ComputerSnake

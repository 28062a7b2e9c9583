#pragma once

#include <cstdio>

class CSGNode;
class LevelLoader;

// The bounds within which the game's rules can run a level, and the pass that
// brings a freshly loaded level into them. A level is a file people share:
// no value in it may make a step loop without bound, put NaN into the game's
// state or make the game allocate without bound.
class LevelLimits {
public:
    // The fastest the speed items ever make the snake.
    static constexpr float maxVelocity = 7.0f;
    static constexpr float maxTurningAngle = 180.0f;
    // A longer body is never trimmed, and every turn and wrap would add to it for good.
    static constexpr float maxLength = 1000.0f;
    // Placing each item tests every item placed before it.
    static constexpr int maxNormalItems = 100;

    // Changes, in the loaded tree, every value outside what the rules can run:
    // the snake's speed, turning angle and length and the normal-item count are
    // brought into range (an infinite speed becomes the fastest); every other
    // non-finite number of any node becomes 0; the floor's size and the items'
    // amounts are brought into range. Writes one warning line per changed value
    // to warnings (null: none).
    static void apply(LevelLoader& loader, std::FILE* warnings);
};

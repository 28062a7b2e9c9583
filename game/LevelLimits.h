#pragma once

#include <cstdio>

class CSGNode;
class LevelLoader;

// The pass that brings a freshly loaded level within the bounds the game's
// rules can run (ValueRanges.h). A level is a file people share:
// no value in it may make a step loop without bound, put NaN into the game's
// state or make the game allocate without bound.
class LevelLimits {
public:
    // Changes, in the loaded tree, every value outside what the rules can run:
    // the snake's speed, turning angle and length and the normal-item count are
    // brought into range (an infinite speed becomes the fastest); every other
    // non-finite number of any node becomes 0; the floor's size and the items'
    // amounts are brought into range. Writes one warning line per changed value
    // to warnings (null: none).
    static void apply(LevelLoader& loader, std::FILE* warnings);
};

// The Objects panel's filter: words in the kind or the texture, ignoring
// case, every one required; position bounds on x and z; words that only look
// like bounds are words.
#include "ObjectFilter.h"

#include <gtest/gtest.h>

TEST(ObjectFilter, EveryWordAndBoundMustMatch)
{
    struct Case {
        const char* filter;
        const char* kind;
        const char* texture;
        float x, z;
        bool matches;
    } cases[] = {
        {"", "WALL", "", 0, 0, true},
        {"   ", "ITEM_LIFE_EXTRA", "", 0, 0, true},
        {"wall", "WALL", "../data/Textures/Brick/brick.jpg", 0, 0, true},
        {"Brick", "WALL", "../data/Textures/Brick/brick.jpg", 0, 0, true},
        {"wall brick", "WALL", "../data/Textures/Wood/planks.jpg", 0, 0, false},
        {"speed", "ITEM_INCREASE_SPEED", "", 0, 0, true},
        {"life", "ITEM_INCREASE_SPEED", "", 0, 0, false},
        {"x<3", "WALL", "", 2.9f, 0, true},
        {"x<3", "WALL", "", 3, 0, false},
        {"x<=3", "WALL", "", 3, 0, true},
        {"x>-2 z>=0", "WALL", "", -1, 0, true},
        {"x>-2 z>=0", "WALL", "", -1, -0.5f, false},
        {"z<5 item", "ITEM_NO_GROWTH", "", 100, 4, true},
        {"z<5 item", "WALL", "", 100, 4, false},
        // Not a bound: looked for as text, and found in no kind.
        {"x<abc", "WALL", "", 0, 0, false},
        {"x<nan", "WALL", "", 0, 0, false},
        {"start", "SNAKE_START_POSITION", "", 0, 0, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ObjectFilter(c.filter).Matches(c.kind, c.texture, c.x, c.z), c.matches)
            << "\"" << c.filter << "\" on " << c.kind << " " << c.texture << " at " << c.x << ", " << c.z;
    EXPECT_TRUE(ObjectFilter(" \t").empty());
    EXPECT_FALSE(ObjectFilter("x>1").empty());
}

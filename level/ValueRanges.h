#pragma once

#include <optional>

// Every range of values a level setting has, in one place: the editor's forms
// enforce the first group, the level check warns outside them, and the game
// brings a loaded level inside the second group. Bounds are floats because
// the nodes hold floats: a form's text is read, turned into the float the node
// will hold, and only then compared, so "0.1" is inside 0.1-1.0 although the
// double 0.1 is not below the float 0.1f.
struct ValueRange {
    float low, high;
    // Whether low <= value <= high; NaN never is.
    constexpr bool contains(float value) const { return value >= low && value <= high; }
};

namespace ValueRanges {

// What the editor accepts (and the check expects) of a level.
inline constexpr ValueRange floorSize{5, 99};
inline constexpr ValueRange normalItemsNumber{1, 10};
// A campaign level's goal: 0 for none.
inline constexpr ValueRange goalItems{0, 1000};
inline constexpr ValueRange goalScore{0, 100000};
inline constexpr ValueRange snakeTurningAngle{20, 90};
inline constexpr ValueRange snakeInitialLength{8, 20};
inline constexpr ValueRange snakeInitialVelocity{2, 5};
// A wall's width and depth.
inline constexpr ValueRange objectSize{1, 99};
// A special item's timing, in seconds. The game counts on at least two
// seconds to reach an item.
inline constexpr ValueRange respawnTime{20, 120};
inline constexpr ValueRange ttlBeforePicked{2, 20};
// The Amount of an item of that type (its kind's, ItemKinds); none for the extra life, whose amount is
// not used, and for types the editor does not offer.
std::optional<ValueRange> itemAmount(int itemType);

// What the game's rules can run at all; a loaded level is brought inside.
// The fastest the speed items ever make the snake: a step any faster would
// jump through walls.
inline constexpr float maxVelocity = 7.0f;
// The slowest the speed items make it.
inline constexpr float minVelocity = 1.0f;
// A turn past half a circle turns back into the body.
inline constexpr float maxTurningAngle = 180.0f;
// A longer body is never trimmed, and every turn and wrap would add to it for good.
inline constexpr float maxLength = 1000.0f;
// Placing each item tests every item placed before it.
inline constexpr int maxNormalItems = 100;

} // namespace ValueRanges

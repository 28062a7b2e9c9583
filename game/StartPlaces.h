#pragma once

#include <functional>
#include <vector>

// Where each snake of a game starts. The first snake takes the level's own
// start; every other one the level's start turned about the floor's centre by
// its share of a full turn, so that no snake starts nearer the walls or the
// items than another by the rule itself. A turned start that is blocked, or
// lies within minimumSpacing of an earlier start (a start at the centre turns
// onto itself), moves to the nearest place that is neither on a grid of
// minimumSpacing across and along its heading (rings of growing size, each in
// a fixed order); when none is found it keeps the turned place. The result depends on the
// arguments alone.
namespace StartPlaces {

struct Place {
    float x = 0, z = 0, heading = 0;
};

inline constexpr float minimumSpacing = 3.0f;
inline constexpr int rings = 8;

// count places (at least one); blocked says a place is in a wall or off the floor.
std::vector<Place> arrange(Place levelStart, int count, const std::function<bool(const Place&)>& blocked);

} // namespace StartPlaces

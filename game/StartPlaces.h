#pragma once

#include <functional>
#include <vector>

// Where each snake of a game starts. The first snake takes the level's own
// start; every other one the level's start turned about the floor's centre by
// its share of a full turn, so that no snake starts nearer the walls or the
// items than another by the rule itself. A turned start that is blocked, or
// lies within minimumSpacing of an earlier start (a start at the centre turns
// onto itself), is moved sideways in steps of minimumSpacing, alternately to
// its left and right, to the first place that is neither; when none is found
// within the floor it keeps the turned place. The result depends on the
// arguments alone.
namespace StartPlaces {

struct Place {
    float x = 0, z = 0, heading = 0;
};

inline constexpr float minimumSpacing = 3.0f;
inline constexpr int sidewaysTries = 24;

// count places (at least one); blocked says a place is in a wall or off the floor.
std::vector<Place> arrange(Place levelStart, int count, const std::function<bool(const Place&)>& blocked);

} // namespace StartPlaces

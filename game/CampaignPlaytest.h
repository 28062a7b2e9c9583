#pragma once

#include "Campaign.h"
#include "ComputerSkill.h"

#include <cstdint>
#include <string>
#include <vector>

// A campaign's levels tried by the game's own steering: each level played on
// its own, from a new game with five lives, by one person whose snake the game
// steers, once per seed, until the goal is reached, the lives are gone or the
// time runs out. Headless and deterministic: the same seeds, the same figures.
namespace CampaignPlaytest {

struct LevelTrial {
    std::string level;  // the level file's name
    int goalItems = 0;  // the goal played for (both 0: the level has none)
    int goalScore = 0;
    double firstLossSeconds = 0;  // mean play time until the first lost life (the limit when none is lost)
    double itemsPerMinute = 0;    // normal items eaten per minute of play, over all the seeds
    int goalsReached = 0;         // the seeds whose game reached the goal within its lives
    int livesOut = 0;             // the seeds whose game lost every life first
    int games = 0;
    double secondsToGoal = 0;     // mean play time of the games that reached the goal (0: none did)
    std::string error;            // why the level could not be played (then nothing else counts)
};

// The fixed seeds a playtest uses unless told otherwise.
std::vector<std::uint32_t> defaultSeeds();

// Tries level index of the campaign, each game stopping after limitSeconds of play.
LevelTrial tryLevel(const Campaign& campaign, std::size_t index, ComputerSkill skill,
                    const std::vector<std::uint32_t>& seeds, int limitSeconds);

} // namespace CampaignPlaytest

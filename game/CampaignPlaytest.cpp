/*
 * Plays one campaign level once per seed without a window, the game steering the only snake, and
 * condenses the runs into one LevelTrial. Each seed gets a fresh GameLevel, so nothing carries
 * over between games. Times are counted in fixed steps of simulated play, not by the clock.
 */
#include "CampaignPlaytest.h"

#include "FrameSteps.h"
#include "GameLevel.h"
#include "GameSettingsNode.h"
#include "LevelLoader.h"

#include <algorithm>
#include <filesystem>

namespace CampaignPlaytest {

std::vector<std::uint32_t> defaultSeeds() { return {1, 7, 42, 1234, 99999, 2027}; }

// An index out of range throws, from at(). With no seeds, games stays 0 and so do the averages.
LevelTrial tryLevel(const Campaign& campaign, std::size_t index, ComputerSkill skill,
                    const std::vector<std::uint32_t>& seeds, int limitSeconds)
{
    LevelTrial trial;
    const std::string& path = campaign.levels.at(index);
    trial.level = std::filesystem::path(path).filename().string();
    const int limitMs = std::max(limitSeconds, 1) * 1000;
    double lossMs = 0, playedMs = 0, eaten = 0, goalMs = 0;
    for (std::uint32_t seed : seeds) {
        GameLevel game(false);
        game.skippedText = nullptr;
        game.warnings = nullptr;
        if (!game.loadLevel(path)) {
            trial.error = game.loadError.reason;
            return trial;
        }
        campaign.giveGoal(index, *game.loader->gameSettings);
        trial.goalItems = game.loader->gameSettings->GoalItems;
        trial.goalScore = game.loader->gameSettings->GoalScore;
        game.goalsCount = true;
        game.setPlayers(1, 0, skill);
        Player& player = game.players.front();
        player.autopilot = true;
        player.skill = skill;
        // Seeded before newGame, so that draws made from there on follow from the seed.
        game.random.setState(seed);
        game.newGame();
        game.input(GameInput::Start);
        int t = 0, firstLoss = -1;
        while (t < limitMs && !game.over() && !game.goalReached) {
            game.runFrame(FrameSteps::stepMs);
            t += FrameSteps::stepMs;
            if (firstLoss < 0 && player.lives < 5)
                firstLoss = t;
            // A lost life waits for Space; a player would press it at once.
            if (game.paused && !game.goalReached && !game.over())
                game.input(GameInput::Start);
        }
        // A game without a loss counts with its whole length, which is below the limit if the goal
        // came sooner.
        lossMs += firstLoss < 0 ? t : firstLoss;
        playedMs += t;
        eaten += player.eaten;
        if (game.goalReached) {
            ++trial.goalsReached;
            goalMs += t;
        } else if (game.over()) {
            // A game stopped by the time limit counts in neither tally, only in games.
            ++trial.livesOut;
        }
        ++trial.games;
    }
    if (trial.games > 0) {
        trial.firstLossSeconds = lossMs / 1000.0 / trial.games;
        // Pooled over all games, so longer ones weigh more: 30 items in 90000 ms make 20 a minute.
        trial.itemsPerMinute = playedMs > 0 ? eaten / (playedMs / 60000.0) : 0;
        trial.secondsToGoal = trial.goalsReached > 0 ? goalMs / 1000.0 / trial.goalsReached : 0;
    }
    return trial;
}

} // namespace CampaignPlaytest

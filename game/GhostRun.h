#pragma once

#include "GameLevel.h"
#include "ReplayPlayer.h"

#include <memory>
#include <string>

class Snake;

// The best run of a level played beside the player's game, as a ghost to race:
// a recorded game played through a level of its own, so that it touches
// nothing of the player's level nor the player's random generator, so that
// the player's items fall where they would without it. It keeps pace
// with the player's running time: the recorded game's waits (before its first
// Space, after each lost life, behind the menu) pass at once.
class GhostRun {
public:
    // Follows the recorded game in replayFile on a copy of player's level.
    // False, with nothing followed, when the file cannot be used or was
    // recorded on another version of that level.
    bool start(const std::string& replayFile, const GameLevel& player, std::string& error);
    void stop();
    // Plays the recorded game on by ms of running time.
    void advance(int ms);
    // The ghost's snake while its game runs; null before start, after stop
    // and once the recorded game has ended.
    const Snake* snake() const;

private:
    std::unique_ptr<GameLevel> level_;
    std::unique_ptr<ReplayPlayer> player_;
    double budgetMs_ = 0;
};

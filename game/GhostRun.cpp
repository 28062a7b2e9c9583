/*
 * Runs a recorded game on a second GameLevel, kept in step with the player's by a budget of
 * milliseconds. start builds level and replay in local variables and moves them into the members
 * only once both work, so a failure leaves nothing followed; advance and snake then do nothing or
 * return null.
 */
#include "GhostRun.h"

#include "Snake.h"

bool GhostRun::start(const std::string& replayFile, const GameLevel& player, std::string& error)
{
    stop();
    Replay replay;
    if (!Replay::read(replayFile, replay, error))
        return false;
    if (replay.levelHash != player.levelHash) {
        error = "the level '" + player.levelName + "' has changed since its best run";
        return false;
    }
    auto level = std::make_unique<GameLevel>(false);
    level->warnings = nullptr;
    level->skippedText = nullptr;
    auto ghost = std::make_unique<ReplayPlayer>(std::move(replay));
    const bool started = level->loadLevel(player.levelPath) && ghost->start(*level, error);
    if (!level->loadError.reason.empty())
        error = level->loadError.reason;
    if (!started)
        return false;
    level_ = std::move(level);
    player_ = std::move(ghost);
    budgetMs_ = 0;
    return true;
}

void GhostRun::stop()
{
    // The replay plays into *level_, so it goes before the level does.
    player_.reset();
    level_.reset();
}

void GhostRun::advance(int ms)
{
    if (!player_)
        return;
    budgetMs_ += ms;
    for (;;) {
        const Replay::FrameRun* next = player_->nextFrame();
        if (!next)
            break;
        // Worked out before playFrame, which can change the level's state. Frames that are not
        // running cost no budget, so waits are played through at once.
        const bool running = next->advanced && !level_->paused && level_->started;
        if (running && next->ms > budgetMs_)
            break;
        // What is left carries over: with running frames of 16 ms, advance(20) plays one and keeps
        // 4, and the next advance(20) has 24, plays one and keeps 8.
        if (running)
            budgetMs_ -= next->ms;
        player_->playFrame();
    }
}

const Snake* GhostRun::snake() const
{
    if (!player_ || player_->finished() || !level_->started)
        return nullptr;
    return level_->snake();
}

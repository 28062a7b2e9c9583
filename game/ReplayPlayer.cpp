/*
 * Feeds a record's keys and frames back into the level's own rules, so no part of the game is
 * simulated here. A cursor walks the record: run_ and inRun_ mark the place within the runs of
 * equal frames, frame_ counts the frames played and key_ is the next key to press. Until start has
 * succeeded once there is no level and playFrame does nothing. playToEnd and playFor both advance
 * through playFrame.
 */
#include "ReplayPlayer.h"

#include "GameLevel.h"
#include "Item.h"

#include <algorithm>

namespace {

constexpr double speeds[] = {0.5, 1, 2, 4};
constexpr int speedCount = int(sizeof speeds / sizeof speeds[0]);

} // namespace

bool ReplayPlayer::start(GameLevel& level, std::string& error)
{
    if (level.levelHash != replay_.levelHash) {
        error = "the level '" + level.levelName + "' has changed since this game was recorded";
        return false;
    }
    std::vector<Item*> items = level.items();
    if (items.size() != replay_.items.size()) {
        error = "the items of the level '" + level.levelName + "' do not match the recorded game";
        return false;
    }
    // Both refusals come before this point, so a level that is refused has not been changed.
    level_ = &level;
    if (level.peopleCount() != replay_.people || level.computerCount() != replay_.computers ||
        level.computerSkill() != replay_.skill)
        level.setPlayers(replay_.people, replay_.computers, replay_.skill);
    level.clockMs = replay_.startClockMs;
    // Frames in which a game recorded now waits are recorded as passing no
    // time: one rule plays both these and those recorded before, whose waits
    // ran the player's limits down.
    level.playClockMs = replay_.startClockMs;
    level.clocksStopInPause = false;
    // The frame before the game counted the timers down at this time.
    level.countDownTimers();
    level.newGame();
    // The recorded state was taken after the new game's draws, so it goes in after newGame; set
    // earlier, those draws would move the generator past it.
    level.random.setState(replay_.seed);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Replay::ItemState& state = replay_.items[i];
        Item& item = *items[i];
        item.x = state.x;
        item.y = state.y;
        item.z = state.z;
        item.visible = state.visible;
        item.shownAt = state.shownAt;
        item.hiddenAt = state.hiddenAt;
    }
    run_ = 0;
    inRun_ = 0;
    frame_ = 0;
    key_ = 0;
    budgetMs_ = 0;
    return true;
}

void ReplayPlayer::pressKeysDue()
{
    // A key with frame 2 is due once two frames have run, so it is pressed before the third. The
    // loop stops at the first key not yet due, so the keys must be in frame order.
    for (; key_ < replay_.keys.size() && replay_.keys[key_].frame <= frame_; ++key_)
        level_->input(replay_.keys[key_].key);
}

bool ReplayPlayer::playFrame()
{
    if (!level_)
        return false;
    pressKeysDue();
    if (run_ == replay_.frames.size())
        return false;
    const Replay::FrameRun& run = replay_.frames[run_];
    level_->runFrame(run.ms, run.advanced);
    ++frame_;
    if (++inRun_ == run.count) {
        ++run_;
        inRun_ = 0;
    }
    // playFor stops as soon as the replay is finished, so keys recorded after the last frame are
    // pressed here rather than on a further call.
    if (run_ == replay_.frames.size())
        pressKeysDue();
    return true;
}

void ReplayPlayer::playToEnd()
{
    while (playFrame()) {
    }
}

int ReplayPlayer::clockMs() const
{
    return level_ ? level_->clockMs : 0;
}

bool ReplayPlayer::finished() const
{
    return !level_ || run_ == replay_.frames.size();
}

const Replay::FrameRun* ReplayPlayer::nextFrame() const
{
    return finished() ? nullptr : &replay_.frames[run_];
}

bool ReplayPlayer::reproduced() const
{
    if (!level_ || level_->players.size() != replay_.others.size() + 1)
        return false;
    if (level_->players.front().score != replay_.score || level_->players.front().lives != replay_.lives)
        return false;
    for (std::size_t i = 0; i < replay_.others.size(); ++i)
        if (level_->players[i + 1].score != replay_.others[i].score ||
            level_->players[i + 1].lives != replay_.others[i].lives)
            return false;
    return true;
}

void ReplayPlayer::playFor(int wallMs)
{
    if (paused || finished())
        return;
    budgetMs_ += std::clamp(wallMs, 0, 1000) * speeds[speedIndex_];
    // Unspent time stays in budgetMs_: at x0.5 a call with 16 ms adds 8, so a 16 ms frame plays on
    // the second such call. Frames of 0 ms cost nothing and play at once.
    while (!finished() && replay_.frames[run_].ms <= budgetMs_) {
        budgetMs_ -= replay_.frames[run_].ms;
        playFrame();
    }
}

double ReplayPlayer::speed() const
{
    return speeds[speedIndex_];
}

void ReplayPlayer::faster()
{
    speedIndex_ = std::min(speedIndex_ + 1, speedCount - 1);
}

void ReplayPlayer::slower()
{
    speedIndex_ = std::max(speedIndex_ - 1, 0);
}

#include "ReplayRecorder.h"

#include "GameLevel.h"
#include "Item.h"

void ReplayRecorder::newGame(GameLevel& level)
{
    replay_ = Replay{};
    frames_ = 0;
    replay_.levelPath = level.levelPath;
    replay_.levelHash = level.levelHash;
    replay_.startClockMs = level.playClockMs;
    replay_.people = level.peopleCount();
    replay_.computers = level.computerCount();
    replay_.skill = level.computerSkill();
    level.newGame();
    // Taken after the new game's draws: how many it makes depends on where the
    // items lay before, which the record does not hold.
    replay_.seed = level.random.state();
    for (const Item* item : level.items())
        replay_.items.push_back({item->x, item->y, item->z, item->visible, item->shownAt, item->hiddenAt});
    recording_ = level.started;
}

void ReplayRecorder::frame(const GameLevel& level, int ms, bool advanced)
{
    if (!recording_)
        return;
    // A game longer than any replay may be (two days at 60 frames a second)
    // is not recorded at all, rather than saved as a file no reader takes.
    if (frames_ == Replay::maxFrames || ms < 0) {
        recording_ = false;
        return;
    }
    replay_.addFrame(level.framePlays(advanced) ? ms : 0, advanced);
    ++frames_;
}

void ReplayRecorder::key(GameInput key)
{
    if (recording_ && Replay::keyName(key))
        replay_.keys.push_back({frames_, key});
}

Replay ReplayRecorder::finish(const GameLevel& level, Replay::Ending ending)
{
    recording_ = false;
    replay_.score = level.players.front().score;
    replay_.lives = level.players.front().lives;
    for (std::size_t i = 1; i < level.players.size(); ++i)
        replay_.others.push_back({level.players[i].score, level.players[i].lives});
    replay_.ending = ending;
    return std::move(replay_);
}

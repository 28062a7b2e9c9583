#pragma once

#include "Replay.h"

#include <string>

class GameLevel;

// Plays a recorded game through the rules of a GameLevel, frame by frame, with
// the keys where they came: the same level, generator state, clock, items,
// frames and keys give the same game. For watching, the frames are dealt out
// against real time at a speed from x0.5 to x4 and can be paused.
class ReplayPlayer {
public:
    explicit ReplayPlayer(Replay replay) : replay_(std::move(replay)) {}

    const Replay& replay() const { return replay_; }
    // Starts the recorded game on level, which must hold the recorded level
    // already: refuses (false, error naming the level) a level whose bytes
    // differ from the recorded ones or whose items do not match the record.
    // Otherwise the level's clock goes to the recorded start and the new game
    // starts with the recorded items and generator state.
    bool start(GameLevel& level, std::string& error);
    // Plays the next frame (the keys that came before it first); false when
    // all were played, the keys after the last one included.
    bool playFrame();
    // Plays every frame that is left.
    void playToEnd();
    bool finished() const;
    // The frame playFrame plays next, or null when none is left.
    const Replay::FrameRun* nextFrame() const;
    // The level's clock as the frames played so far left it.
    int clockMs() const;
    // The game played so far ends as recorded: the recorded score and lives.
    bool reproduced() const;

    // Watching: plays the frames that wallMs of real time cover at speed()
    // (nothing while paused; at most a second of real time at once, so a late
    // frame cannot run the whole game).
    void playFor(int wallMs);
    bool paused = false;
    double speed() const;
    // One step up or down the speeds x0.5, x1, x2, x4; stays at the ends.
    void faster();
    void slower();

private:
    void pressKeysDue();

    Replay replay_;
    GameLevel* level_ = nullptr;
    std::size_t run_ = 0;
    long long inRun_ = 0;
    long long frame_ = 0;
    std::size_t key_ = 0;
    int speedIndex_ = 1;
    double budgetMs_ = 0;
};

#pragma once

#include "Replay.h"

class GameLevel;

// Records the game being played on a GameLevel: begins with the new game,
// takes every frame and every key that reaches the rules, and hands the whole
// record over when the game ends. Recording a frame appends to a run of equal
// frames: no allocation on most frames, no disk at all.
class ReplayRecorder {
public:
    // Starts a new game on level (GameLevel::newGame) and begins its record:
    // the level, the clock, and the generator's state and the items as the new
    // game left them. A record in progress is dropped:
    // finish it first.
    void newGame(GameLevel& level);
    bool recording() const { return recording_; }
    // A frame of ms about to run on level, that runs the rules (advanced) or
    // only moves the clock (the menu stands over the game); kept as passing
    // no time unless it plays the game (GameLevel::framePlays), since the
    // player's limits stand still while the game waits. Ignored when not
    // recording; a frame past Replay::maxFrames, or of negative time, ends the
    // recording unsaved.
    void frame(const GameLevel& level, int ms, bool advanced);
    // An input the rules were given between two frames; kept when it changes
    // the game (Replay::keyName). Ignored when not recording.
    void key(GameInput key);
    // Ends the record with the game's score and lives and how it ended, and
    // returns it; recording() is false afterwards.
    Replay finish(const GameLevel& level, Replay::Ending ending);

private:
    Replay replay_;
    long long frames_ = 0;
    bool recording_ = false;
};

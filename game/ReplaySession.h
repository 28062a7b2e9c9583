#pragma once

#include "GhostRun.h"
#include "Replay.h"
#include "ReplayPlayer.h"
#include "ReplayRecorder.h"

#include <cstdio>
#include <memory>
#include <string>

class GameLevel;
class ReplayStore;

// The game's recorded games around its one GameLevel: every game played is
// recorded and handed to the store when it ends (lost, quit, replaced by a new
// game or another level, the window closed); a recorded game can be watched
// in place of playing. The shell tells it of every frame and every key that
// reaches the rules.
class ReplaySession {
public:
    // Neither is owned; both outlive the session.
    ReplaySession(GameLevel& level, ReplayStore& store);
    ~ReplaySession();

    // Where the end of a watched game is told, with the score played and the
    // one recorded (null: nowhere).
    std::FILE* notices = stdout;

    // Ends the game in progress (as a new game) and starts a new, recorded one.
    void newGame();
    // Ends the game being recorded, if any, and saves it; a game lost already
    // ends as lost, however it is left.
    void endGame(Replay::Ending ending);
    // A frame of ms as the shell ran it (the rules ran unless menuShown);
    // called before the frame's rules run; a game lost in the frame before is
    // saved. While watching, plays the recorded frames that ms of real time
    // covers instead.
    void frame(int ms, bool menuShown);
    // An input given to the rules while playing (the record keeps those that change the game).
    void key(GameInput key);

    // Watching: loads the replay's level (the current one when it is the same
    // path) and starts the recorded game on it. False with the reason when
    // the file cannot be used, the level cannot be loaded or has changed since.
    // A game being recorded ends first (as a level change, or a new game on
    // the same level).
    bool watch(const std::string& replayFile, std::string& error);
    bool watching() const { return player_ != nullptr; }
    // Reads the replay file and checks that its level is there as it was
    // recorded; false with the reason (naming the level) when not.
    static bool readPlayable(const std::string& replayFile, Replay& replay, std::string& error);
    // While watching: pauses or goes on; one step up or down the speeds.
    void watchPause();
    void watchFaster();
    void watchSlower();
    // For tests: the replay has played to its end; the level shows where it ended.
    bool watchEnded() const;
    // Stops watching: the level keeps the last state shown, no game is running.
    void stopWatching();
    // The line that tells the watcher what plays and which key pauses: "REPLAY x1 - SPACE: PAUSE", paused, ended.
    std::string banner() const;

    // The level's best run is raced as a ghost in every new game; switched on
    // during a game, it starts from the beginning of the run.
    bool ghostEnabled() const { return ghostEnabled_; }
    void setGhostEnabled(bool on);
    // The ghost's snake to draw, or null.
    const Snake* ghost() const { return ghostEnabled_ ? ghost_.snake() : nullptr; }

private:
    // Starts the level's best run as the ghost (when there is one and the ghost is on).
    void startGhost();

    GameLevel& level_;
    ReplayStore& store_;
    ReplayRecorder recorder_;
    std::unique_ptr<ReplayPlayer> player_;
    GhostRun ghost_;
    bool ghostEnabled_ = true;
    // What the level had before watching took them over; the clock moves on
    // with the frames shown meanwhile.
    int savedClockMs_ = 0;
    int savedPlayClockMs_ = 0;
    class BestScores* savedBestScores_ = nullptr;
};

/*
 * Switches one level between playing, where frames and keys go to the recorder and the ghost runs
 * alongside, and watching, where a player drives the level instead. Whether player_ is set decides
 * which of the two a frame or key belongs to. watch saves the level's clocks and best scores
 * before the player takes over, and stopWatching puts them back, so every way out of watching has
 * to pass through it. Finished records go to the store.
 */
#include "ReplaySession.h"

#include "DataPaths.h"
#include "GameLevel.h"
#include "LevelHash.h"
#include "ReplayStore.h"
#include "XmlDocument.h"

#include <cstdio>
#include <filesystem>

ReplaySession::ReplaySession(GameLevel& level, ReplayStore& store) : level_(level), store_(store) {}

ReplaySession::~ReplaySession()
{
    // The level outlives the session, so it gets its own clocks and best scores back. A game still
    // being recorded is not saved here; endGame does that.
    stopWatching();
}

void ReplaySession::newGame()
{
    // Watching ends first, so that the level's own play clock is back before the recorder reads it
    // as the start of the new record.
    stopWatching();
    endGame(Replay::Ending::NewGame);
    recorder_.newGame(level_);
    startGhost();
}

void ReplaySession::startGhost()
{
    ghost_.stop();
    // The best run is a solo game's: racing it beside other snakes would compare nothing.
    if (!ghostEnabled_ || !recorder_.recording() || !level_.solo())
        return;
    const std::filesystem::path best = store_.bestFile(level_.levelName);
    std::string error;
    // A best run that cannot be raced (the level changed since) is no ghost, and no fault.
    if (!best.empty())
        ghost_.start(best.string(), level_, error);
}

void ReplaySession::setGhostEnabled(bool on)
{
    ghostEnabled_ = on;
    if (on)
        startGhost();
    else
        ghost_.stop();
}

void ReplaySession::endGame(Replay::Ending ending)
{
    ghost_.stop();
    if (recorder_.recording())
        store_.save(recorder_.finish(level_, level_.over() ? Replay::Ending::Over : ending));
}

void ReplaySession::frame(int ms, bool menuShown)
{
    if (player_) {
        // The saved clock moves on even while the replay is paused or the menu is shown, so the
        // level resumes at the present time and not at the moment watching began.
        savedClockMs_ += ms;
        // Leaving early once the replay is finished also keeps the notice below from being printed
        // again on every later frame.
        if (menuShown || player_->finished())
            return;
        player_->playFor(ms);
        if (player_->finished() && notices) {
            const Replay& replay = player_->replay();
            const Player& played = level_.players.front();
            std::fprintf(notices, "Replay ended: score %d, lives %d (recorded: score %d, lives %d)\n", played.score,
                         played.lives, replay.score, replay.lives);
            std::fflush(notices);
        }
        return;
    }
    // Closing the lost game before this frame is recorded makes the frame that lost it the last in
    // the record: the recorder has stopped by then and ignores the call below.
    if (recorder_.recording() && level_.over())
        endGame(Replay::Ending::Over);
    recorder_.frame(level_, ms, !menuShown);
    if (!menuShown && !level_.paused)
        ghost_.advance(ms);
}

void ReplaySession::key(GameInput key)
{
    if (!player_)
        recorder_.key(key);
}

bool ReplaySession::readPlayable(const std::string& replayFile, Replay& replay, std::string& error)
{
    if (!Replay::read(replayFile, replay, error))
        return false;
    const std::string levelName = std::filesystem::path(replay.levelPath).filename().string();
    std::uint64_t hash = 0;
    if (!levelFileHash(resolveDataPath(replay.levelPath), XmlDocument::maxFileSize, hash, error)) {
        error = "the level '" + levelName + "' cannot be read: " + error;
        return false;
    }
    if (hash != replay.levelHash) {
        error = "the level '" + levelName + "' has changed since this game was recorded";
        return false;
    }
    return true;
}

bool ReplaySession::watch(const std::string& replayFile, std::string& error)
{
    Replay replay;
    // Checked before anything is given up: a file that cannot be used leaves the game or the
    // replay in progress as it was.
    if (!readPlayable(replayFile, replay, error))
        return false;
    stopWatching();
    if (replay.levelPath != level_.levelPath || replay.levelHash != level_.levelHash) {
        if (!level_.loadLevel(replay.levelPath)) {
            error = "the level '" + std::filesystem::path(replay.levelPath).filename().string() +
                    "' cannot be loaded: " + level_.loadError.reason;
            return false;
        }
        endGame(Replay::Ending::LevelChange);
    }
    // After a change of level the recorder has already stopped, so this call saves nothing more;
    // on the same level it is the one that ends the game in progress.
    endGame(Replay::Ending::NewGame);
    savedClockMs_ = level_.clockMs;
    savedPlayClockMs_ = level_.playClockMs;
    savedBestScores_ = level_.bestScores;
    level_.bestScores = nullptr;
    player_ = std::make_unique<ReplayPlayer>(std::move(replay));
    // player_ is set before start is called because stopWatching does nothing without it, and a
    // refusal needs it to restore what was saved above.
    if (!player_->start(level_, error)) {
        stopWatching();
        return false;
    }
    return true;
}

void ReplaySession::watchPause()
{
    if (player_)
        player_->paused = !player_->paused;
}

void ReplaySession::watchFaster()
{
    if (player_)
        player_->faster();
}

void ReplaySession::watchSlower()
{
    if (player_)
        player_->slower();
}

bool ReplaySession::watchEnded() const
{
    return player_ && player_->finished();
}

void ReplaySession::stopWatching()
{
    if (!player_)
        return;
    level_.clockMs = savedClockMs_;
    level_.playClockMs = savedPlayClockMs_;
    // ReplayPlayer::start turned this off for the replay.
    level_.clocksStopInPause = true;
    level_.bestScores = savedBestScores_;
    level_.started = false;
    player_.reset();
}

std::string ReplaySession::banner() const
{
    if (!player_)
        return {};
    char speed[16];
    std::snprintf(speed, sizeof speed, "x%g", player_->speed());
    if (player_->finished())
        return "REPLAY ENDED - SCORE " + std::to_string(level_.players.front().score) + " - ESC: MENU";
    return std::string("REPLAY ") + speed + (player_->paused ? " PAUSED - SPACE: GO ON" : " - SPACE: PAUSE");
}

#pragma once

#include "Replay.h"

#include <filesystem>
#include <string>
#include <thread>

// The recorded games kept on disk, in one directory: every finished game as
// game-TIME-PID-N.replay, of which the last keptGames stay, and the best game
// of each level as best-LEVEL.replay. Saving runs on a thread of its own, so a
// frame never waits for the disk.
class ReplayStore {
public:
    static constexpr std::size_t keptGames = 20;

    // Games kept in directory (created on the first save; an empty path: nothing is kept).
    explicit ReplayStore(std::filesystem::path directory);
    // Waits for the save in progress.
    ~ReplayStore();
    ReplayStore(const ReplayStore&) = delete;
    ReplayStore& operator=(const ReplayStore&) = delete;

    // $XDG_DATA_HOME/coilrun/replays (~/.local/share/coilrun/replays), brought
    // over from where an earlier version kept it (see playerRecordPath); empty
    // when there is no data directory.
    static std::filesystem::path defaultDirectory();
    const std::filesystem::path& directory() const { return directory_; }

    // Saves the game on the store's thread, after the save before it (see saveNow).
    void save(Replay replay);
    // Waits until the saves handed over have been made.
    void wait();
    // The save itself: writes the game's file, removes all but the last
    // keptGames games, and makes a game with points played to its end (lost:
    // the games the high-score table counts) the level's best replay
    // when it scores more than the one kept, or that one cannot be read or was recorded on another
    // version of the level. Returns false, with a warning on standard error,
    // when the game's file could not be written.
    bool saveNow(const Replay& replay);
    // The level's best replay, or an empty path when none is kept.
    std::filesystem::path bestFile(const std::string& levelName) const;

private:
    std::filesystem::path bestPath(const std::string& levelName) const;
    void prune() const;

    std::filesystem::path directory_;
    std::thread worker_;
    int sequence_ = 0;
};

/*
 * Keeps finished games as files in one directory: a limited number of recent ones, and for each
 * level the best game that was played until it was lost. save hands the writing to a worker
 * thread, so the caller waits only when the previous save is still running. saveNow writes the
 * game, prunes the old ones and then decides whether the game replaces the level's best.
 */
#include "ReplayStore.h"

#include "DataPaths.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <unistd.h>
#include <vector>

namespace {

// A level name that can be part of a file name in the store.
bool usableLevelName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\n') == std::string::npos;
}

} // namespace

ReplayStore::ReplayStore(std::filesystem::path directory) : directory_(std::move(directory)) {}

ReplayStore::~ReplayStore()
{
    // The worker uses this object, and destroying a std::thread that is still joinable ends the
    // program, so the save is waited for.
    wait();
}

std::filesystem::path ReplayStore::defaultDirectory()
{
    return playerRecordPath("replays");
}

void ReplayStore::save(Replay replay)
{
    // Assigning to a joinable std::thread would end the program. Waiting also keeps two saves from
    // using sequence_ and the directory at once.
    wait();
    worker_ = std::thread([this, replay = std::move(replay)] { saveNow(replay); });
}

void ReplayStore::wait()
{
    if (worker_.joinable())
        worker_.join();
}

std::filesystem::path ReplayStore::bestPath(const std::string& levelName) const
{
    return directory_ / ("best-" + levelName + ".replay");
}

std::filesystem::path ReplayStore::bestFile(const std::string& levelName) const
{
    if (directory_.empty() || !usableLevelName(levelName))
        return {};
    std::error_code ec;
    std::filesystem::path best = bestPath(levelName);
    return std::filesystem::is_regular_file(best, ec) ? best : std::filesystem::path();
}

bool ReplayStore::saveNow(const Replay& replay)
{
    if (directory_.empty() || replay.levelPath.find('\n') != std::string::npos)
        return false;
    std::error_code ec;
    std::filesystem::create_directories(directory_, ec);
    const long long now = std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::system_clock::now().time_since_epoch())
                              .count();
    char name[96];
    // The time is padded with zeros to 13 digits so that names sort by time, which prune relies
    // on. The process id and the sequence number tell apart games saved in the same millisecond.
    std::snprintf(name, sizeof name, "game-%013lld-%d-%06d.replay", now, int(getpid()), sequence_++);
    const std::filesystem::path file = directory_ / name;
    std::string error;
    if (!replay.write(file.string(), error)) {
        std::fprintf(stderr, "Warning: the game could not be recorded in %s: %s\n", file.c_str(), error.c_str());
        return false;
    }
    prune();

    // A game without points is no best to watch or race; nor is one left
    // before its end, which the high-score table does not count either.
    const std::string level = std::filesystem::path(replay.levelPath).filename().string();
    if (replay.score <= 0 || replay.ending != Replay::Ending::Over || !usableLevelName(level))
        return true;
    const std::filesystem::path best = bestPath(level);
    Replay kept;
    // The old best stays only if it can be read, belongs to the same level bytes and scores at
    // least as much: 120 against a new 120 keeps the old one. A damaged file, or one from a
    // changed level, is replaced whatever its score.
    const bool keepOld = std::filesystem::exists(best, ec) && Replay::read(best.string(), kept, error) &&
                         kept.levelHash == replay.levelHash && kept.score >= replay.score;
    if (!keepOld && !replay.write(best.string(), error))
        std::fprintf(stderr, "Warning: the best game of %s could not be kept in %s: %s\n", level.c_str(), best.c_str(),
                     error.c_str());
    return true;
}

void ReplayStore::prune() const
{
    std::vector<std::filesystem::path> games;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(directory_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // The best games' names begin with "best-", so they neither count towards the limit nor
        // get removed.
        if (name.starts_with("game-") && name.ends_with(".replay") && it->is_regular_file(ec))
            games.push_back(it->path());
    }
    if (games.size() <= keptGames)
        return;
    // The names start with the time, so that their order is the games' order.
    std::sort(games.begin(), games.end());
    // Removes from the oldest end: with five games and a keptGames of 3, indexes 0 and 1 go. A
    // file that cannot be removed is passed over.
    for (std::size_t i = 0; i + keptGames < games.size(); ++i)
        std::filesystem::remove(games[i], ec);
}

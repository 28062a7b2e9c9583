#pragma once

#include <filesystem>
#include <string>
#include <vector>

class BestScores;
class GameSettingsNode;
class GameLevel;

// A campaign: level files played in order, each to its goal, with the score
// and the lives carried from one to the next. A campaign file is a small text
// file a player can write:
//
//   # lines starting with '#' and blank lines are skipped
//   title The Coil Trail      (optional: the name shown; the file's stem otherwise)
//   level1_ground.xml         one level file a line, relative to the campaign file's folder
//   ground.xml items=6        a goal (items=N, score=N) for a level whose file has none
//
// The file is hostile input: a regular file of at most maxFileSize bytes, at
// most maxLevels levels, lines of at most maxLine bytes.
struct Campaign {
    static constexpr std::size_t maxFileSize = 64 * 1024;
    static constexpr std::size_t maxLevels = 200;
    static constexpr std::size_t maxLine = 1024;

    // The file's stem: the key of its progress and of its high-score table.
    std::string id;
    std::string title;
    // The level files' paths as the game loads them, and for each the goal
    // the campaign gives it when its file gives none (0: none).
    std::vector<std::string> levels;
    struct Goal {
        int items = 0;
        int score = 0;
    };
    std::vector<Goal> goals;

    // "campaign:ID", its high-score table.
    std::string table() const { return "campaign:" + id; }
    // Gives the loaded level at index its goal here when its file gives none.
    void giveGoal(std::size_t index, GameSettingsNode& settings) const;
    // Reads the campaign file at path; false with error ("line N: WHAT" or
    // what is wrong with the whole) when it cannot be used.
    static bool read(const std::string& path, Campaign& out, std::string& error);
};

// How far each campaign got, kept in one small text file between runs: a line
// "ID<tab>LEVEL<tab>SCORE<tab>LIVES" per campaign, the level reached (from 0)
// with the score and lives it began with. A missing or damaged file, or a bad
// line, means a campaign starts from its first level.
class CampaignProgress {
public:
    struct Reached {
        int level = 0;
        int score = 0;
        int lives = 5;
    };
    // Kept in file (an empty path: none read, none saved).
    explicit CampaignProgress(std::filesystem::path file) : file_(std::move(file)) {}
    // $XDG_DATA_HOME/coilrun/campaign-progress (see playerRecordPath).
    static std::filesystem::path defaultFile();
    // Where the campaign got to (its first level when nothing is kept).
    Reached reached(const std::string& id) const;
    // Keeps where the campaign got to; with level -1, forgets it (played through).
    // False, with error, when the file could not be written.
    bool keep(const std::string& id, const Reached& where, std::string& error) const;

private:
    std::filesystem::path file_;
};

// A campaign played on a GameLevel, without any window: each level is loaded
// in turn and played to its goal, the score and lives carried over; where it
// got is kept in the progress so that the next start continues there; a
// campaign played through, or lost, goes into its own high-score table.
class CampaignRun {
public:
    // Neither is owned; both outlive the run.
    CampaignRun(GameLevel& level, const CampaignProgress& progress) : level_(level), progress_(progress) {}

    // Starts the campaign at the level it reached: loads it and begins its
    // game (waiting for Space). False with the reason when the level cannot
    // be loaded (the level loaded before stays).
    bool start(const Campaign& campaign, std::string& error);
    // The level's goal was reached: on to the next level with the score and
    // lives carried over (kept as progress), or, after the last, the
    // campaign's score recorded in its table. False with the reason when the
    // next level cannot be loaded; the campaign then stops.
    bool advance(std::string& error);
    // Back to single levels: the goals no longer count.
    void stop();
    bool active() const { return active_; }
    // The last advance played the campaign through.
    bool finished() const { return finished_; }
    // After finishing: the game's row in the campaign's table (-1: none).
    int tableRank() const { return tableRank_; }
    int levelIndex() const { return index_; }
    const Campaign& campaign() const { return campaign_; }

private:
    bool play(int index, int score, int lives, std::string& error);

    GameLevel& level_;
    const CampaignProgress& progress_;
    Campaign campaign_;
    int index_ = 0;
    bool active_ = false;
    bool finished_ = false;
    int tableRank_ = -1;
};

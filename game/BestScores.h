#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

// The best score of each level, kept in one small text file between runs: a
// line "SCORE NAME" per level, NAME being the level's file name. The file is
// hostile input like any other: a missing, unreadable, oversized or corrupt
// file, or a bad line in it, means no best for the levels concerned, never a
// failure. Writing goes to a temporary file renamed over the old one, so a
// failed save leaves the previous records whole.
class BestScores {
public:
    // Records kept in file (an empty path: none read, none saved).
    explicit BestScores(std::filesystem::path file);

    // $XDG_DATA_HOME/coilrun/best-scores, with ~/.local/share when the variable
    // is unset or not an absolute path, brought over from where an earlier
    // version kept it (see playerRecordPath); empty when there is no home.
    static std::filesystem::path defaultFile();

    const std::filesystem::path& file() const { return file_; }
    // Reads the file again (another game may have written it meanwhile).
    void reload();
    // The best score of the level, or -1 when it has none.
    int best(const std::string& levelName) const;

    struct Result {
        // The best before this game (-1: none).
        int previous;
        // The game beat the previous best, or is the first with points.
        bool newBest;
        // The records were written (false also when there was nothing to write).
        bool saved;
        // Why a write failed ("No space left on device"); empty otherwise.
        std::string saveError = {};
    };
    // Records a finished game: merges with the file as it is now and writes it
    // back when the score is the level's new best.
    Result record(const std::string& levelName, int score);

    // Files larger than this are not records.
    static constexpr std::uintmax_t maxFileSize = 1 << 20;

private:
    bool save(std::string& error) const;

    std::filesystem::path file_;
    std::map<std::string, int> best_;
};

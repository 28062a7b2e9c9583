#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

// The high-score tables: the ten best games of each table, each with its
// score, the date it was played and the player's name. A table is named by a
// string: a level's file name ("level2_desert.xml"), "campaign:NAME" for a
// campaign, and any other kind of game its own name beside them.
//
// Kept in two small text files in one folder. "high-scores" holds the rows:
//
//   coilrun-high-scores 1
//   TABLE<tab>SCORE<tab>DATE<tab>NAME      best first; DATE is YYYY-MM-DD or empty
//
// The file given (best-scores) keeps the line "SCORE TABLE" of each table's
// best, as versions before the tables wrote and read it: those still find
// their bests there, and a best they wrote since becomes a row (with no date
// or name) when it beats the table's own.
//
// Both files are hostile input: a missing, unreadable, oversized or corrupt
// file, or a bad line in it, means no rows for the tables concerned, never a
// failure. Each is written through the atomic write, so a failed save leaves
// the previous records whole.
class BestScores {
public:
    static constexpr std::size_t tableRows = 10;
    static constexpr std::size_t longestName = 12;

    struct Row {
        int score = 0;
        std::string date;
        std::string name;
    };

    // Records kept beside file (an empty path: none read, none saved).
    explicit BestScores(std::filesystem::path file);

    // $XDG_DATA_HOME/coilrun/best-scores, with ~/.local/share when the variable
    // is unset or not an absolute path, brought over from where an earlier
    // version kept it (see playerRecordPath); empty when there is no home.
    static std::filesystem::path defaultFile();
    // The player's login name, cut to longestName: what a new row is named by default ("player" when none is known).
    static std::string loginName();
    // Today's local date as YYYY-MM-DD.
    static std::string today();

    const std::filesystem::path& file() const { return file_; }
    std::filesystem::path tableFile() const;
    // Reads the files again (another game may have written them meanwhile).
    void reload();
    // The best score of the table, or -1 when it has no rows.
    int best(const std::string& table) const;
    // The table's rows, best first (equal scores in the order they were made); empty for none.
    const std::vector<Row>& rows(const std::string& table) const;

    struct Result {
        // The best before this game (-1: none).
        int previous = -1;
        // The game beat the previous best, or is the first with points.
        bool newBest = false;
        // The records were written (false also when there was nothing to write).
        bool saved = false;
        // The game's row in the table, from 0; -1 when it did not make the table.
        int rank = -1;
        // Why the records could not be written, when they could not.
        std::string saveError;
    };
    // Records a finished game of score: merges with the files as they are now
    // and, when it makes the table, writes them back with its row (named name,
    // dated date, both made storable).
    Result record(const std::string& table, int score, const std::string& name = loginName(),
                  const std::string& date = today());
    // Names the row at rank anew (the name the player typed); false when there
    // is no such row or the files could not be written.
    bool rename(const std::string& table, int rank, const std::string& name);

    // A row as the game shows it: "RANK. SCORE" (rank counted from 1), and "DATE NAME".
    static std::string rowRank(int rank, const Row& row);
    static std::string rowText(const Row& row);
    // Where the name starts in rowText.
    static constexpr std::size_t rowNameColumn = 11;

    // Files larger than this are not records.
    static constexpr std::uintmax_t maxFileSize = 1 << 20;

private:
    bool save(std::string& error) const;
    void readTables();
    void readOldBests();

    std::filesystem::path file_;
    std::map<std::string, std::vector<Row>> tables_;
};

/*
 * Keeps each table's rows in memory, sorted best first, and mirrors them in two files. A reload
 * empties the map, reads the row file and then lays the old one-line bests over it. Recording and
 * renaming both reload before they change anything and then write everything back, so rows another
 * game saved are merged in. Text passes the same filters whether it comes from a file or a caller,
 * which keeps tabs and line ends out of what is written.
 */
#include "BestScores.h"


#include "AtomicFile.h"
#include "DataPaths.h"
#include "RegularFile.h"
#include "TextLines.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <pwd.h>
#include <string_view>
#include <unistd.h>

namespace {

constexpr std::string_view tableHeader = "coilrun-high-scores 1";
constexpr std::size_t longestTable = 200;

// A table name that fits on a line of either file.
bool storableTable(const std::string& table)
{
    return !table.empty() && table.size() <= longestTable && table.find_first_of("\n\r\t") == std::string::npos;
}

// Printable ASCII only: the game's font draws nothing else.
std::string storableName(const std::string& name)
{
    // Bytes outside the range are dropped one by one, so a UTF-8 "Zoë" becomes "Zo". Trailing
    // spaces go after the cut to length, since the cut itself can leave one at the end.
    std::string out;
    for (char c : name)
        if (c >= ' ' && c <= '~' && out.size() < BestScores::longestName)
            out += c;
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

bool wellFormedDate(std::string_view date)
{
    // An empty date is valid: rows taken from the old file have none.
    if (date.empty())
        return true;
    if (date.size() != 10 || date[4] != '-' || date[7] != '-')
        return false;
    return std::all_of(date.begin(), date.end(), [](char c) { return c == '-' || (c >= '0' && c <= '9'); });
}

// The whole text must be one number: "12x" stops early and an overflowing value sets err.
// from_chars accepts a minus sign, hence the last check. score may be changed even when this
// returns false.
bool wholeScore(std::string_view text, int& score)
{
    if (text.empty())
        return false;
    auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), score);
    return err == std::errc() && end == text.data() + text.size() && score >= 0;
}

// Where a game of score goes: below every row at least as good.
std::size_t placeFor(const std::vector<BestScores::Row>& rows, int score)
{
    // With rows 90, 50, 50, 20 a new 50 gets index 3, after its equals. When no row is lower the
    // result is rows.size(), which for a full table means no place.
    return std::size_t(std::find_if(rows.begin(), rows.end(), [score](const BestScores::Row& r) {
                           return r.score < score;
                       }) - rows.begin());
}

void insertRow(std::vector<BestScores::Row>& rows, BestScores::Row row, std::size_t at)
{
    rows.insert(rows.begin() + std::ptrdiff_t(at), std::move(row));
    if (rows.size() > BestScores::tableRows)
        rows.resize(BestScores::tableRows);
}

} // namespace

BestScores::BestScores(std::filesystem::path file) : file_(std::move(file))
{
    reload();
}

std::filesystem::path BestScores::defaultFile()
{
    return playerRecordPath("best-scores");
}

std::filesystem::path BestScores::tableFile() const
{
    // An empty path stays empty; joining would give a relative "high-scores" in the working
    // directory.
    return file_.empty() ? file_ : file_.parent_path() / "high-scores";
}

std::string BestScores::loginName()
{
    std::string name;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_name)
        name = entry->pw_name;
    else if (const char* user = std::getenv("USER"))
        name = user;
    name = storableName(name);
    return name.empty() ? "player" : name;
}

std::string BestScores::today()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char text[16] = "";
    if (localtime_r(&now, &local))
        std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    // Still empty when the local time is unknown, which counts as a row without a date.
    return text;
}

void BestScores::reload()
{
    tables_.clear();
    if (file_.empty())
        return;
    // The rows come first: the old bests are compared with them.
    readTables();
    readOldBests();
}

void BestScores::readTables()
{
    std::string text, error;
    if (!readRegularFile(tableFile().string(), maxFileSize, text, error))
        return;
    const std::vector<std::string_view> all = splitLines(text);
    if (all.empty() || all.front() != tableHeader)
        return;
    for (std::size_t i = 1; i < all.size(); ++i) {
        std::string_view line = all[i];
        std::string_view field[4];
        int count = 0;
        for (; count < 4; ++count) {
            // The fourth field takes the rest of the line, further tabs included. "T\t5\t" ends
            // with count 3 and is skipped, while "T\t5\t\t" has an empty date and name and is
            // kept.
            const std::size_t tab = count < 3 ? line.find('\t') : std::string_view::npos;
            field[count] = line.substr(0, tab);
            if (tab == std::string_view::npos) {
                ++count;
                break;
            }
            line.remove_prefix(tab + 1);
        }
        Row row;
        const std::string table(field[0]);
        if (count != 4 || !storableTable(table) || !wholeScore(field[1], row.score) || !wellFormedDate(field[2]))
            continue;
        row.date = std::string(field[2]);
        row.name = storableName(std::string(field[3]));
        // Rows are kept best first whatever order a damaged or hand-made file gives them.
        std::vector<Row>& rows = tables_[table];
        const std::size_t at = placeFor(rows, row.score);
        if (at < tableRows)
            insertRow(rows, std::move(row), at);
    }
}

void BestScores::readOldBests()
{
    std::string text, error;
    if (!readRegularFile(file_.string(), maxFileSize, text, error))
        return;
    for (std::string_view line : splitLines(text)) {
        // Only the first space splits, so a table name may hold spaces: "120 red hills" is 120 for
        // "red hills".
        const std::size_t space = line.find(' ');
        if (space == std::string_view::npos)
            continue;
        int score = -1;
        const std::string table(line.substr(space + 1));
        if (!wholeScore(line.substr(0, space), score) || !storableTable(table))
            continue;
        // A score above the best belongs at index 0 without a search. An equal one is already in
        // the rows, as after every save, and must not be added twice.
        if (score > best(table))
            insertRow(tables_[table], Row{score, "", ""}, 0);
    }
}

int BestScores::best(const std::string& table) const
{
    const std::vector<Row>& found = rows(table);
    return found.empty() ? -1 : found.front().score;
}

const std::vector<BestScores::Row>& BestScores::rows(const std::string& table) const
{
    // Lets an unknown table return a reference without adding an entry to the map.
    static const std::vector<Row> none;
    auto it = tables_.find(table);
    return it == tables_.end() ? none : it->second;
}

BestScores::Result BestScores::record(const std::string& table, int score, const std::string& name,
                                      const std::string& date)
{
    reload();
    Result result;
    // Taken before the insert, which would make the new score its own predecessor.
    result.previous = best(table);
    if (score < 0 || !storableTable(table))
        return result;
    // In a table without rows a score of 0 is recorded but is no new best; 1 is.
    result.newBest = result.previous < 0 ? score > 0 : score > result.previous;
    std::vector<Row>& rows = tables_[table];
    const std::size_t at = placeFor(rows, score);
    if (at >= tableRows)
        return result;
    insertRow(rows, Row{score, wellFormedDate(date) ? date : std::string(), storableName(name)}, at);
    // Set before saving, so a failed write still reports the place.
    result.rank = int(at);
    result.saved = save(result.saveError);
    return result;
}

bool BestScores::rename(const std::string& table, int rank, const std::string& name)
{
    // The row is found again in the files as they are now: another game may have moved it.
    const std::vector<Row> before = rows(table);
    if (rank < 0 || std::size_t(rank) >= before.size())
        return false;
    // A copy, because reload() destroys the rows.
    const Row wanted = before[std::size_t(rank)];
    reload();
    auto it = tables_.find(table);
    if (it == tables_.end())
        return false;
    // Score, date and name identify the row; among identical ones the first is renamed, whatever
    // rank was asked for.
    for (Row& row : it->second)
        if (row.score == wanted.score && row.date == wanted.date && row.name == wanted.name) {
            row.name = storableName(name);
            std::string error;
            return save(error);
        }
    return false;
}

bool BestScores::save(std::string& error) const
{
    if (file_.empty())
        return false;
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    std::string rowsText(tableHeader);
    rowsText += '\n';
    std::string bestText;
    for (const auto& [table, rows] : tables_) {
        for (const Row& row : rows)
            rowsText += table + "\t" + std::to_string(row.score) + "\t" + row.date + "\t" + row.name + "\n";
        if (!rows.empty())
            bestText += std::to_string(rows.front().score) + " " + table + "\n";
    }
    // The old file is written only once the rows are saved.
    return writeFileAtomically(tableFile().string(), rowsText, error) &&
           writeFileAtomically(file_.string(), bestText, error);
}

std::string BestScores::rowRank(int rank, const Row& row)
{
    char text[32];
    std::snprintf(text, sizeof text, "%d. %d", rank + 1, row.score);
    return text;
}

std::string BestScores::rowText(const Row& row)
{
    char text[64];
    // The date is padded to 10 characters plus a space, which puts the name at rowNameColumn, 11.
    std::snprintf(text, sizeof text, "%-10s %s", row.date.empty() ? "-" : row.date.c_str(), row.name.c_str());
    return text;
}

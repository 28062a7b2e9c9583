/*
 * Reads campaign files, keeps each campaign's place in a text file, and plays the levels one after
 * another on a single GameLevel. A Campaign filled by read goes to CampaignRun::start, which looks
 * up the kept place and hands it to play. From then on advance takes score and lives from the
 * first player and passes them to play for the next level, and play keeps them as the place to
 * resume from. After the last level the kept place is dropped and the score goes to the campaign's
 * table.
 */
#include "Campaign.h"


#include "AtomicFile.h"
#include "BestScores.h"
#include "DataPaths.h"
#include "GameLevel.h"
#include "GameSettingsNode.h"
#include "LevelLoader.h"
#include "RegularFile.h"
#include "TextLines.h"

#include <charconv>
#include <string_view>

namespace {

// The result is a view into the caller's text, so it must not outlive it. A carriage return is cut
// only at the end, which lets files with CRLF line ends read the same.
std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// The whole text must be one decimal number within low..high: an empty text, "12x" and a value too
// big for int all fail, and value is then left as it was.
bool number(std::string_view text, int low, int high, int& value)
{
    int read = 0;
    auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), read);
    if (text.empty() || err != std::errc() || end != text.data() + text.size() || read < low || read > high)
        return false;
    value = read;
    return true;
}

} // namespace

bool Campaign::read(const std::string& path, Campaign& out, std::string& error)
{
    std::string text;
    if (!readRegularFile(path, maxFileSize, text, error))
        return false;
    // Filled apart from out, so a file refused half-way leaves the caller's campaign untouched.
    Campaign read;
    read.id = std::filesystem::path(path).stem().string();
    read.title = read.id;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    int lineNumber = 0;
    for (std::string_view raw : splitLines(text)) {
        ++lineNumber;
        const std::string where = "line " + std::to_string(lineNumber) + ": ";
        if (raw.size() > maxLine) {
            error = where + "too long";
            return false;
        }
        const std::string_view line = trimmed(raw);
        if (line.empty() || line.front() == '#')
            continue;
        // The explicit length 2 is needed because the set starts with a NUL, which would otherwise
        // end it at once. Tabs at either end are already trimmed, so only those inside the line
        // are refused.
        if (line.find_first_of(std::string_view("\0\t", 2)) != std::string_view::npos) {
            error = where + "a control character";
            return false;
        }
        if (line.substr(0, 6) == "title ") {
            read.title = std::string(trimmed(line.substr(6)));
            continue;
        }
        if (read.levels.size() == maxLevels) {
            error = where + "more than " + std::to_string(maxLevels) + " levels";
            return false;
        }
        // Goals are the last words, so that a level's path may hold blanks.
        std::string_view rest = line;
        Goal goal;
        // Takes words off the end until one is not a goal: "my cave.xml items=6 score=50" sets
        // score to 50, then items to 6, and stops at "cave.xml", leaving "my cave.xml" as the
        // path. The first word has no blank before it, so it always stays part of the path.
        for (;;) {
            const std::size_t blank = rest.rfind(' ');
            if (blank == std::string_view::npos)
                break;
            const std::string_view word = rest.substr(blank + 1);
            int* target = word.substr(0, 6) == "items=" ? &goal.items : word.substr(0, 6) == "score=" ? &goal.score : nullptr;
            if (!target)
                break;
            if (!number(word.substr(6), 0, 100000, *target)) {
                error = where + "a goal of 0 to 100000: " + std::string(word);
                return false;
            }
            rest = trimmed(rest.substr(0, blank));
        }
        const std::filesystem::path level(rest);
        read.levels.push_back((level.is_absolute() ? level : folder / level).string());
        // One goal per level, even when both its numbers are 0, so that the two vectors share
        // their indices.
        read.goals.push_back(goal);
    }
    if (read.levels.empty()) {
        error = "no level files listed";
        return false;
    }
    // The id becomes the first field of a tab-separated progress line, which a tab or line break
    // in it would split.
    if (read.id.empty() || read.id.find_first_of(" \t\n\r") != std::string::npos) {
        error = "the file's name cannot name a campaign (no blanks)";
        return false;
    }
    out = std::move(read);
    return true;
}

std::filesystem::path CampaignProgress::defaultFile()
{
    return playerRecordPath("campaign-progress");
}

// A bad line is skipped whole, and if several good lines carry the id the last one wins.
CampaignProgress::Reached CampaignProgress::reached(const std::string& id) const
{
    Reached found;
    std::string text, error;
    if (file_.empty() || !readRegularFile(file_.string(), Campaign::maxFileSize, text, error))
        return found;
    for (std::string_view line : splitLines(text)) {
        const std::size_t a = line.find('\t');
        if (a == std::string_view::npos || line.substr(0, a) != id)
            continue;
        const std::size_t b = line.find('\t', a + 1);
        const std::size_t c = b == std::string_view::npos ? b : line.find('\t', b + 1);
        Reached kept;
        // "trail<tab>2<tab>350<tab>4" gives level 2, score 350 and 4 lives. The test for the third
        // tab comes first, so the fields are cut only when all the tabs are there.
        if (c == std::string_view::npos || !number(line.substr(a + 1, b - a - 1), 0, int(Campaign::maxLevels) - 1, kept.level) ||
            !number(line.substr(b + 1, c - b - 1), 0, 1 << 30, kept.score) ||
            !number(line.substr(c + 1), 0, 1 << 20, kept.lives))
            continue;
        found = kept;
    }
    return found;
}

// The file is written anew each time: the lines of other campaigns are copied as they stand, and
// this campaign's are replaced by one at the end, or by none for a negative level.
bool CampaignProgress::keep(const std::string& id, const Reached& where, std::string& error) const
{
    if (file_.empty())
        return false;
    std::string text, old;
    if (readRegularFile(file_.string(), Campaign::maxFileSize, old, error))
        for (std::string_view line : splitLines(old))
            if (!line.empty() && line.substr(0, line.find('\t')) != id)
                text += std::string(line) + "\n";
    if (where.level >= 0)
        text += id + "\t" + std::to_string(where.level) + "\t" + std::to_string(where.score) + "\t" +
                std::to_string(where.lives) + "\n";
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    // The read above may have set an error just because there is no file yet; only a failed write
    // is to be reported.
    error.clear();
    return writeFileAtomically(file_.string(), text, error);
}

bool CampaignRun::start(const Campaign& campaign, std::string& error)
{
    campaign_ = campaign;
    finished_ = false;
    tableRank_ = -1;
    CampaignProgress::Reached where = progress_.reached(campaign.id);
    // The campaign file may have been shortened since the place was kept; it then starts over at
    // level 0 with score 0 and 5 lives instead of indexing past the end.
    if (where.level >= int(campaign.levels.size()))
        where = {};
    return play(where.level, where.score, where.lives, error);
}

void Campaign::giveGoal(std::size_t index, GameSettingsNode& settings) const
{
    if (!settings.hasGoal() && index < goals.size()) {
        settings.GoalItems = goals[index].items;
        settings.GoalScore = goals[index].score;
    }
}

// The index must lie within the campaign's levels; start and advance both check it before calling.
bool CampaignRun::play(int index, int score, int lives, std::string& error)
{
    const std::string& path = campaign_.levels[std::size_t(index)];
    if (!level_.loadLevel(path)) {
        error = "the level '" + std::filesystem::path(path).filename().string() +
                "' cannot be loaded: " + level_.loadError.reason;
        stop();
        return false;
    }
    // Has to follow loadLevel, since it fills in the settings of the level just loaded.
    campaign_.giveGoal(std::size_t(index), *level_.loader->gameSettings);
    index_ = index;
    active_ = true;
    level_.goalsCount = true;
    level_.scoreTable = campaign_.table();
    level_.newGame();
    Player& player = level_.players.front();
    // Set after newGame, so that the carried values are the ones the level begins with.
    player.score = score;
    player.lives = lives;
    level_.goalStartScore = score;
    std::string keepError;
    // The result is ignored on purpose: a place that cannot be saved does not stop the game.
    progress_.keep(campaign_.id, {index, score, lives}, keepError);
    return true;
}

bool CampaignRun::advance(std::string& error)
{
    if (!active_)
        return false;
    const Player& player = level_.players.front();
    // Copied before play loads the next level, as player refers into the level's own list of
    // players.
    const int score = player.score, lives = player.lives;
    if (index_ + 1 < int(campaign_.levels.size()))
        return play(index_ + 1, score, lives, error);
    finished_ = true;
    std::string keepError;
    progress_.keep(campaign_.id, {-1, 0, 0}, keepError);
    if (level_.bestScores) {
        const BestScores::Result result = level_.bestScores->record(campaign_.table(), score);
        tableRank_ = result.rank;
        level_.levelBest = std::max(result.previous, score);
        level_.newBest = result.newBest;
    }
    stop();
    return true;
}

// Leaves campaign_, index_, finished_ and tableRank_ alone, so the outcome can still be asked for
// after the last level.
void CampaignRun::stop()
{
    active_ = false;
    level_.goalsCount = false;
    level_.scoreTable.clear();
}

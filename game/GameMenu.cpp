/*
 * Builds the menu's pages, draws them and turns keys, mouse and typed letters into choices. A page
 * is a title and a list of entry strings that setMenu replaces as a whole; activate reads the
 * title first and then the entry's place or text to decide what the selected entry does, so
 * changing a title or label also means changing the comparisons there. Effects on the game go
 * through host_, and calls that can fail return a reason, empty on success, which becomes the
 * notice. Drawing, the panel and the mouse test share pageLeft, the row height and
 * firstShownEntry, so text, backdrop and clickable area move together. A longer notice leaves
 * fewer rows, so the scroll position is worked out again whenever the selection, notice or window
 * may have changed.
 */
#include "GameMenu.h"

#include "BestScores.h"
#include "BitmapFont.h"
#include "ColourAttribScope.h"

#include <GL/freeglut.h>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string_view>

namespace {

// The blink of the selected entry is shared by every drawing of the menu.
bool blinkDim = false;
// False until a selected entry is first drawn. That draw takes the current time as the start of
// the blink, as the host's clock may already stand at any value by then.
bool blinkStarted = false;
int blinkChangedAt = 0;

// In characters, the three dots of a shortened title included.
constexpr std::size_t longestTitle = 40;

// Light colours: on the panel each keeps more than 4.5:1 against the brightest
// scene behind it. Entries are a light red, the selected one blinks between
// two light golds, notes are grey and the notice orange.
constexpr float entryColour[3] = {1.0f, 0.5f, 0.45f};
constexpr float selectedColour[3] = {1.0f, 0.9f, 0.4f};
constexpr float selectedDimColour[3] = {1.0f, 0.75f, 0.3f};
constexpr float noteColour[3] = {0.75f, 0.75f, 0.75f};
constexpr float noticeColour[3] = {1.0f, 0.7f, 0.25f};

// Plain comparison instead of std::isdigit: it depends on no locale and is defined for negative
// char values, which bytes beyond ASCII may have.
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Order for file names in which runs of digits count as numbers: "level2.xml" comes before
// "level10.xml" because the run "2" is shorter than "10". The runs are compared as text and never
// converted, so a run of any length cannot overflow.
bool numberedBefore(const std::string& a, const std::string& b)
{
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            std::size_t endA = i, endB = j;
            while (endA < a.size() && isDigit(a[endA]))
                ++endA;
            while (endB < b.size() && isDigit(b[endB]))
                ++endB;
            // Leading zeros aside, the longer run is the larger number.
            std::string_view x(a.data() + i, endA - i), y(b.data() + j, endB - j);
            // One digit is kept, so "000" becomes "0" and not an empty run.
            while (x.size() > 1 && x.front() == '0')
                x.remove_prefix(1);
            while (y.size() > 1 && y.front() == '0')
                y.remove_prefix(1);
            // With equal lengths, comparing the digits as text gives the numeric order.
            if (x.size() != y.size())
                return x.size() < y.size();
            if (x != y)
                return x < y;
            // Equal numbers may have runs of different length ("02" and "2"), so each index moves
            // past its own run.
            i = endA;
            j = endB;
            continue;
        }
        if (a[i] != b[j])
            return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
        ++i;
        ++j;
    }
    // At least one name is used up here, so the one with nothing left, the shorter, comes first.
    if (a.size() - i != b.size() - j)
        return a.size() - i < b.size() - j;
    // Names equal but for leading zeros still need a fixed order: "level02" goes before "level2"
    // by its bytes. Without this they would count as equivalent and std::sort could leave them in
    // either order.
    return a < b;
}

} // namespace

// Makes a list title from a file name: "level3_dark-cave.xml" loses its ending and its number and
// becomes "Dark Cave". Different files can give the same title, so a title cannot serve to find
// the file again.
std::string levelTitle(const std::string& fileName)
{
    std::string stem = fileName;
    if (stem.size() > 4 && stem.compare(stem.size() - 4, 4, ".xml") == 0)
        stem.resize(stem.size() - 4);
    // "levelN_" or "levelN-" numbers the levels for the list's order; the title drops it.
    std::string lower = stem;
    // The lower-case copy serves just to find the prefix in any case; it has the same length as
    // stem, so positions in one hold for the other. The unsigned char parameter matters, as
    // tolower is undefined for negative values other than EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower.compare(0, 5, "level") == 0) {
        std::size_t i = 5;
        while (i < stem.size() && std::isdigit(static_cast<unsigned char>(stem[i])))
            ++i;
        // The number goes only when a digit and a separator were found: "level3" stays and gives
        // "Level3", and "level_x" gives "Level X".
        if (i > 5 && i < stem.size() && (stem[i] == '_' || stem[i] == '-'))
            stem.erase(0, i + 1);
    }
    std::string title;
    bool wordStart = true;
    for (char c : stem) {
        // A run of separators becomes one space, and leading ones add none.
        if (c == '_' || c == '-' || c == ' ') {
            if (!title.empty() && title.back() != ' ')
                title += ' ';
            wordStart = true;
        } else {
            title += wordStart ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
            wordStart = false;
        }
    }
    while (!title.empty() && title.back() == ' ')
        title.pop_back();
    // A name such as "level3_.xml" has nothing left once its number is dropped, so the whole file
    // name stands in and the entry is not blank.
    if (title.empty())
        title = fileName;
    if (title.size() > longestTitle)
        title = title.substr(0, longestTitle - 3) + "...";
    return title;
}

// Every page starts here with nothing left of the one before, and any naming of a score ends.
// Notes, levels, a notice or a selection other than the first must therefore be set after this
// call, not before.
void GameMenu::setMenu(const std::string& newTitle, const std::vector<std::string>& newEntries)
{
    title = newTitle;
    entries = newEntries;
    notes.clear();
    notice.clear();
    levels.clear();
    levelEntries.clear();
    namingRank_ = -1;
    currentEntry = 0;
    firstShownEntry = 0;
}

void GameMenu::showMainMenu()
{
    // resumeEntry has to stay the index of "Resume Game" in this list, as toggle and pause select
    // it by number. The other labels are matched by their text in activate.
    setMenu("MAIN MENU", {"New Game", "Load Level", "Resume Game", "Play Campaign", "Players", "Help", "Quit"});
}

void GameMenu::showPlayersPage()
{
    setMenu("PLAYERS", {"People: " + std::to_string(people), "Computer Snakes: " + std::to_string(computers),
                        std::string("Skill: ") + computerSkillName(skill), "Main Menu"});
}

// Steps the chosen setting to its next value and wraps round: people run from 1 to maxPeople,
// computer snakes from 0 to maxComputers. With a maxPeople of 2, say, 1 % 2 + 1 gives 2 and 2 % 2
// + 1 gives 1 again.
void GameMenu::choosePlayer(int entry)
{
    if (entry == 0)
        people = people % maxPeople + 1;
    else if (entry == 1)
        computers = (computers + 1) % (maxComputers + 1);
    else
        skill = skill == ComputerSkill::Easy ? ComputerSkill::Normal
              : skill == ComputerSkill::Normal ? ComputerSkill::Hard
                                                : ComputerSkill::Easy;
    host_.choosePlayers(people, computers, skill);
    // The labels contain the values, so the page is built anew; that resets the selection, which
    // the next line puts back so that the same entry can be pressed repeatedly.
    showPlayersPage();
    currentEntry = entry;
}

// Shows a hidden menu, and hides a visible one only when the host has a game started. Without a
// game the menu stays, so callers that start one must do so before calling this.
void GameMenu::toggle()
{
    if (!visible) {
        host_.setCursor(GLUT_CURSOR_CROSSHAIR);
        showMainMenu();
        // Return at once takes a player back to the game that runs, not into a new one.
        if (host_.gameStarted())
            currentEntry = resumeEntry;
        visible = true;
    } else if (host_.gameStarted()) {
        host_.setCursor(GLUT_CURSOR_NONE);
        visible = false;
    } else if (title != "MAIN MENU") {
        // With no game to go back to, a page of the menu goes back to its first.
        showMainMenu();
    }
    host_.warpPointer(host_.windowWidth() / 2, host_.windowHeight() / 2);
}

// Opens the main menu under another title. Its entries work as usual because activate finds them
// by their text, and "PAUSED" is none of the titles it treats specially. Returns false and changes
// nothing when the menu is already open or no game has started.
bool GameMenu::pause()
{
    if (visible || !host_.gameStarted())
        return false;
    host_.setCursor(GLUT_CURSOR_CROSSHAIR);
    showMainMenu();
    title = "PAUSED";
    currentEntry = resumeEntry;
    visible = true;
    return true;
}

// The y at which a shown row is drawn, counted upwards from the bottom edge as glPrint takes it;
// entryAt counts downwards from the top, as the mouse does. row counts from the first shown entry,
// not from the first of the list.
int GameMenu::entryY(int row) const
{
    return host_.windowHeight() - rowHeight() * row - scaled(60);
}

int GameMenu::noticeY() const
{
    // entryY(shown) is the row just after the last one shown.
    const int shown = std::min(static_cast<int>(entries.size()) - firstShownEntry, shownRows());
    return entryY(shown) - scaled(8);
}

// The box behind all the page's text, with half a glyph of margin. It repeats the positions draw
// uses, with every character glyphSize wide, so a change to the layout there has to be made here
// too.
MenuBox GameMenu::panelBox(int glyphSize) const
{
    int h = host_.windowHeight();
    int x0 = pageLeft();
    auto width = [&](std::size_t characters) { return glyphSize * static_cast<int>(characters); };
    MenuBox box{x0, h - scaled(30), x0 + width(title.size()), h - scaled(30) + glyphSize};
    int end = std::min(static_cast<int>(entries.size()), firstShownEntry + shownRows());
    for (int i = firstShownEntry; i < end; ++i) {
        int y = entryY(i - firstShownEntry);
        box.bottom = std::min(box.bottom, y);
        // The two extra characters are the "- " drawn before each entry: "Quit" at a glyph size of
        // 16 is 6 * 16 = 96 pixels wide.
        box.right = std::max(box.right, x0 + width(entries[i].size() + 2));
        // Notes stand left of the entries with one character of space between. A page may have
        // fewer notes than entries, or none, hence the test of the index.
        if (i < static_cast<int>(notes.size()) && !notes[i].empty())
            box.left = std::min(box.left, x0 - width(notes[i].size() + 1));
    }
    const std::vector<std::string> lines = noticeLines(glyphSize);
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const int x = glyphSize / 2;
        box.left = std::min(box.left, x);
        box.right = std::max(box.right, x + width(lines[k].size()));
        box.bottom = std::min(box.bottom, noticeY() - rowHeight() * int(k));
    }
    int margin = glyphSize / 2;
    return {box.left - margin, box.bottom - margin, box.right + margin, box.top + margin};
}

// Milliseconds until draw would next change the selected entry's colour, 0 when no blink has
// started yet. The + 1 matches draw's strict comparison: with a blinkMs of 500 and the last change
// at 1000, a draw at 1500 changes nothing and one at 1501 does.
int GameMenu::msUntilBlink(int now)
{
    if (!blinkStarted)
        return 0;
    return std::clamp(blinkChangedAt + blinkMs + 1 - now, 0, blinkMs + 1);
}

void GameMenu::draw(const BitmapFont& font)
{
    int w = host_.windowWidth();
    int h = host_.windowHeight();
    int x0 = pageLeft();
    const int size = font.shownSize();
    // The window may have shrunk since the selection last moved.
    showCurrentEntry();
    drawTextPanel(panelBox(size), w, h);
    ColourAttribScope saved;
    glPrint(font, w, h, x0, h - scaled(30), "%s", title.c_str());
    int end = std::min(static_cast<int>(entries.size()), firstShownEntry + shownRows());
    for (int i = firstShownEntry; i < end; ++i) {
        const float* colour = entryColour;
        if (i == currentEntry) {
            int now = host_.elapsedMilliseconds();
            if (!blinkStarted) {
                blinkStarted = true;
                blinkChangedAt = now;
            }
            // At most one change a draw, counted from now: after a long gap without drawing the
            // blink goes on from there and does not catch up.
            if (now - blinkChangedAt > blinkMs) {
                blinkDim = !blinkDim;
                blinkChangedAt = now;
            }
            colour = blinkDim ? selectedDimColour : selectedColour;
        }
        int y = entryY(i - firstShownEntry);
        glColor3fv(colour);
        // Entries may come from file names, so they are passed as arguments and not as the format:
        // a percent sign in a name is then printed as it stands.
        glPrint(font, w, h, x0, y, "- %s", entries[i].c_str());
        if (i < static_cast<int>(notes.size()) && !notes[i].empty()) {
            glColor3fv(noteColour);
            glPrint(font, w, h, x0 - size * static_cast<int>(notes[i].size() + 1), y, "%s", notes[i].c_str());
        }
    }
    const std::vector<std::string> lines = noticeLines(size);
    glColor3fv(noticeColour);
    for (std::size_t k = 0; k < lines.size(); ++k)
        glPrint(font, w, h, size / 2, noticeY() - rowHeight() * int(k), "%s", lines[k].c_str());
}

// Breaks the notice at spaces into at most maxNoticeLines lines that fit the window; no lines for
// an empty notice or a glyph size not above 0.
std::vector<std::string> GameMenu::noticeLines(int glyphSize) const
{
    std::vector<std::string> lines;
    if (notice.empty() || glyphSize <= 0)
        return lines;
    // One character is left off because the lines start half a glyph from the edge: 800 pixels at
    // 16 a glyph give 49. The floor of 8 keeps fits - 3 below from wrapping round in a tiny
    // window.
    const std::size_t fits = std::size_t(std::max(8, host_.windowWidth() / glyphSize - 1));
    std::string_view rest = notice;
    while (!rest.empty()) {
        if (lines.size() + 1 == maxNoticeLines && rest.size() > fits) {
            // A reason may quote a long path: what does not fit is cut.
            lines.push_back(std::string(rest.substr(0, fits - 3)) + "...");
            break;
        }
        // The search includes position fits itself, so a line may be filled completely when a
        // space follows it: with fits 11, "Cannot load x" gives "Cannot load" and "x"; with fits
        // 10 the break falls after "Cannot".
        std::size_t cut = rest.size() <= fits ? rest.size() : rest.rfind(' ', fits);
        // A word longer than the line has no usable space and is cut hard. This also keeps cut
        // above 0, without which the loop would not end.
        if (cut == std::string_view::npos || cut == 0)
            cut = std::min(fits, rest.size());
        lines.emplace_back(rest.substr(0, cut));
        rest.remove_prefix(cut);
        while (!rest.empty() && rest.front() == ' ')
            rest.remove_prefix(1);
    }
    return lines;
}

// Anything but Accept and Up counts as down. The selection wraps at both ends.
void GameMenu::input(MenuInput what)
{
    if (what == MenuInput::Accept) {
        activate();
        return;
    }
    int count = static_cast<int>(entries.size());
    if (count == 0)
        return;
    if (what == MenuInput::Up)
        currentEntry = currentEntry <= 0 ? count - 1 : currentEntry - 1;
    else
        currentEntry = currentEntry >= count - 1 ? 0 : currentEntry + 1;
    showCurrentEntry();
    host_.playSound(GameSound::MenuMove);
}

// How many entries fit, at least 1 even in a window too low for one. For example, a height of 600,
// a top of 40, rows of 25 and two notice lines leave 510 pixels, so 20 rows.
int GameMenu::shownRows() const
{
    int row = rowHeight();
    if (row <= 0)
        return 1;
    // Rows start scaled(40) pixels below the top edge; a row is shown when all
    // of it fits, with room for the notice below the last.
    int room = host_.windowHeight() - scaled(40) - row * static_cast<int>(noticeLines(textSize).size());
    return std::max(1, room / row);
}

// Scrolls by as little as brings the selected entry into view. With 12 entries, 5 rows and entry
// 11 selected, the first shown is 7; if the window then grows to 8 rows, the clamp brings it back
// to 4.
void GameMenu::showCurrentEntry()
{
    int rows = shownRows();
    if (currentEntry < firstShownEntry)
        firstShownEntry = currentEntry;
    else if (currentEntry >= firstShownEntry + rows)
        firstShownEntry = currentEntry - rows + 1;
    // No empty rows at the bottom while entries above are scrolled away.
    firstShownEntry = std::clamp(firstShownEntry, 0, std::max(0, static_cast<int>(entries.size()) - rows));
}

// Index of the entry under a window position, or -1 beside the text or outside the shown rows.
// With a top of 40 and rows of 25, y from 41 to 64 is the first shown row and 65 begins the
// second.
int GameMenu::entryAt(int x, int y) const
{
    int row = rowHeight();
    int top = scaled(40);
    // Limiting the rows to the entries that remain keeps k below a valid index of entries.
    int shown = std::min(static_cast<int>(entries.size()) - firstShownEntry, shownRows());
    if (row <= 0 || y < top + 1 || y >= shown * row + top)
        return -1;
    int k = firstShownEntry + (y - top) / row;
    int x0 = pageLeft();
    int width = lineHeight * static_cast<int>(entries[k].size() + 2);
    if (x > x0 && x < x0 + width)
        return k;
    return -1;
}

// Leaving the entries keeps the last selection, and moving within one entry makes no sound.
void GameMenu::onMouseMove(int x, int y)
{
    int k = entryAt(x, y);
    if (k >= 0 && k != currentEntry) {
        currentEntry = k;
        host_.playSound(GameSound::MenuMove);
    }
}

void GameMenu::onMouseButton(int button, int state, int x, int y)
{
    if (button == GLUT_LEFT_BUTTON && state == GLUT_DOWN && entryAt(x, y) >= 0)
        activate();
}

// Collects the level files of all the directories. Of files with the same name the one in the
// earlier directory wins, and a directory that cannot be opened is passed over.
std::vector<GameMenu::LevelFile> GameMenu::levelFiles() const
{
    std::vector<LevelFile> files;
    std::set<std::string> seen;
    for (const std::string& directory : levelsDirectories) {
        std::error_code ec;
        for (std::filesystem::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
            std::string name = it->path().filename().string();
            // The name goes into seen last, after the other tests: a directory called "a.xml"
            // would otherwise hide a real file of that name in a later directory.
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".xml") == 0 && it->is_regular_file(ec) &&
                seen.insert(name).second)
                files.push_back({name, directory + name});
        }
    }
    // The directory gives no stable order; byte-wise, with runs of digits
    // taken as numbers (level2 before level10), keeps the list the same on
    // every machine.
    std::sort(files.begin(), files.end(), [](const LevelFile& a, const LevelFile& b) {
        return numberedBefore(a.name, b.name);
    });
    return files;
}

// Builds entries, notes and kinds side by side, one element of each for every row, so that a row's
// index works in all three. If the first of two levels has a best run and a score, the rows are
// title, "Watch Best Run", "High Scores", second title, "Main Menu", and their levels are 0, 0, 0,
// 1, -1.
void GameMenu::showLevelList()
{
    std::vector<LevelFile> files = levelFiles();
    if (files.empty())
        std::printf("No *.xml files in 'Levels' directory!\n");
    std::vector<std::string> list;
    std::vector<std::string> bests;
    std::vector<LevelEntry> kinds;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const LevelFile& file = files[i];
        list.push_back(levelTitle(file.name));
        int best = host_.bestScore(file.name);
        bests.push_back(best >= 0 ? "best " + std::to_string(best) : std::string());
        kinds.push_back({int(i), false});
        if (host_.hasBestRun(file.name)) {
            list.push_back("  Watch Best Run");
            bests.emplace_back();
            kinds.push_back({int(i), true});
        }
        // 0 is a kept score; only a negative value means none.
        if (best >= 0) {
            list.push_back("  High Scores");
            bests.emplace_back();
            kinds.push_back({int(i), false, true});
        }
    }
    list.push_back("Main Menu");
    bests.emplace_back();
    kinds.push_back({-1, false});
    // setMenu empties notes, levels and levelEntries, so they are filled after it.
    setMenu("LOAD LEVEL", list);
    notes = bests;
    levels = files;
    levelEntries = kinds;
}

// Carries out the selected entry. Pages whose rows are data (the level list, scores, help) are
// dealt with first and return, so that the text of such a row is never taken for a command by the
// comparisons at the end.
void GameMenu::activate()
{
    if (currentEntry < 0 || currentEntry >= static_cast<int>(entries.size()))
        return;
    host_.playSound(GameSound::MenuChoose);
    // The level list's entries are titles made from file names: they are told
    // apart from "Main Menu" by their place, never by their text.
    if (title == "LOAD LEVEL") {
        // Without a "Watch Best Run" entry, the entries follow levels one by one.
        const LevelEntry kind = currentEntry < static_cast<int>(levelEntries.size()) ? levelEntries[currentEntry]
                                                                                     : LevelEntry{currentEntry, false};
        if (kind.level < 0 || kind.level >= static_cast<int>(levels.size())) {
            showMainMenu();
            return;
        }
        // A copy, because opening the high scores or the main menu empties levels while the name
        // is still in use.
        const LevelFile file = levels[kind.level];
        if (kind.scores) {
            showHighScores(file.name, levelTitle(file.name), true);
            return;
        }
        if (kind.watch) {
            std::string reason = host_.watchBestRun(file.name);
            if (reason.empty()) {
                showMainMenu();
                // Hidden directly and not by toggle, which hides the menu only if a game has
                // started and also moves the pointer.
                visible = false;
                host_.setCursor(GLUT_CURSOR_NONE);
                return;
            }
            notice = "Cannot watch " + file.name + ": " + reason;
            // The notice just set takes rows away from the list, which could push the selected
            // entry out of view.
            showCurrentEntry();
            return;
        }
        std::string reason = host_.loadLevel(file.path);
        if (reason.empty()) {
            // After a successful load the menu stays open, at its first page.
            showMainMenu();
            return;
        }
        notice = "Cannot load " + file.name + ": " + reason;
        showCurrentEntry();
        return;
    }
    // The first three entries are the settings; the fourth, "Main Menu", goes on to the
    // comparisons below.
    if (title == "PLAYERS" && currentEntry < 3) {
        choosePlayer(currentEntry);
        return;
    }
    const std::string entry = entries[currentEntry];
    if (title == highScoresTitle || title == helpTitle) {
        // The rows are there to be read: only the last entry leads anywhere.
        if (currentEntry + 1 != static_cast<int>(entries.size()))
            return;
        if (entry == "Level List")
            showLevelList();
        else
            showMainMenu();
        return;
    }
    if (entry == "Players") {
        showPlayersPage();
    } else if (entry == "Quit") {
        host_.quit();
    } else if (entry == "New Game") {
        host_.newGame();
        toggle();
    } else if (entry == "Load Level") {
        showLevelList();
    } else if (entry == "Help") {
        showHelp();
    } else if (entry == "Play Campaign") {
        const std::string reason = host_.playCampaign();
        if (reason.empty())
            toggle();
        else
            notice = "Cannot play the campaign: " + reason;
    } else if (entry == "Resume Game") {
        if (host_.gameStarted())
            toggle();
        else
            notice = "No game to resume yet: choose New Game";
    } else if (entry == "Main Menu") {
        showMainMenu();
    }
}

// Opens a score table, to read or, when namingRank names a row, to type the name for that row.
// table and heading are read after setMenu has emptied the level list, so they must not refer into
// it.
void GameMenu::showHighScores(const std::string& table, const std::string& heading, bool fromList, int namingRank,
                              const std::string& name)
{
    setMenu(highScoresTitle, {});
    scoreTable_ = table;
    heading_ = heading;
    backEntry_ = fromList ? "Level List" : "Main Menu";
    namingRank_ = namingRank;
    typedName_ = name.substr(0, BestScores::longestName);
    showTableRows();
    // While naming, the row itself is selected, which also scrolls it into view; otherwise the
    // entry that leads back is.
    currentEntry = naming() ? namingRank_ : static_cast<int>(entries.size()) - 1;
    notice = naming() ? "Type your name, Return keeps it" : heading;
    showCurrentEntry();
}

// Reads the rows from the host again and adds the way back as the last entry, the place activate
// relies on. It leaves the selection alone, so it can run after each typed letter.
void GameMenu::showTableRows()
{
    entries.clear();
    notes.clear();
    for (const MenuHost::ScoreRow& row : host_.highScoreRows(scoreTable_)) {
        notes.push_back(row.note);
        entries.push_back(row.text);
    }
    // This row has no note, so notes is then shorter than entries.
    if (entries.empty())
        entries.push_back("No games yet");
    // The row being named shows the name as typed so far, and where the next letter goes.
    if (naming() && namingRank_ < static_cast<int>(entries.size())) {
        std::string& row = entries[std::size_t(namingRank_)];
        // The row keeps what stands before the name column; the typed name and a "_" replace the
        // rest.
        row = row.substr(0, std::min(row.size(), BestScores::rowNameColumn)) + typedName_ + "_";
    }
    entries.push_back(backEntry_);
}

// Takes one key while a row is being named and otherwise does nothing. Return, line feed and
// Escape (27) all keep the name as typed; there is no key that discards it.
void GameMenu::typeName(unsigned char key)
{
    if (!naming())
        return;
    if (key == '\r' || key == '\n' || key == 27) {
        host_.nameHighScore(scoreTable_, namingRank_, typedName_);
        // Naming ends after the host has been given the rank and before the rows are rebuilt, so
        // the table shows the row as the host now returns it, without the "_".
        namingRank_ = -1;
        notice = heading_;
        showTableRows();
        currentEntry = static_cast<int>(entries.size()) - 1;
        showCurrentEntry();
        host_.playSound(GameSound::MenuChoose);
        return;
    }
    // Backspace (8) or Delete (127) on an empty name passes on to the next test, is not printable
    // ASCII and so changes nothing, like a letter typed once the name is at its full length.
    if ((key == 8 || key == 127) && !typedName_.empty())
        typedName_.pop_back();
    else if (key >= ' ' && key <= '~' && typedName_.size() < BestScores::longestName)
        typedName_ += char(key);
    else
        return;
    showTableRows();
}

int GameMenu::pageLeft() const
{
    // The help's lines are long: its page starts near the left edge.
    return title == helpTitle ? scaled(24) : host_.windowWidth() / 2 - scaled(60);
}

void GameMenu::showHelp()
{
    // At most 44 characters a line: the page fits an 800x600 window.
    setMenu(helpTitle, {
                           "KEYS",
                           "Arrows Left, Right: turn the snake",
                           "Space: start, go on after a lost life",
                           "P: pause    Escape: menu",
                           "q: quit (in a game Y or q again confirms)",
                           "W S A D: tilt, turn the view  Home: back",
                           "m: sound   G: ghost   F4: full screen",
                           "Pad: D-pad turns, A is Space, B is Escape,",
                           "     Start pauses, right stick moves view",
                           "ITEMS (their signs)",
                           "dot: food, 10 points, the snake grows",
                           "+ : an extra life",
                           "= : no growth for a while",
                           "- : the snake gets shorter",
                           "arrow up: faster    arrow down: slower",
                           "RULES",
                           "A wall or your own body costs a life;",
                           "after the fifth lost life the game is over.",
                           "The floor wraps round at its edges.",
                           "A campaign level ends at its goal: eat so",
                           "many items or make so many points.",
                           "Main Menu",
                       });
    // Return then leads straight back. In a window too low for the whole page, this also means it
    // opens scrolled to its end.
    currentEntry = static_cast<int>(entries.size()) - 1;
    showCurrentEntry();
}

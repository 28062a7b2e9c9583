#pragma once

#include "ComputerSkill.h"
#include "GameInput.h"
#include "GameSound.h"
#include "TextPanel.h"

#include <cstdint>
#include <string>
#include <vector>

class BitmapFont;

// What the menu needs of the program around it: the game, the window and the
// pointer. The GLUT shell implements it; tests implement it without a window.
class MenuHost {
public:
    virtual ~MenuHost() = default;
    virtual bool gameStarted() const = 0;
    virtual void newGame() = 0;
    // Loads the level file; returns why it could not (empty on success), in
    // which case the level and game loaded before stay.
    virtual std::string loadLevel(const std::string& path) = 0;
    virtual void quit() = 0;
    // GLUT cursor shape (GLUT_CURSOR_*).
    virtual void setCursor(int cursor) = 0;
    virtual void warpPointer(int x, int y) = 0;
    virtual int elapsedMilliseconds() const = 0;
    virtual int windowWidth() const = 0;
    virtual int windowHeight() const = 0;
    // The best score kept for the level file of that name, or -1 for none.
    virtual int bestScore(const std::string&) const { return -1; }
    // The menu's moves and choices make a sound.
    virtual void playSound(GameSound) {}
    // Starts (or continues) the shipped campaign; returns why it could not
    // (empty on success, the game then waits for Space).
    virtual std::string playCampaign() { return "no campaign"; }
    // The rows of the high-score table of that name as shown, best first
    // (none: empty): the rank and score as the row's note, then its text.
    struct ScoreRow {
        std::string note;
        std::string text;
    };
    virtual std::vector<ScoreRow> highScoreRows(const std::string&) const { return {}; }
    // The row of the table the game just made is named name (typed at the end of the game).
    virtual void nameHighScore(const std::string&, int, const std::string&) {}
    // The level file of that name has a best game recorded to watch.
    virtual bool hasBestRun(const std::string&) const { return false; }
    // Starts watching the level's best game; returns why it could not (empty
    // on success), in which case the game stays as it was.
    virtual std::string watchBestRun(const std::string&) { return "no best run"; }
    // Who plays the games started from now on, as chosen on the players page.
    virtual void choosePlayers(int, int, ComputerSkill) {}
};

using MenuBox = ScreenBox;

// The title the level list shows for a level file: the name without ".xml"
// and without a leading "levelN_" or "levelN-", words split at '_' and '-',
// each capitalised ("level3_courtyard.xml" gives "Courtyard"); the file name
// itself when nothing is left. Cut to 40 characters.
std::string levelTitle(const std::string& fileName);

// The game's menu: a titled page of entries drawn over the level, driven by
// the arrow keys, Return and the mouse.
class GameMenu {
public:
    // One level file of the list: its name and where it was found.
    struct LevelFile {
        std::string name;
        std::string path;
    };

    bool visible = false;
    // Who plays, as the players page shows it (the program sets it from what it remembers).
    int people = 1;
    int computers = 0;
    ComputerSkill skill = ComputerSkill::Normal;
    std::int16_t lineHeight = 20;
    // Pixels per glyph; the page's offsets from the window's edges grow with
    // it (the game sets it, with lineHeight, from the window's height).
    int textSize = 16;
    // Any number of entries: a level directory may hold tens of thousands.
    int currentEntry = 0;
    // The entry drawn in the top row; the page scrolls to keep the current entry shown.
    int firstShownEntry = 0;
    std::string title;
    std::vector<std::string> entries;
    // A note drawn left of each entry, right-aligned (the level list's best
    // scores); empty for none. Emptied by setMenu.
    std::vector<std::string> notes;
    // A line shown below the entries (why a level did not load), wrapped at
    // blanks to the window's width in at most maxNoticeLines lines; emptied by setMenu.
    std::string notice;
    static constexpr std::size_t maxNoticeLines = 4;
    // Where the level list is read from, in order: a level file found in more
    // than one is taken from the first (the working directory's before the
    // installed ones).
    std::vector<std::string> levelsDirectories{"../Levels/"};
    // The files of the level list, in the order of its entries.
    std::vector<LevelFile> levels;
    // For each entry of the level list: the index in levels it belongs to
    // (-1 for "Main Menu") and whether it is that level's "Watch Best Run";
    // when empty, entry i is levels[i].
    struct LevelEntry {
        int level;
        bool watch;
        // That level's "High Scores".
        bool scores = false;
    };
    std::vector<LevelEntry> levelEntries;

    explicit GameMenu(MenuHost& host) : host_(host) {}

    // Replaces the page (no notes, notice or level files) and selects its first entry.
    void setMenu(const std::string& newTitle, const std::vector<std::string>& newEntries);
    void showMainMenu();
    // "Resume Game" on the main page.
    static constexpr int resumeEntry = 2;
    // Shows the main page, with "Resume Game" selected while a game has
    // started; or hides the menu when a game has started; or, with no game,
    // takes another page back to the main page; then warps the pointer to the
    // window centre.
    void toggle();
    // The page of the high-score table: its rows, then "Level List"
    // (fromList) or "Main Menu", which is selected, and heading below them. With
    // namingRank, that row is the game just played: its name (name to begin
    // with) is typed (typeName) before anything else.
    void showHighScores(const std::string& table, const std::string& heading, bool fromList, int namingRank = -1,
                        const std::string& name = {});
    bool naming() const { return namingRank_ >= 0; }
    // While naming: a printable character adds to the name (up to its
    // longest), Backspace takes the last away, Return or Escape keeps it.
    void typeName(unsigned char key);
    static constexpr const char* highScoresTitle = "HIGH SCORES";
    // The keys, the items and the rules, then "Main Menu" (selected).
    void showHelp();
    static constexpr const char* helpTitle = "HELP";
    // Stops a running game behind the main page, titled "PAUSED", when the
    // menu is hidden; leaves the pointer where it is (the window may not have
    // the focus). Returns whether it paused.
    bool pause();
    // Title, the entries that fit the window, the current one blinking, their
    // notes and the notice, light on a dark panel (needs the GL context and
    // the font).
    void draw(const BitmapFont& font);
    // Milliseconds from now until the blink next changes what draw shows: 0
    // when it is due, at most blinkMs.
    static int msUntilBlink(int now);
    static constexpr int blinkMs = 200;
    // Accept activates the current entry; Up and Down move the selection,
    // wrapping at both ends, and scroll to it.
    void input(MenuInput what);
    // Selects the entry under the pointer (window pixels from the top-left).
    void onMouseMove(int x, int y);
    // A left-button press over an entry activates the current entry.
    void onMouseButton(int button, int state, int x, int y);
    // Carries out the current entry.
    void activate();

    // What the panel behind the page covers: the title, the entries, their
    // notes and the notice as drawn with glyphs of glyphSize pixels, with half
    // a glyph to spare.
    MenuBox panelBox(int glyphSize) const;

    // The notice as drawn with glyphs of glyphSize pixels: wrapped, the last line cut.
    std::vector<std::string> noticeLines(int glyphSize) const;
    // The entry whose row holds the pointer, or -1.
    int entryAt(int x, int y) const;
    // How many entry rows fit the window (at least 1).
    int shownRows() const;
    // Scrolls the least that brings the current entry into the rows shown.
    void showCurrentEntry();
    // The page of who plays: people, computer snakes and their skill, each changed by taking it.
    void showPlayersPage();
    void choosePlayer(int entry);
    // The *.xml regular files of levelsDirectories, each name once, sorted
    // byte-wise with runs of digits as numbers ("level2" before "level10").
    std::vector<LevelFile> levelFiles() const;

private:
    // Where the entries start, in window pixels from the left.
    int pageLeft() const;
    // A layout offset of the 16-pixel page, grown with textSize.
    int scaled(int pixels) const { return pixels * textSize / 16; }
    int rowHeight() const { return lineHeight + scaled(5); }
    int entryY(int row) const;
    int noticeY() const;
    void showLevelList();
    void showTableRows();

    MenuHost& host_;
    std::string scoreTable_;
    std::string backEntry_;
    std::string heading_;
    int namingRank_ = -1;
    std::string typedName_;
};

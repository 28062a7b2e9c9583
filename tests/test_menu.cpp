// The game menu without a window: pages, keyboard, pointer rows and activation.
#include "GameMenu.h"
#include "TestFiles.h"

#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <map>

namespace {

// Runs GameMenu against a host that records calls in counters and vectors and answers queries from
// maps the test fills in beforehand. A MenuTest builds the host first and the menu on top of it,
// then shows the main page. From there a test sets currentEntry or sends keys and pointer events,
// and checks both the menu's public state (title, entries, notes, notice, visible) and what
// reached the host. Tests of the level list also write small files into a folder of their own
// under the temporary directory and point levelsDirectories at it before opening the page. Those
// folders are cleared at the start as well as at the end, so files left by an aborted run cannot
// change the list.
struct FakeHost : MenuHost {
    bool started = false;
    int newGames = 0;
    int quits = 0;
    std::vector<std::string> loaded;
    int cursor = -1;
    // A warp of -1 means no warp was recorded. Tests put warpX back to -1 before the step they
    // check, so that an earlier warp is not mistaken for a new one.
    int warpX = -1, warpY = -1;
    int width = 800, height = 600;

    bool gameStarted() const override { return started; }
    void newGame() override
    {
        ++newGames;
        // Setting started here makes gameStarted() true from then on, and that lets a later
        // toggle() or Resume Game hide the menu. loadLevel() leaves the flag alone.
        started = true;
    }
    std::string loadLevel(const std::string& path) override
    {
        // The path is recorded before the refusal is looked up, so a failed attempt counts in
        // loaded too. An empty result means the level loaded; other text is the reason the menu
        // shows.
        loaded.push_back(path);
        auto refused = refusals.find(path);
        return refused == refusals.end() ? std::string() : refused->second;
    }
    // Paths whose load fails, with the reason.
    std::map<std::string, std::string> refusals;
    void quit() override { ++quits; }
    void setCursor(int c) override { cursor = c; }
    void warpPointer(int x, int y) override
    {
        warpX = x;
        warpY = y;
    }
    int elapsedMilliseconds() const override { return 0; }
    int windowWidth() const override { return width; }
    int windowHeight() const override { return height; }
    int bestScore(const std::string& level) const override
    {
        auto it = bests.find(level);
        // -1 stands for "no best score", which keeps a real best of 0 distinct from a level never
        // finished.
        return it == bests.end() ? -1 : it->second;
    }
    std::map<std::string, int> bests;
    std::vector<ScoreRow> highScoreRows(const std::string& table) const override
    {
        if (!bests.count(table))
            return {};
        // The first string of a row ends up in the page's notes, left of the entry, and the second
        // becomes the entry itself. The rows are the same for any table listed in bests, so a test
        // switches a level's table on by giving it a best score.
        return {{"1. 50", "2027-01-05 first"}, {"2. 40", "2027-01-04 second one"}};
    }
    void nameHighScore(const std::string& table, int rank, const std::string& name) override
    {
        // The rank is kept as the menu passes it, counted from 0: the second row is recorded as
        // "b.xml 1 name".
        named.push_back(table + " " + std::to_string(rank) + " " + name);
    }
    std::vector<std::string> named;
    void playSound(GameSound sound) override { sounds.push_back(sound); }
    std::vector<GameSound> sounds;
    bool hasBestRun(const std::string& level) const override { return bestRuns.count(level) > 0; }
    std::string watchBestRun(const std::string& level) override
    {
        watched.push_back(level);
        // at() throws for a level that is not in bestRuns, so a watch request for a level without
        // a best run fails the test instead of passing as an empty, successful answer.
        return bestRuns.at(level);
    }
    // Levels with a best run, with the reason watching it fails (empty: it plays).
    std::map<std::string, std::string> bestRuns;
    std::vector<std::string> watched;
};

class MenuTest : public ::testing::Test {
protected:
    FakeHost host;
    // The menu is built from the host, so host has to stay declared above it: members are
    // constructed in order of declaration and destroyed in reverse.
    GameMenu menu{host};
    void SetUp() override
    {
        // The pixel positions in these tests rest on this height. With 16 the rows lie 21 pixels
        // apart, and the first one begins just below y = 40.
        menu.lineHeight = 16;
        menu.showMainMenu();
        menu.toggle();
    }
};

TEST_F(MenuTest, StaysOnScreenUntilAGameHasStarted)
{
    EXPECT_TRUE(menu.visible);
    EXPECT_EQ(host.cursor, GLUT_CURSOR_CROSSHAIR);
    // Cleared so that the check below sees the warp of this toggle and not one left from SetUp.
    // The pointer goes to the middle of the 800x600 window, 400, 300.
    host.warpX = -1;
    menu.toggle(); // Escape at start
    EXPECT_TRUE(menu.visible);
    EXPECT_EQ(host.warpX, 400);
    EXPECT_EQ(host.warpY, 300);
    // With no game to go back to, Escape on another page leads back to the main page.
    for (const char* page : {"Load Level", "Players", "Help"}) {
        SCOPED_TRACE(page);
        // The index is looked up by the entry's text because toggle() brings back the main page in
        // each round, and the loop then needs the next page's place on it.
        menu.currentEntry = int(std::find(menu.entries.begin(), menu.entries.end(), page) - menu.entries.begin());
        menu.activate();
        ASSERT_NE(menu.title, "MAIN MENU");
        menu.toggle();
        EXPECT_TRUE(menu.visible);
        EXPECT_EQ(menu.title, "MAIN MENU");
    }
    menu.currentEntry = 2; // Resume Game
    menu.activate();
    EXPECT_TRUE(menu.visible);

    menu.currentEntry = 0; // New Game starts a game and hides the menu
    menu.input(MenuInput::Accept);
    EXPECT_EQ(host.newGames, 1);
    EXPECT_FALSE(menu.visible);
    EXPECT_EQ(host.cursor, GLUT_CURSOR_NONE);
    // Once a game has started, toggle() opens the menu with Resume Game selected instead of New
    // Game. Accept therefore continues the running game, and newGames stays at 1.
    menu.toggle(); // Escape during the game shows the main page again
    EXPECT_TRUE(menu.visible);
    EXPECT_EQ(menu.title, "MAIN MENU");
    EXPECT_EQ(menu.entries[menu.currentEntry], "Resume Game") << "Escape, Return goes back to the game";
    menu.input(MenuInput::Accept);
    EXPECT_FALSE(menu.visible);
    EXPECT_EQ(host.newGames, 1);
}

TEST_F(MenuTest, ArrowsWrapAround)
{
    // Up from entry 0 wraps to the last entry, and Down from there returns to 0. Moving onto Quit
    // must not run it, hence the check that quits is still 0.
    menu.input(MenuInput::Up);
    EXPECT_EQ(menu.entries[menu.currentEntry], "Quit");
    menu.input(MenuInput::Down);
    EXPECT_EQ(menu.entries[menu.currentEntry], "New Game");
    EXPECT_EQ(menu.currentEntry, 0);
    EXPECT_EQ(host.quits, 0);
    // Comparing the whole vector also shows that opening the menu in SetUp made no sound: the two
    // moves are the only sounds so far.
    EXPECT_EQ(host.sounds, (std::vector<GameSound>{GameSound::MenuMove, GameSound::MenuMove}))
        << "a sound for each move";
    menu.input(MenuInput::Accept);
    EXPECT_EQ(host.sounds.back(), GameSound::MenuChoose);
}

TEST_F(MenuTest, PointerRowsFollowTheLineHeight)
{
    // The text column starts 60 pixels left of the window's middle, at x = 340 here. The column x0
    // itself does not count as part of a row; x0 + 1 does.
    const int x0 = 800 / 2 - 60;
    struct Case {
        int x, y, entry;
    };
    // Row k reaches down to y = 60 + 21 * k, so row 0 ends at 60, row 1 covers 61 to 81 and row 6
    // ends at 186. The width follows the text with its "- " prefix: "Quit" takes 2 + 4 glyphs, 96
    // pixels, so x0 + 95 hits and x0 + 96 misses. Entry 3 is 15 glyphs or 240 pixels wide.
    const Case cases[] = {
        {x0 + 1, 41, 0},  {x0 + 1, 60, 0},  {x0 + 1, 61, 1},  {x0 + 1, 81, 1},  {x0 + 1, 82, 2},
        {x0 + 1, 102, 2}, {x0 + 1, 40, -1}, {x0, 50, -1},     {x0 + 1, 123, 3}, {x0 + 1, 124, 4},
        {x0 + 1, 144, 4}, {x0 + 1, 145, 5}, {x0 + 1, 165, 5}, {x0 + 1, 166, 6}, {x0 + 1, 186, 6}, {x0 + 1, 187, -1},
        {x0 + 95, 170, 6}, {x0 + 96, 170, -1}, // "Quit" is 6 glyphs of 16 pixels wide
        {x0 + 239, 110, 3}, {x0 + 240, 110, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(menu.entryAt(c.x, c.y), c.entry) << c.x - x0 << ", " << c.y;
}

TEST_F(MenuTest, ClickActivatesTheEntryTheHoverSelected)
{
    const int x0 = 800 / 2 - 60;
    menu.onMouseMove(x0 + 10, 170); // over Quit
    EXPECT_EQ(menu.entries[menu.currentEntry], "Quit");
    // Six steps up lead from Quit, entry 6, to New Game, entry 0, while the pointer stays over
    // Quit. This pulls the hovered row and the selection apart before the click.
    for (int i = 0; i < 6; ++i)
        menu.input(MenuInput::Up);
    menu.onMouseButton(GLUT_LEFT_BUTTON, GLUT_DOWN, x0 + 10, 170);
    EXPECT_EQ(host.newGames, 1); // the click ran the current entry, New Game
    EXPECT_EQ(host.quits, 0);

    menu.toggle();
    // The menu is open again with a game running. A left press outside the rows, a right press on
    // a row and a left release on a row must not start another game.
    menu.onMouseButton(GLUT_LEFT_BUTTON, GLUT_DOWN, 5, 5); // outside every row
    menu.onMouseButton(GLUT_RIGHT_BUTTON, GLUT_DOWN, x0 + 10, 50);
    menu.onMouseButton(GLUT_LEFT_BUTTON, GLUT_UP, x0 + 10, 50);
    EXPECT_EQ(host.newGames, 1);
}

TEST_F(MenuTest, LevelListLoadsTheChosenFile)
{
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "coilrun-menu-test";
    std::filesystem::remove_all(dir);
    // A directory whose name ends in .xml and a file with another extension are there to be left
    // out: the list below holds just the two regular .xml files, sorted by name although b.xml is
    // written first.
    std::filesystem::create_directories(dir / "sub.xml");
    writeFile((dir / "b.xml").string(), "");
    writeFile((dir / "a.xml").string(), "");
    writeFile((dir / "notes.txt").string(), "");
    menu.levelsDirectories = {dir.string() + "/"};

    menu.currentEntry = 1; // Load Level
    menu.activate();
    EXPECT_EQ(menu.title, "LOAD LEVEL");
    EXPECT_EQ(menu.entries, (std::vector<std::string>{"A", "B", "Main Menu"}));
    // With no best score the notes still hold one empty string for each entry, Main Menu included.
    EXPECT_EQ(menu.notes, (std::vector<std::string>{"", "", ""})) << "no best scores yet";
    menu.activate(); // a.xml
    ASSERT_EQ(host.loaded.size(), 1u);
    EXPECT_EQ(host.loaded[0], dir.string() + "/a.xml");
    EXPECT_EQ(menu.title, "MAIN MENU");
    EXPECT_TRUE(menu.visible);

    std::filesystem::remove_all(dir);
    // The folder exists again but is empty. The page then still opens with its way back as the
    // single entry, and the hint goes to standard output, which has to be captured before
    // activate() runs.
    std::filesystem::create_directories(dir);
    menu.currentEntry = 1;
    testing::internal::CaptureStdout();
    menu.activate();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "No *.xml files in 'Levels' directory!\n");
    EXPECT_EQ(menu.entries, (std::vector<std::string>{"Main Menu"}));
    menu.activate();
    EXPECT_EQ(menu.title, "MAIN MENU");
    std::filesystem::remove_all(dir);
}

TEST_F(MenuTest, ALevelWithABestRunOffersToWatchIt)
{
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "coilrun-menu-watch-test";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    for (const char* name : {"a.xml", "b.xml", "c.xml"})
        writeFile((dir / name).string(), "");
    menu.levelsDirectories = {dir.string() + "/"};
    // The text is the reason watching is refused, so A's run is turned down and C's plays. B has
    // no run and gets no watch row.
    host.bestRuns = {{"a.xml", "the level 'a.xml' has changed since this game was recorded"}, {"c.xml", ""}};
    menu.visible = true;

    menu.currentEntry = 1; // Load Level
    menu.activate();
    EXPECT_EQ(menu.entries,
              (std::vector<std::string>{"A", "  Watch Best Run", "B", "C", "  Watch Best Run", "Main Menu"}));
    // Watch rows shift the rows after them: C is the third file but stands in row 3, behind A, A's
    // watch row and B. The menu has to map rows to files and cannot use the row number as a file
    // index.
    menu.currentEntry = 3; // C itself
    menu.activate();
    EXPECT_EQ(host.loaded, (std::vector<std::string>{dir.string() + "/c.xml"}));
    EXPECT_TRUE(host.watched.empty());

    // A successful load returned the menu to the main page, so the list has to be opened again
    // before a watch row can be picked.
    menu.currentEntry = 1;
    menu.activate();
    menu.currentEntry = 1; // A's best run, refused: the reason under the list
    menu.activate();
    EXPECT_EQ(host.watched, (std::vector<std::string>{"a.xml"}));
    EXPECT_EQ(menu.notice, "Cannot watch a.xml: the level 'a.xml' has changed since this game was recorded");
    EXPECT_TRUE(menu.visible);
    menu.currentEntry = 4; // C's best run plays, the menu goes
    menu.activate();
    // Watching is requested by file name, while loading passes the full path. The refused attempt
    // on a.xml is recorded as well.
    EXPECT_EQ(host.watched, (std::vector<std::string>{"a.xml", "c.xml"}));
    EXPECT_FALSE(menu.visible);
    EXPECT_EQ(host.cursor, GLUT_CURSOR_NONE);
    EXPECT_EQ(host.loaded.size(), 1u) << "watching is no level load of the menu's";
    std::filesystem::remove_all(dir);
}

TEST_F(MenuTest, LongLevelListScrollsToKeepTheSelectionShown)
{
    std::vector<std::string> list;
    for (int i = 0; i < 40000; ++i)
        list.push_back("level" + std::to_string(i) + ".xml");
    list.push_back("Main Menu");
    std::vector<GameMenu::LevelFile> files;
    // The bound leaves out the last string, "Main Menu". That gives 40,000 files for 40,001
    // entries, with file i standing in row i.
    for (std::size_t i = 0; i + 1 < list.size(); ++i)
        files.push_back({list[i], "levels/" + list[i]});
    menu.setMenu("LOAD LEVEL", list);
    menu.levels = files;
    const int rows = menu.shownRows();
    // 560 pixels remain below the top 40, and 560 / 21 gives 26 whole rows; a row that would be
    // cut off is not counted.
    EXPECT_EQ(rows, (600 - 40) / 21);
    const int x0 = 800 / 2 - 60;
    const int lastRowY = 40 + rows * 21 - 1; // the bottom pixel row of the last row shown

    menu.input(MenuInput::Up); // from the first entry to "Main Menu", 40,000 entries down
    EXPECT_EQ(menu.currentEntry, 40000);
    // The last 26 of 40,001 entries are shown, so the window starts at 39975 and its bottom row,
    // which ends at y = 585, is entry 40000.
    EXPECT_EQ(menu.firstShownEntry, 40001 - rows);
    EXPECT_EQ(menu.entryAt(x0 + 1, lastRowY), 40000);
    EXPECT_EQ(menu.entryAt(x0 + 1, lastRowY + 1), -1) << "nothing below the window";
    // The selection moves to 39999, which is already on screen, so the list does not scroll and
    // the top row stays 39975.
    menu.input(MenuInput::Up);
    EXPECT_EQ(menu.entryAt(x0 + 1, 41), 40001 - rows) << "the top row";
    menu.input(MenuInput::Accept);
    ASSERT_EQ(host.loaded.size(), 1u);
    EXPECT_EQ(host.loaded[0], "levels/level39999.xml");

    // Setting the page again puts both the selection and the scroll position back to the top. The
    // 26 steps down then end at entry 26, one past the rows 0 to 25.
    menu.setMenu("LOAD LEVEL", list);
    for (int i = 0; i < rows; ++i)
        menu.input(MenuInput::Down);
    EXPECT_EQ(menu.currentEntry, rows);
    EXPECT_EQ(menu.firstShownEntry, 1) << "one row scrolled, the least that shows the selection";
    menu.onMouseMove(x0 + 10, 45); // the top row now holds entry 1
    EXPECT_EQ(menu.currentEntry, 1);
    EXPECT_EQ(menu.firstShownEntry, 1);
    menu.input(MenuInput::Up);
    menu.input(MenuInput::Up);
    EXPECT_EQ(menu.currentEntry, 39999 + 1) << "wrapped to the last";
    menu.input(MenuInput::Down);
    EXPECT_EQ(menu.currentEntry, 0);
    EXPECT_EQ(menu.firstShownEntry, 0);

    // A smaller window shows fewer rows and still the selection; a taller one fills up.
    menu.currentEntry = 100;
    // At height 200 there is room for 160 / 21 = 7 rows. Entry 100 becomes the bottom one, so the
    // first shown is 100 - 7 + 1 = 94.
    host.height = 200;
    menu.showCurrentEntry();
    EXPECT_EQ(menu.shownRows(), 160 / 21);
    EXPECT_EQ(menu.firstShownEntry, 100 - 160 / 21 + 1);
    menu.setMenu("LOAD LEVEL", {"a.xml", "Main Menu"});
    // The window is now lower than the 40 pixels above the list, yet at least one row is shown, so
    // the selection stays visible. With a single row, moving to entry 1 scrolls by one.
    host.height = 20;
    EXPECT_EQ(menu.shownRows(), 1);
    menu.input(MenuInput::Down);
    EXPECT_EQ(menu.firstShownEntry, 1);
    host.height = 600;
    menu.showCurrentEntry();
    EXPECT_EQ(menu.firstShownEntry, 0) << "both entries fit again";
}

// The level list shows each level's best left of its name, and the dark panel
// behind the page takes in the title, every entry and every note.
TEST_F(MenuTest, LevelListShowsBestScoresInsideThePanel)
{
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "coilrun-menu-best-test";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    writeFile((dir / "ground.xml").string(), "");
    writeFile((dir / "level2_desert.xml").string(), "");
    menu.levelsDirectories = {dir.string() + "/"};
    host.bests["level2_desert.xml"] = 1230;

    const int glyph = 16, x0 = 800 / 2 - 60;
    MenuBox main = menu.panelBox(glyph);
    EXPECT_EQ(main.left, x0 - 8);
    EXPECT_EQ(main.right, x0 + glyph * 15 + 8); // "- Play Campaign"
    // The box counts y from the bottom of the window upwards, unlike pointer positions: top is 594
    // and bottom 406. The 8 pixels are a margin around the text on each side.
    EXPECT_EQ(main.top, 600 - 30 + glyph + 8);
    EXPECT_EQ(main.bottom, 600 - 21 * 6 - 60 - 8); // "Quit", the seventh row

    menu.currentEntry = 1;
    menu.activate();
    // The High Scores row appears under Desert alone, the level that has a best score and a table.
    EXPECT_EQ(menu.entries, (std::vector<std::string>{"Ground", "Desert", "  High Scores", "Main Menu"}));
    EXPECT_EQ(menu.notes, (std::vector<std::string>{"", "best 1230", "", ""}));
    MenuBox list = menu.panelBox(glyph);
    // "best 1230" is 9 glyphs and one more separates it from the entry, so the panel reaches 160
    // pixels left of the text column, plus the margin.
    EXPECT_EQ(list.left, x0 - glyph * 10 - 8);
    EXPECT_EQ(list.right, x0 + glyph * 15 + 8); // "-   High Scores"
    EXPECT_EQ(list.bottom, 600 - 21 * 3 - 60 - 8);

    menu.showMainMenu();
    EXPECT_TRUE(menu.notes.empty()) << "another page has no notes";
    std::filesystem::remove_all(dir);
}

TEST(LevelTitle, MadeFromTheFileName)
{
    // "level", a number and a separator are dropped from the front only if a name follows:
    // "level7" and "levels_of_fun" keep theirs. Separators become single blanks and words get a
    // capital. A name with no letters left stays as the file name. A long title is cut to 40
    // characters: "A", 36 more and three dots.
    const std::pair<std::string, std::string> cases[] = {
        {"level3_courtyard.xml", "Courtyard"},
        {"ground.xml", "Ground"},
        {"level6_volcano.xml", "Volcano"},
        {"Level12-ice_cave.xml", "Ice Cave"},
        {"my_first--level.xml", "My First Level"},
        {"level7.xml", "Level7"},
        {"level_.xml", "Level"},
        {"levels_of_fun.xml", "Levels Of Fun"},
        {"_.xml", "_.xml"},
        {std::string(100, 'a') + ".xml", "A" + std::string(36, 'a') + "..."},
    };
    for (const auto& [file, title] : cases)
        EXPECT_EQ(levelTitle(file), title) << file;
}

// A level that does not load leaves the list on screen with the reason below
// it; the entry stays selected and nothing else changes.
TEST_F(MenuTest, ALevelThatDoesNotLoadSaysWhyAndStaysInTheList)
{
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "coilrun-menu-broken-test";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    writeFile((dir / "broken.xml").string(), "");
    writeFile((dir / "good.xml").string(), "");
    menu.levelsDirectories = {dir.string() + "/"};
    // Refusals are looked up by the full path the menu passes to loadLevel(), while the notice
    // names just the file.
    host.refusals[dir.string() + "/broken.xml"] = "parse error at line 3";

    menu.currentEntry = 1;
    menu.activate();
    menu.activate(); // broken.xml
    EXPECT_EQ(menu.title, "LOAD LEVEL");
    EXPECT_EQ(menu.currentEntry, 0);
    EXPECT_EQ(menu.notice, "Cannot load broken.xml: parse error at line 3");
    MenuBox box = menu.panelBox(16);
    EXPECT_LE(box.left, 8) << "the notice starts at the window's left and lies on the panel";
    menu.input(MenuInput::Down);
    menu.activate(); // good.xml
    EXPECT_EQ(menu.title, "MAIN MENU");
    EXPECT_TRUE(menu.notice.empty());
    std::filesystem::remove_all(dir);
}

// An empty working-directory level folder hides none of the installed levels;
// a name in both comes from the first.
TEST_F(MenuTest, LevelListJoinsTheLevelDirectories)
{
    namespace fs = std::filesystem;
    fs::path top = fs::temp_directory_path() / "coilrun-menu-dirs-test";
    fs::remove_all(top);
    fs::create_directories(top / "empty");
    fs::create_directories(top / "local");
    fs::create_directories(top / "installed");
    writeFile((top / "local/ground.xml").string(), "");
    writeFile((top / "installed/ground.xml").string(), "");
    writeFile((top / "installed/level2_desert.xml").string(), "");
    struct Case {
        std::vector<std::string> directories;
        std::vector<std::string> paths;
    } cases[] = {
        {{(top / "empty/").string(), (top / "installed/").string()},
         {(top / "installed/ground.xml").string(), (top / "installed/level2_desert.xml").string()}},
        {{(top / "missing/").string(), (top / "installed/").string()},
         {(top / "installed/ground.xml").string(), (top / "installed/level2_desert.xml").string()}},
        {{(top / "local/").string(), (top / "installed/").string()},
         {(top / "local/ground.xml").string(), (top / "installed/level2_desert.xml").string()}},
    };
    for (const Case& c : cases) {
        menu.levelsDirectories = c.directories;
        std::vector<std::string> paths;
        for (const auto& file : menu.levelFiles())
            paths.push_back(file.path);
        EXPECT_EQ(paths, c.paths) << c.directories[0];
    }
    fs::remove_all(top);
}

TEST_F(MenuTest, ResumeBeforeAnyGameSaysSoAndPauseNeedsAGame)
{
    menu.currentEntry = 2; // Resume Game
    host.warpX = -1;
    menu.activate();
    EXPECT_TRUE(menu.visible);
    EXPECT_EQ(host.warpX, -1) << "the pointer stays where the player left it";
    EXPECT_FALSE(menu.notice.empty());

    // Hiding the menu directly, without toggle(), isolates pause(): it returns true only when it
    // really brings the menu up, so it refuses without a game and again when the menu is already
    // shown.
    menu.visible = false;
    EXPECT_FALSE(menu.pause()) << "no game, nothing to pause";
    host.started = true;
    EXPECT_TRUE(menu.pause());
    EXPECT_TRUE(menu.visible);
    EXPECT_EQ(menu.title, "PAUSED");
    EXPECT_EQ(host.warpX, -1);
    EXPECT_FALSE(menu.pause()) << "already shown";
    menu.currentEntry = 2;
    menu.activate(); // Resume Game
    EXPECT_FALSE(menu.visible);
}

// The table of a level from the level list, and a finished game naming its row.
TEST_F(MenuTest, HighScoresFromTheListAndANameTypedAtTheEnd)
{
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "coilrun-menu-scores-test";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    for (const char* name : {"a.xml", "b.xml"})
        writeFile((dir / name).string(), "");
    menu.levelsDirectories = {dir.string() + "/"};
    host.bests = {{"b.xml", 40}};
    menu.currentEntry = 1; // Load Level
    menu.activate();
    ASSERT_EQ(menu.entries, (std::vector<std::string>{"A", "B", "  High Scores", "Main Menu"}));
    menu.currentEntry = 2;
    menu.activate();
    EXPECT_EQ(menu.title, "HIGH SCORES");
    EXPECT_EQ(menu.notice, "B");
    // The last entry leads back to where the page was opened from, here the level list, and it is
    // selected at first. The notes cover the score rows and have no element for it.
    EXPECT_EQ(menu.entries, (std::vector<std::string>{"2027-01-05 first", "2027-01-04 second one", "Level List"}));
    EXPECT_EQ(menu.notes, (std::vector<std::string>{"1. 50", "2. 40"}));
    EXPECT_EQ(menu.currentEntry, 2);
    menu.currentEntry = 0;
    menu.activate();
    EXPECT_EQ(menu.title, "HIGH SCORES") << "a row leads nowhere";
    menu.currentEntry = 2;
    menu.activate();
    EXPECT_EQ(menu.title, "LOAD LEVEL");

    // Rank 1 is the second row, which becomes editable with "login" as the name to start from.
    // With false as the third argument the page ends in Main Menu instead of Level List.
    menu.showHighScores("b.xml", "B", false, 1, "login");
    EXPECT_TRUE(menu.naming());
    EXPECT_EQ(menu.currentEntry, 1);
    // Two backspaces turn "login" into "log", x and q make "logxq", and \x7f deletes like a
    // backspace. The control character \x01 is ignored; the blank and Z are added. The entry shows
    // "logx Z" with an underscore marking the typing position.
    for (unsigned char key : {'\b', '\b', 'x', 'q', '\x7f', '\x01', ' ', 'Z'})
        menu.typeName(key);
    EXPECT_EQ(menu.entries[1], "2027-01-04 logx Z_");
    // Return ends the typing and hands the name to the host without the underscore, and the
    // selection moves on to the way out.
    menu.typeName('\r');
    EXPECT_FALSE(menu.naming());
    EXPECT_EQ(host.named, (std::vector<std::string>{"b.xml 1 logx Z"}));
    EXPECT_EQ(menu.entries.back(), "Main Menu");
    EXPECT_EQ(menu.currentEntry, 2);
    menu.activate();
    EXPECT_EQ(menu.title, "MAIN MENU");
    std::filesystem::remove_all(dir);
}

TEST_F(MenuTest, LevelFilesSortWithTheirNumbersAsNumbers)
{
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "coilrun-menu-order-test";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    for (const char* name : {"level10_b.xml", "level2_a.xml", "level1.xml", "ground.xml", "level02_c.xml", "Z.xml"})
        writeFile((dir / name).string(), "");
    menu.levelsDirectories = {dir.string() + "/"};
    std::vector<std::string> names;
    for (const auto& file : menu.levelFiles())
        names.push_back(file.name);
    // Digit runs compare by value, so level2 comes before level10, and 2 and 02 count as equal,
    // leaving "_a" and "_c" to decide. Other characters compare by code, which puts the capital Z
    // before the lower-case names.
    EXPECT_EQ(names, (std::vector<std::string>{"Z.xml", "ground.xml", "level1.xml", "level2_a.xml", "level02_c.xml",
                                               "level10_b.xml"}));
    std::filesystem::remove_all(dir);
}

// Help: its lines fit an 800x600 window; only "Main Menu" leads anywhere.
TEST_F(MenuTest, HelpFitsTheSmallWindowAndLeadsBack)
{
    menu.currentEntry = 5;
    ASSERT_EQ(menu.entries[5], "Help");
    menu.activate();
    EXPECT_EQ(menu.title, "HELP");
    EXPECT_EQ(menu.entries[menu.currentEntry], "Main Menu");
    const MenuBox box = menu.panelBox(16);
    EXPECT_GE(box.left, 0);
    EXPECT_LE(box.right, 800);
    // Entry 1 is one of the help lines. Activating it must leave the page as it is.
    menu.currentEntry = 1;
    menu.activate();
    EXPECT_EQ(menu.title, "HELP");
    menu.currentEntry = static_cast<int>(menu.entries.size()) - 1;
    menu.activate();
    EXPECT_EQ(menu.title, "MAIN MENU");
}

// A notice too long for the window wraps at its blanks, and a path without
// blanks is cut; the panel holds every line.
TEST_F(MenuTest, LongNoticesWrapInsideTheWindow)
{
    menu.notice = "Cannot watch a.xml: the level 'a.xml' has changed since this game was recorded";
    const std::vector<std::string> lines = menu.noticeLines(16);
    // The window is 800 / 16 = 50 glyphs wide and a line may hold 49. The first line is exactly 49
    // characters long, so "since" has to move to the next one.
    ASSERT_EQ(lines, (std::vector<std::string>{"Cannot watch a.xml: the level 'a.xml' has changed",
                                               "since this game was recorded"}));
    const MenuBox box = menu.panelBox(16);
    EXPECT_LE(box.right, 800);
    // 500 characters without a blank can only be split inside the word. The text does not fit the
    // permitted number of lines, so the last one ends in three dots, which count towards the 49.
    menu.notice = "Cannot load " + std::string(500, 'x');
    const std::vector<std::string> cut = menu.noticeLines(16);
    ASSERT_EQ(cut.size(), GameMenu::maxNoticeLines);
    for (const std::string& line : cut)
        EXPECT_LE(line.size(), 49u);
    EXPECT_EQ(cut.back().substr(cut.back().size() - 3), "...");
}

} // namespace

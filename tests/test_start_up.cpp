// What the game starts with: its command line, and where files named relative
// to the working directory are found when the working directory lacks them.
#include "DataPaths.h"
#include "GameLevel.h"
#include "GameOptions.h"
#include "PlayerChoices.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {

// Feeds small tables of inputs to the start-up helpers and compares what comes back: argument
// lists to the option parser, written files to the remembered choices, relative names to the data
// path lookup. The file tests work in a directory of their own under the system's temporary one,
// with the process id in its name so that runs side by side don't meet. Environment variables and
// the working directory belong to the whole process, so the tests that change them do so one step
// at a time and remove their tree at the end.
TEST(GameOptions, ReadBeforeTheWindowToolkitWhichKeepsItsOwn)
{
    // The last two members have defaults, so a row that names no replay or campaign can stop after
    // the error. The toolkit list holds the arguments handed on, in their order.
    struct Case {
        std::vector<std::string> args;
        std::string level;
        std::string flags; // m mute, q quiet, w windowed, p play, h help, v version
        std::vector<std::string> toolkit;
        std::string error;
        std::string replay = {};
        std::string campaign = {};
    };
    const std::string first = GameLevel::firstLevelPath;
    // An option that takes a value takes the next word whatever it looks like: "--play", "--mute"
    // gives a level called "--mute" and no mute flag. In the same way "-display" carries ":3"
    // along to the toolkit, while "-iconic" goes alone. After "--" even "-display" is a level.
    const Case cases[] = {
        {{}, first, "", {}, ""},
        {{"../Levels/level2_desert.xml"}, "../Levels/level2_desert.xml", "", {}, ""},
        {{"/tmp/my level.xml", "--mute"}, "/tmp/my level.xml", "m", {}, ""},
        {{"--quiet", "--windowed", "--mute"}, first, "mqw", {}, ""},
        {{"--play", "a.xml"}, "a.xml", "p", {}, ""},
        {{"--play", "--mute"}, "--mute", "p", {}, ""},
        {{"--help", "--version"}, first, "hv", {}, ""},
        {{"-display", ":3", "-iconic", "x.xml", "-geometry", "640x480"}, "x.xml", "",
         {"-display", ":3", "-iconic", "-geometry", "640x480"}, ""},
        {{"--", "-odd.xml"}, "-odd.xml", "", {}, ""},
        {{"--", "-display"}, "-display", "", {}, ""},
        {{"-"}, "-", "", {}, ""},
        {{"--loud"}, "", "", {}, "unknown option '--loud'"},
        {{"--bogus", "-display"}, "", "", {}, "unknown option '--bogus'"},
        {{"-display"}, "", "", {}, "-display needs a value"},
        {{"--play"}, "", "", {}, "--play needs a level file"},
        {{"a.xml", "--play", "b.xml"}, "", "", {}, "more than one level given ('a.xml', 'b.xml')"},
        {{"a.xml", "b.xml"}, "", "", {}, "more than one level given ('a.xml', 'b.xml')"},
        {{""}, "", "", {}, "an empty level path"},
        {{"--replay", "best.replay", "--mute"}, first, "m", {}, "", "best.replay"},
        {{"--replay"}, "", "", {}, "--replay needs a replay file"},
        {{"--replay", ""}, "", "", {}, "--replay needs a replay file"},
        {{"--campaign", "mine.campaign", "--mute"}, first, "m", {}, "", "", "mine.campaign"},
        {{"--campaign"}, "", "", {}, "--campaign needs a campaign file"},
        {{"--campaign", "a.campaign", "--play", "b.xml"}, "", "", {}, "--play, --replay and --campaign each start a game: give one"},
        {{"--replay", "r.replay", "--campaign", "a.campaign"}, "", "", {}, "--play, --replay and --campaign each start a game: give one"},
    };
    for (const Case& c : cases) {
        // Brackets keep an empty argument visible in a failure message: the row with one empty
        // string shows as [].
        std::string shown;
        for (const auto& a : c.args)
            shown += "[" + a + "]";
        GameOptions options = parseGameOptions(c.args, first);
        EXPECT_EQ(options.error, c.error) << shown;
        // A row that expects an error is judged by its message alone; its other columns are
        // placeholders.
        if (!c.error.empty())
            continue;
        EXPECT_EQ(options.level, c.level) << shown;
        EXPECT_EQ(options.replay, c.replay) << shown;
        EXPECT_EQ(options.campaign, c.campaign) << shown;
        // The letters come out in this fixed order, whatever the order of the arguments, so a row
        // must list them the same way: "--quiet --windowed --mute" is expected as "mqw".
        std::string flags = std::string(options.mute ? "m" : "") + (options.quiet ? "q" : "") +
                            (options.windowed ? "w" : "") + (options.play ? "p" : "") + (options.help ? "h" : "") +
                            (options.version ? "v" : "");
        EXPECT_EQ(flags, c.flags) << shown;
        EXPECT_EQ(options.toolkitArgs, c.toolkit) << shown;
    }
}

// The remembered choices: a small regular file, anything else means the defaults.
TEST(PlayerChoices, RemembersMuteFullScreenAndGhostAndToleratesABadFile)
{
    namespace fs = std::filesystem;
    fs::path top = fs::temp_directory_path() / ("coilrun-choices-" + std::to_string(getpid()));
    fs::remove_all(top);
    // Neither directory exists at this point, so the first read meets a missing file and the first
    // write has to create the directories itself.
    const fs::path file = top / "coilrun" / "game.conf";

    PlayerChoices none = PlayerChoices::read(file);
    EXPECT_FALSE(none.mute);
    EXPECT_TRUE(none.fullScreen);
    EXPECT_TRUE(none.ghost);
    std::string error;
    // Each value is the opposite of its default, so a read that quietly fell back to the defaults
    // would fail all three checks below.
    ASSERT_TRUE((PlayerChoices{true, false, false}).write(file, error)) << error;
    PlayerChoices back = PlayerChoices::read(file);
    EXPECT_TRUE(back.mute);
    EXPECT_FALSE(back.fullScreen);
    EXPECT_FALSE(back.ghost);

    // Carriage returns are accepted, and a bad value leaves its default without spoiling the good
    // line before it. The length 14 is 7 letters, the NUL and "mute=1"; without it the string
    // would end at the NUL. The last row has a valid line, but the file is over the size limit, so
    // nothing in it counts.
    struct Case {
        std::string text;
        bool mute, fullScreen;
    } cases[] = {
        {"mute=1\r\nfullscreen=0\r\n", true, false},
        {"fullscreen=0\nmute=2\nmute=yes\n", false, false},
        {std::string("garbage\0mute=1", 14), false, true},
        {std::string(PlayerChoices::maxFileSize + 1, '\n') + "mute=1\n", false, true},
    };
    for (const Case& c : cases) {
        writeFile(file.string(), c.text);
        PlayerChoices read = PlayerChoices::read(file);
        EXPECT_EQ(read.mute, c.mute) << c.text.size();
        EXPECT_EQ(read.fullScreen, c.fullScreen) << c.text.size();
    }
    // The regular file has to go first, as a directory cannot be created under a name already
    // taken by a file.
    fs::remove(file);
    fs::create_directories(file); // a directory in its place
    EXPECT_TRUE(PlayerChoices::read(file).fullScreen);
    EXPECT_FALSE((PlayerChoices{true, true}).write(file, error)) << "cannot replace a directory";
    // This is the system's own text for EISDIR, with no path added.
    EXPECT_EQ(error, "Is a directory");

    const char* home = std::getenv("HOME");
    // Copied into a string, because the pointer from getenv may no longer hold after the setenv
    // calls below.
    const std::string savedHome = home ? home : "";
    setenv("XDG_CONFIG_HOME", top.c_str(), 1);
    EXPECT_EQ(PlayerChoices::defaultFile(), top / "coilrun" / "game.conf");
    // A relative XDG_CONFIG_HOME is ignored, and the path is built from HOME and .config instead.
    setenv("XDG_CONFIG_HOME", "relative", 1);
    setenv("HOME", "/home/player", 1);
    EXPECT_EQ(PlayerChoices::defaultFile(), fs::path("/home/player/.config/coilrun/game.conf"));
    unsetenv("XDG_CONFIG_HOME");
    if (home)
        setenv("HOME", savedHome.c_str(), 1);
    fs::remove_all(top);
}

// An installed tree (share/coilrun with data/ and Levels/) beside a working
// directory that has only its own ../data.
TEST(DataPaths, WorkingDirectoryFirstThenTheInstalledShareDirectory)
{
    namespace fs = std::filesystem;
    fs::path top = fs::temp_directory_path() / ("coilrun-paths-" + std::to_string(getpid()));
    fs::path share = top / "share" / "coilrun";
    fs::create_directories(share / "data" / "Fonts");
    fs::create_directories(share / "Levels");
    fs::create_directories(share / "res");
    fs::create_directories(top / "work" / "bin");
    fs::create_directories(top / "work" / "data" / "Fonts");
    // hudchars.tga is put in both trees to show which one wins; the other files exist only in the
    // installed one. Only paths are compared, so the contents merely tell the copies apart for a
    // reader.
    writeFile((share / "data/Fonts/hudchars.tga").string(), "installed");
    writeFile((share / "data/Fonts/only-installed.tga").string(), "installed");
    writeFile((share / "Levels/ground.xml").string(), "installed");
    writeFile((share / "res/Item_insert.cur").string(), "installed");
    writeFile((top / "work/data/Fonts/hudchars.tga").string(), "local");
    fs::path previous = fs::current_path();
    // From here "../data" means work/data, which exists, and "../Levels" means work/Levels, which
    // doesn't.
    fs::current_path(top / "work" / "bin");

    struct Case {
        std::string path;
        std::string expected;
    };
    // A name found only in the share directory comes back as a path there without its leading
    // "../", and a trailing slash survives. Absolute and empty names come back as they are.
    const Case cases[] = {
        {"../data/Fonts/hudchars.tga", "../data/Fonts/hudchars.tga"}, // the working directory wins
        {"../data/Fonts/only-installed.tga", (share / "data/Fonts/only-installed.tga").string()},
        {"../Levels/ground.xml", (share / "Levels/ground.xml").string()},
        {"../Levels/", (share / "Levels/").string()},
        {"res/Item_insert.cur", (share / "res/Item_insert.cur").string()},
        {"../data/none-such.png", "../data/none-such.png"}, // missing everywhere: unchanged
        {"/absolute/none-such.png", "/absolute/none-such.png"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(resolveDataPath(c.path, share), c.expected) << c.path;
    EXPECT_EQ(resolveDataPath("../Levels/ground.xml", fs::path()), "../Levels/ground.xml") << "not installed";

    // Leave the tree before deleting it, or the process would be left in a directory that no
    // longer exists.
    fs::current_path(previous);
    fs::remove_all(top);
}

} // namespace

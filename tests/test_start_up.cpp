// What the game starts with: its command line, and where files named relative
// to the working directory are found when the working directory lacks them.
#include "DataPaths.h"
#include "GameLevel.h"
#include "GameOptions.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

TEST(GameOptions, LevelAndMuteFromTheCommandLine)
{
    struct Case {
        std::vector<std::string> args;
        std::string level;
        bool mute;
        std::string error;
    };
    const std::string first = GameLevel::firstLevelPath;
    const Case cases[] = {
        {{}, first, false, ""},
        {{"../Levels/level2_desert.xml"}, "../Levels/level2_desert.xml", false, ""},
        {{"/tmp/my level.xml", "--mute"}, "/tmp/my level.xml", true, ""},
        {{"--mute"}, first, true, ""},
        {{"--", "-odd.xml"}, "-odd.xml", false, ""},
        {{"-"}, "-", false, ""},
        {{"--loud"}, "", false, "unknown option '--loud'"},
        {{"a.xml", "b.xml"}, "", false, "more than one level given ('a.xml', 'b.xml')"},
        {{""}, "", false, "an empty level path"},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const auto& a : c.args)
            shown += "[" + a + "]";
        GameOptions options = parseGameOptions(c.args, first);
        EXPECT_EQ(options.error, c.error) << shown;
        if (c.error.empty()) {
            EXPECT_EQ(options.level, c.level) << shown;
            EXPECT_EQ(options.mute, c.mute) << shown;
        }
    }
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
    writeFile((share / "data/Fonts/hudchars.tga").string(), "installed");
    writeFile((share / "data/Fonts/only-installed.tga").string(), "installed");
    writeFile((share / "Levels/ground.xml").string(), "installed");
    writeFile((share / "res/Item_insert.cur").string(), "installed");
    writeFile((top / "work/data/Fonts/hudchars.tga").string(), "local");
    fs::path previous = fs::current_path();
    fs::current_path(top / "work" / "bin");

    struct Case {
        std::string path;
        std::string expected;
    };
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

    fs::current_path(previous);
    fs::remove_all(top);
}

} // namespace

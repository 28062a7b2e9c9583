// The best-score records: first game, beaten and not beaten, hostile files and
// a directory that cannot be written.
#include "BestScores.h"
#include "ReplayStore.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class BestScoreFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("coilrun-best-" + std::to_string(getpid()) + "-"
                                           + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path dir;
};

TEST_F(BestScoreFiles, FirstGameThenBeatenAndNotBeaten)
{
    fs::path file = dir / "state" / "coilrun" / "best-scores"; // directories made on the first save
    BestScores scores(file);
    EXPECT_EQ(scores.best("ground.xml"), -1);

    struct Step {
        const char* level;
        int score;
        int previous;
        bool newBest;
        bool saved;
        int bestAfter;
    };
    const Step steps[] = {
        {"ground.xml", 0, -1, false, true, 0},     // first game without points: kept, not a "new best"
        {"ground.xml", 50, 0, true, true, 50},     // beaten
        {"ground.xml", 30, 50, false, false, 50},  // not beaten: nothing written
        {"ground.xml", 50, 50, false, false, 50},  // equalled is not beaten
        {"my level.xml", 20, -1, true, true, 20},  // first game with points on another level
        {"ground.xml", 70, 50, true, true, 70},
    };
    for (const Step& s : steps) {
        BestScores::Result r = scores.record(s.level, s.score);
        EXPECT_EQ(r.previous, s.previous) << s.level << " " << s.score;
        EXPECT_EQ(r.newBest, s.newBest) << s.level << " " << s.score;
        EXPECT_EQ(r.saved, s.saved) << s.level << " " << s.score;
        EXPECT_EQ(scores.best(s.level), s.bestAfter) << s.level << " " << s.score;
    }
    EXPECT_EQ(readFile(file.string()), "70 ground.xml\n20 my level.xml\n");
    BestScores again(file);
    EXPECT_EQ(again.best("ground.xml"), 70);
    EXPECT_EQ(again.best("my level.xml"), 20);
    for (const auto& entry : fs::directory_iterator(file.parent_path()))
        EXPECT_EQ(entry.path().filename(), "best-scores") << "a temporary file was left behind";
}

// What another game wrote meanwhile is kept when this one saves.
TEST_F(BestScoreFiles, SavingMergesWithTheFileAsItIsNow)
{
    fs::path file = dir / "best-scores";
    BestScores first(file), second(file);
    first.record("a.xml", 10);
    second.record("b.xml", 20);
    EXPECT_EQ(readFile(file.string()), "10 a.xml\n20 b.xml\n");
}

TEST_F(BestScoreFiles, HostileFilesMeanNoBestYet)
{
    fs::path file = dir / "best-scores";
    struct Case {
        const char* name;
        std::string contents;
        int bestOfA;
    };
    const Case cases[] = {
        {"empty", "", -1},
        {"binary", std::string("\0\xff\x01 a.xml\n", 10), -1},
        {"no name", "12\n12 \n", -1},
        {"negative", "-5 a.xml\n", -1},
        {"too large for an int", "99999999999 a.xml\n", -1},
        {"trailing letters", "12x a.xml\n", -1},
        {"leading blank", " 12 a.xml\n", -1},
        {"no final line feed", "12 a.xml", 12},
        {"carriage return", "12 a.xml\r\n", -1},
        {"good among bad", "zz a.xml\n40 a.xml\n30 a.xml\n", 40},
        {"oversized", std::string(BestScores::maxFileSize + 1, '7') + " a.xml\n", -1},
    };
    for (const Case& c : cases) {
        writeFile(file.string(), c.contents);
        BestScores scores(file);
        EXPECT_EQ(scores.best("a.xml"), c.bestOfA) << c.name;
        BestScores::Result r = scores.record("a.xml", 45);
        EXPECT_TRUE(r.newBest) << c.name;
        EXPECT_TRUE(r.saved) << c.name;
        EXPECT_EQ(BestScores(file).best("a.xml"), 45) << c.name;
    }

    fs::remove(file);
    fs::create_directory(file); // a directory where the file should be
    BestScores scores(file);
    EXPECT_EQ(scores.best("a.xml"), -1);
    BestScores::Result r = scores.record("a.xml", 10);
    EXPECT_TRUE(r.newBest);
    EXPECT_FALSE(r.saved);
    EXPECT_TRUE(fs::is_directory(file));
}

TEST_F(BestScoreFiles, AnUnwritableDirectoryLosesOnlyTheNewRecord)
{
    writeFile((dir / "not-a-directory").string(), "x");
    BestScores nowhere(dir / "not-a-directory" / "coilrun" / "best-scores");
    BestScores::Result r = nowhere.record("a.xml", 10);
    EXPECT_TRUE(r.newBest) << "the game still shows its new best";
    EXPECT_FALSE(r.saved);

    BestScores none{fs::path()};
    EXPECT_FALSE(none.record("a.xml", 10).saved);

    // A name that cannot be a record line is not recorded.
    BestScores scores(dir / "best-scores");
    EXPECT_FALSE(scores.record("two\nlines.xml", 10).saved);
    EXPECT_FALSE(fs::exists(dir / "best-scores"));
}

TEST(BestScoreLocation, DataDirectoryFromTheEnvironment)
{
    const char* savedData = std::getenv("XDG_DATA_HOME");
    const char* savedState = std::getenv("XDG_STATE_HOME");
    const char* savedHome = std::getenv("HOME");
    std::string data = savedData ? savedData : "", state = savedState ? savedState : "",
                home = savedHome ? savedHome : "";

    setenv("HOME", "/home/player", 1);
    unsetenv("XDG_STATE_HOME");
    setenv("XDG_DATA_HOME", "/var/data", 1);
    EXPECT_EQ(BestScores::defaultFile(), fs::path("/var/data/coilrun/best-scores"));
    setenv("XDG_DATA_HOME", "relative/data", 1); // not absolute: ignored
    EXPECT_EQ(BestScores::defaultFile(), fs::path("/home/player/.local/share/coilrun/best-scores"));
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(ReplayStore::defaultDirectory(), fs::path("/home/player/.local/share/coilrun/replays"));
    unsetenv("HOME");
    EXPECT_EQ(BestScores::defaultFile(), fs::path());

    savedData ? setenv("XDG_DATA_HOME", data.c_str(), 1) : unsetenv("XDG_DATA_HOME");
    savedState ? setenv("XDG_STATE_HOME", state.c_str(), 1) : unsetenv("XDG_STATE_HOME");
    savedHome ? setenv("HOME", home.c_str(), 1) : unsetenv("HOME");
}

// Versions before 0.2 kept the records with the editor's disposable state: the
// first look moves them over whole, and never over records already there.
TEST_F(BestScoreFiles, RecordsKeptInTheStateDirectoryMoveOnce)
{
    const fs::path state = dir / "state", data = dir / "data";
    const char* savedData = std::getenv("XDG_DATA_HOME");
    const char* savedState = std::getenv("XDG_STATE_HOME");
    std::string oldData = savedData ? savedData : "", oldState = savedState ? savedState : "";
    setenv("XDG_STATE_HOME", state.c_str(), 1);
    setenv("XDG_DATA_HOME", data.c_str(), 1);

    fs::create_directories(state / "coilrun" / "replays");
    writeFile(state / "coilrun" / "best-scores", "40 ground.xml\n");
    writeFile(state / "coilrun" / "replays" / "best-ground.replay", "coilrun-replay 1\n");
    writeFile(state / "coilrun" / "recovery-marker", "stays\n");

    BestScores scores(BestScores::defaultFile());
    EXPECT_EQ(scores.best("ground.xml"), 40);
    EXPECT_EQ(ReplayStore::defaultDirectory(), data / "coilrun" / "replays");
    EXPECT_EQ(readFile(data / "coilrun" / "replays" / "best-ground.replay"), "coilrun-replay 1\n");
    EXPECT_FALSE(fs::exists(state / "coilrun" / "best-scores"));
    EXPECT_FALSE(fs::exists(state / "coilrun" / "replays"));
    EXPECT_TRUE(fs::exists(state / "coilrun" / "recovery-marker")) << "the editor's state is not a record";

    // An older game run since wrote its own records again: the newer ones stay, the older are left alone.
    writeFile(state / "coilrun" / "best-scores", "10 ground.xml\n");
    EXPECT_EQ(BestScores(BestScores::defaultFile()).best("ground.xml"), 40);
    EXPECT_EQ(readFile(state / "coilrun" / "best-scores"), "10 ground.xml\n");

    savedData ? setenv("XDG_DATA_HOME", oldData.c_str(), 1) : unsetenv("XDG_DATA_HOME");
    savedState ? setenv("XDG_STATE_HOME", oldState.c_str(), 1) : unsetenv("XDG_STATE_HOME");
}

} // namespace

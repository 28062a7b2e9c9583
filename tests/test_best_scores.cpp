// The high-score tables and the best scores older versions read: first game,
// beaten and not beaten, ten rows kept, hostile files and a directory that
// cannot be written.
#include "BestScores.h"
#include "ReplayStore.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Checks how BestScores records, ranks, saves and reads back scores, using two files side by side:
// best-scores with one best per level, and high-scores with the rows of each table. A test records
// games or writes file contents by hand, looks at the returned Result, then often opens a second
// BestScores on the same path to see what really reached the disk. Each test has its own
// directory, named after process and test. The tests of default locations change environment
// variables shared by the whole process and restore them at the end.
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
    // None of the parent directories exists yet, so the first record must create them as well as
    // the file.
    fs::path file = dir / "state" / "coilrun" / "best-scores"; // directories made on the first save
    BestScores scores(file);
    // -1 stands for no score at all, which keeps it apart from a best of 0.
    EXPECT_EQ(scores.best("ground.xml"), -1);

    struct Step {
        const char* level;
        int score;
        int previous;
        bool newBest;
        bool saved;
        int bestAfter;
    };
    // The steps share one BestScores and build on each other, so their order matters: the 70 at
    // the end reports 50 as previous because the 30 and the second 50 left the best alone.
    const Step steps[] = {
        {"ground.xml", 0, -1, false, true, 0},     // first game without points: kept, not a "new best"
        {"ground.xml", 50, 0, true, true, 50},     // beaten
        {"ground.xml", 30, 50, false, true, 50},   // not beaten, a row of the table all the same
        {"ground.xml", 50, 50, false, true, 50},   // equalled is not beaten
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
    // The score comes first on the line, so a level name may contain blanks, as in "my level.xml".
    EXPECT_EQ(readFile(file.string()), "70 ground.xml\n20 my level.xml\n");
    BestScores again(file);
    EXPECT_EQ(again.best("ground.xml"), 70);
    EXPECT_EQ(again.best("my level.xml"), 20);
    for (const auto& entry : fs::directory_iterator(file.parent_path()))
        EXPECT_TRUE(entry.path().filename() == "best-scores" || entry.path().filename() == "high-scores")
            << "a temporary file was left behind: " << entry.path();
}

// Ten rows a table, best first, equal scores in the order they were made; a
// game below the tenth changes nothing; the name typed later renames the row.
TEST_F(BestScoreFiles, TheTableKeepsTheTenBestGames)
{
    fs::path file = dir / "best-scores";
    BestScores scores(file);
    // Scores rise from 10 to 100, so each game goes straight to the top and gets rank 0. The tenth
    // date comes out as 2027-01-00, which is kept as it is: the form is checked, not the calendar.
    for (int i = 1; i <= 10; ++i)
        EXPECT_EQ(scores.record("campaign:main", i * 10, "p" + std::to_string(i), "2027-01-0" + std::to_string(i % 10)).rank,
                  0);
    EXPECT_EQ(scores.record("campaign:main", 5, "low", "2027-01-05").rank, -1) << "below the tenth";
    // The table holds 100, 90, 80, 70, 60, 50 at indices 0 to 5, so an equal 50 goes in at 6 and
    // pushes the 10 out. The name holds a tab and a line feed, the separators of the table file,
    // and the malformed date is stored as empty.
    BestScores::Result tie = scores.record("campaign:main", 50, "tie\tname\n", "not a date");
    EXPECT_EQ(tie.rank, 6) << "after the 50 made before";
    // The rank returned by record is the row's index, and is what rename needs to find the row
    // again.
    EXPECT_TRUE(scores.rename("campaign:main", tie.rank, "Ada"));
    EXPECT_EQ(scores.record("level2_desert.xml players", 7, "", "2027-01-05").rank, 0) << "a table of its own";

    BestScores again(file);
    const std::vector<BestScores::Row>& rows = again.rows("campaign:main");
    // An assertion, because the indexing below relies on the full ten rows.
    ASSERT_EQ(rows.size(), BestScores::tableRows);
    EXPECT_EQ(rows.front().score, 100);
    EXPECT_EQ(rows.front().name, "p10");
    EXPECT_EQ(rows.front().date, "2027-01-00");
    EXPECT_EQ(rows[5].name, "p5");
    EXPECT_EQ(rows[6].name, "Ada");
    EXPECT_EQ(rows[6].date, "");
    EXPECT_EQ(rows.back().score, 20) << "the 10 fell out";
    EXPECT_EQ(again.best("level2_desert.xml players"), 7);
    EXPECT_EQ(readFile(file.string()), "100 campaign:main\n7 level2_desert.xml players\n")
        << "older versions still read the bests";
}

// An older version's best becomes a row; a damaged table keeps its sound rows.
TEST_F(BestScoreFiles, OlderBestsAndDamagedTablesAreRead)
{
    writeFile((dir / "best-scores").string(), "40 ground.xml\n10 sky.xml\n");
    // A row is table, score, date and name, parted by tabs. An empty date is allowed but a
    // malformed one drops the row, as do a negative score, missing fields and an empty table name.
    // Just the 30 and the 50 survive. The blank after \x7f also ends the escape, which would
    // otherwise take in the d; the two control characters are dropped from the name, leaving "cy
    // d".
    writeFile((dir / "high-scores").string(), "coilrun-high-scores 1\n"
                                              "sky.xml\t30\t2027-01-02\tbo\n"
                                              "sky.xml\t-3\t2027-01-02\tneg\n"
                                              "sky.xml\t12\t2027-13\tbad date\n"
                                              "sky.xml\t12\n"
                                              "\t12\t\tno table\n"
                                              "sky.xml\t50\t\tcy\x01\x7f d\n"
                                              "garbage\n");
    BestScores scores(dir / "best-scores");
    EXPECT_EQ(scores.best("ground.xml"), 40);
    // The table file has no row for ground.xml, so its 40 from best-scores becomes a row without a
    // name.
    ASSERT_EQ(scores.rows("ground.xml").size(), 1u);
    EXPECT_EQ(scores.rows("ground.xml").front().name, "");
    ASSERT_EQ(scores.rows("sky.xml").size(), 2u) << "the older 10 is below the table's own best";
    EXPECT_EQ(scores.rows("sky.xml")[0].name, "cy d");
    EXPECT_EQ(scores.rows("sky.xml")[1].score, 30);

    writeFile((dir / "high-scores").string(), "coilrun-high-scores 9\nsky.xml\t30\t\tx\n");
    // With the table skipped, the best falls back to the 10 in best-scores, which nothing has
    // rewritten since.
    EXPECT_EQ(BestScores(dir / "best-scores").best("sky.xml"), 10) << "a table of an unknown version is not read";
}

// What another game wrote meanwhile is kept when this one saves.
TEST_F(BestScoreFiles, SavingMergesWithTheFileAsItIsNow)
{
    fs::path file = dir / "best-scores";
    // Both objects exist before either saves, so the a.xml line can get into the second save only
    // if the file is read again after construction.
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
    // The binary case gives its length of 10 because the leading zero byte would otherwise end the
    // string. In "no name" the first line lacks the blank and the second has nothing after it. In
    // "good among bad" the later 30 does not lower the 40.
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
        // The record made in the case before also wrote high-scores; left there, its 45 would be
        // read as the best of this case.
        fs::remove(dir / "high-scores");
        writeFile(file.string(), c.contents);
        BestScores scores(file);
        EXPECT_EQ(scores.best("a.xml"), c.bestOfA) << c.name;
        // 45 lies above the highest best in the cases, 40, so it has to be a new best each time,
        // and the save has to replace the damaged contents.
        BestScores::Result r = scores.record("a.xml", 45);
        EXPECT_TRUE(r.newBest) << c.name;
        EXPECT_TRUE(r.saved) << c.name;
        EXPECT_EQ(BestScores(file).best("a.xml"), 45) << c.name;
    }

    // The last case left a regular file under this name, which must go before a directory can take
    // its place.
    fs::remove(file);
    fs::remove(dir / "high-scores");
    fs::create_directory(file); // a directory where the file should be
    BestScores scores(file);
    EXPECT_EQ(scores.best("a.xml"), -1);
    BestScores::Result r = scores.record("a.xml", 10);
    // The new best is judged by the scores in memory, so it holds even though the save fails.
    EXPECT_TRUE(r.newBest);
    EXPECT_FALSE(r.saved);
    EXPECT_TRUE(fs::is_directory(file));
}

TEST_F(BestScoreFiles, AnUnwritableDirectoryLosesOnlyTheNewRecord)
{
    // A regular file in the middle of the path stops the directories from being made even for
    // root, whom permission bits would not stop.
    writeFile((dir / "not-a-directory").string(), "x");
    BestScores nowhere(dir / "not-a-directory" / "coilrun" / "best-scores");
    BestScores::Result r = nowhere.record("a.xml", 10);
    EXPECT_TRUE(r.newBest) << "the game still shows its new best";
    EXPECT_FALSE(r.saved);

    // Braces are needed: with parentheses this would declare a function. An empty path is also
    // what defaultFile gives when no home is known.
    BestScores none{fs::path()};
    EXPECT_FALSE(none.record("a.xml", 10).saved);

    // A name that cannot be a record line is not recorded.
    BestScores scores(dir / "best-scores");
    // Records are stored one to a line, so a line feed in the name would split this one in two. It
    // is refused before a file is made.
    EXPECT_FALSE(scores.record("two\nlines.xml", 10).saved);
    EXPECT_FALSE(fs::exists(dir / "best-scores"));
}

TEST(BestScoreLocation, DataDirectoryFromTheEnvironment)
{
    // The values are copied because setenv and unsetenv may invalidate what getenv returned.
    // Afterwards the pointers serve only to tell an unset variable from an empty one.
    const char* savedData = std::getenv("XDG_DATA_HOME");
    const char* savedState = std::getenv("XDG_STATE_HOME");
    const char* savedHome = std::getenv("HOME");
    std::string data = savedData ? savedData : "", state = savedState ? savedState : "",
                home = savedHome ? savedHome : "";

    setenv("HOME", "/home/player", 1);
    unsetenv("XDG_STATE_HOME");
    setenv("XDG_DATA_HOME", "/var/data", 1);
    // These checks are expectations, not assertions, so that a failure still reaches the lines
    // that restore the environment.
    EXPECT_EQ(BestScores::defaultFile(), fs::path("/var/data/coilrun/best-scores"));
    setenv("XDG_DATA_HOME", "relative/data", 1); // not absolute: ignored
    EXPECT_EQ(BestScores::defaultFile(), fs::path("/home/player/.local/share/coilrun/best-scores"));
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(ReplayStore::defaultDirectory(), fs::path("/home/player/.local/share/coilrun/replays"));
    // With neither an absolute XDG_DATA_HOME nor HOME there is nowhere to put the file, and the
    // path is empty.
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
    // Both variables point into the test's directory, so the player's real records are neither
    // read nor moved.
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
    // The records must be gone from the old place: they are moved, not copied, and the replays go
    // along as a directory.
    EXPECT_FALSE(fs::exists(state / "coilrun" / "best-scores"));
    EXPECT_FALSE(fs::exists(state / "coilrun" / "replays"));
    EXPECT_TRUE(fs::exists(state / "coilrun" / "recovery-marker")) << "the editor's state is not a record";

    // An older game run since wrote its own records again: the newer ones stay, the older are left alone.
    writeFile(state / "coilrun" / "best-scores", "10 ground.xml\n");
    // The data directory already has records, so the 10 is neither merged nor moved, and its file
    // stays as written.
    EXPECT_EQ(BestScores(BestScores::defaultFile()).best("ground.xml"), 40);
    EXPECT_EQ(readFile(state / "coilrun" / "best-scores"), "10 ground.xml\n");

    // TearDown deletes the directories these variables name, so later tests must not inherit them.
    savedData ? setenv("XDG_DATA_HOME", oldData.c_str(), 1) : unsetenv("XDG_DATA_HOME");
    savedState ? setenv("XDG_STATE_HOME", oldState.c_str(), 1) : unsetenv("XDG_STATE_HOME");
}

} // namespace

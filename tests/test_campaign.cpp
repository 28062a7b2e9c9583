// Campaigns: the file, the goals in the level file, and a campaign played
// through two levels headless with its progress kept and its table written.
#include "BestScores.h"
#include "Campaign.h"
#include "GameLevel.h"
#include "GameSettingsNode.h"
#include "Hud.h"
#include "Item.h"
#include "ItemKinds.h"
#include "LevelLoader.h"
#include "Snake.h"
#include "TestFiles.h"
#include "XmlDocument.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The goal goes in as raw attribute text of GameSettingsNode, so an empty string gives a level
// with no goal of its own. With a single normal item on the floor, eatOne has no choice of target.
std::string level(const std::string& goal)
{
    return "<CSGGroup>\n<GameSettingsNode NormalItemsNumber=\"1\" SnakeTurningAngle=\"90\" SnakeInitialLength=\"8\" "
           "SnakeInitialVelocity=\"2\" " +
           goal + " />\n<TexturesNode NumTextures=\"0\" />\n<LevelGroupNode>\n"
                  "<LevelFloor Width=\"30\" Heigth=\"30\" />\n</LevelGroupNode>\n</CSGGroup>\n";
}

// Each test works in a folder named after the process id and the test, so tests running side by
// side do not write into each other's campaign, progress or score files.
class CampaignFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("coilrun-campaign-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids come round again, so a folder left by a run that broke off is cleared before
        // the new one is filled.
        fs::remove_all(dir);
        fs::create_directories(dir / "levels");
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

// Eats the level's normal item: it is put right in front of the head.
void eatOne(GameLevel& game)
{
    for (Item* item : game.items())
        if (item->ItemTypeID == ITEM_NORMAL) {
            // Circle 2 is the tip of the head. The 20 ms frame below moves the snake by 0.04 units
            // at velocity 2, much less than the item's radius, so the contact is still there when
            // it is tested. An eaten item is placed anew, which is why a second call finds one
            // again.
            item->x = game.snake()->headCircles[2].centre.x;
            item->z = game.snake()->headCircles[2].centre.z;
            break;
        }
    game.runFrame(20);
}

TEST_F(CampaignFiles, PlayedThroughTwoLevelsWithItsProgressKept)
{
    // The two levels take their goals from different places. The file one.xml asks for 2 items and
    // wins over items=5 on its campaign line, as the 1/2 shown below proves; two.xml sets nothing,
    // so score=10 from the campaign file counts. The comment, the blank line and the spaces around
    // the second entry must not disturb the reading.
    writeFile((dir / "levels" / "one.xml").string(), level("GoalItems=\"2\""));
    writeFile((dir / "levels" / "two.xml").string(), level(""));
    writeFile((dir / "trail.campaign").string(),
              "# two short levels\ntitle The Trail\n\nlevels/one.xml items=5\n  levels/two.xml score=10 \n");
    Campaign campaign;
    std::string error;
    ASSERT_TRUE(Campaign::read((dir / "trail.campaign").string(), campaign, error)) << error;
    EXPECT_EQ(campaign.title, "The Trail");
    // The table is named after the campaign file, trail.campaign, and not after its title.
    EXPECT_EQ(campaign.table(), "campaign:trail");
    ASSERT_EQ(campaign.levels.size(), 2u);

    BestScores scores(dir / "best-scores");
    CampaignProgress progress(dir / "campaign-progress");
    {
        // The block ends the first game and its run, so the second block can know the level, score
        // and lives reached through progress alone.
        GameLevel game(false);
        game.warnings = nullptr;
        game.bestScores = &scores;
        CampaignRun run(game, progress);
        bool done = false;
        game.levelDone = [&] { done = true; };
        ASSERT_TRUE(run.start(campaign, error)) << error;
        EXPECT_EQ(game.levelName, "one.xml");
        game.input(GameInput::Start);
        eatOne(game);
        EXPECT_FALSE(game.paused) << "one item of two";
        const std::vector<HudText> shown = hudTexts(game, 800);
        EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](const HudText& t) { return t.text == "GOAL: 1/2 ITEMS"; }));
        eatOne(game);
        EXPECT_TRUE(game.paused);
        EXPECT_EQ(game.message, GameLevel::messageLevelDone);
        // A value other than the 5 lives of a new game, so that the checks after advance can tell
        // lives carried over from lives reset.
        game.players.front().lives = 3;
        // Reaching the goal pauses the game; it takes Space and one more frame until levelDone is
        // called. The test then calls advance itself, after the callback has returned.
        game.input(GameInput::Start);
        game.runFrame(20);
        ASSERT_TRUE(done);
        EXPECT_FALSE(game.started);
        ASSERT_TRUE(run.advance(error)) << error;
        EXPECT_EQ(game.levelName, "two.xml");
        EXPECT_TRUE(game.started);
        EXPECT_EQ(game.players.front().score, 20) << "carried over";
        EXPECT_EQ(game.players.front().lives, 3);
        // Levels count from 0, so 1 stands for two.xml.
        EXPECT_EQ(progress.reached("trail").level, 1);
    }
    {
        // Another start continues where the last one got to.
        GameLevel game(false);
        game.warnings = nullptr;
        game.bestScores = &scores;
        CampaignRun run(game, progress);
        ASSERT_TRUE(run.start(campaign, error)) << error;
        EXPECT_EQ(game.levelName, "two.xml");
        EXPECT_EQ(game.players.front().score, 20);
        EXPECT_EQ(game.players.front().lives, 3);
        game.input(GameInput::Start);
        eatOne(game);
        // The goal of 10 points is measured from the score the level began with: 20 came from the
        // first level, and one item brings 30. Were the total compared, the goal would be met
        // before anything is eaten.
        EXPECT_EQ(game.message, GameLevel::messageLevelDone) << "10 points on this level, whatever came before";
        ASSERT_TRUE(run.advance(error)) << error;
        EXPECT_TRUE(run.finished());
        EXPECT_FALSE(game.goalsCount);
        EXPECT_EQ(run.tableRank(), 0);
        // A second BestScores on the same path shows that the 30 points reached the file and not
        // just the object in memory.
        EXPECT_EQ(BestScores(dir / "best-scores").best("campaign:trail"), 30);
        EXPECT_EQ(progress.reached("trail").level, 0) << "played through: the next one starts anew";
    }
}

TEST_F(CampaignFiles, BadCampaignFilesAndProgressAreRefusedOrIgnored)
{
    struct Case {
        const char* name;
        std::string text;
        const char* error;
    };
    const Case cases[] = {
        {"empty", "", "no level files listed"},
        {"comments only", "# nothing\ntitle Nothing\n", "no level files listed"},
        {"a tab", "a.xml\tb.xml\n", "line 1: a control character"},
        {"a long line", "ok.xml\n" + std::string(2000, 'x') + "\n", "line 2: too long"},
        {"a bad goal", "ok.xml items=-1\n", "line 1: a goal of 0 to 100000: items=-1"},
    };
    // Every case writes over the same file, and the expected text is compared whole, so the line
    // number in it is checked as well. In the long line case the first line is valid, which proves
    // that lines are counted.
    for (const Case& c : cases) {
        writeFile((dir / "bad.campaign").string(), c.text);
        Campaign campaign;
        std::string error;
        EXPECT_FALSE(Campaign::read((dir / "bad.campaign").string(), campaign, error)) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
    }
    Campaign campaign;
    std::string error;
    EXPECT_FALSE(Campaign::read(dir.string(), campaign, error)) << "a folder";

    // The fields are campaign name, level, score and lives, parted by tabs. Both trail lines are
    // unusable, one for level 999 and one for a level that is no number, so trail counts as not
    // begun, while the line for other is still read.
    writeFile((dir / "campaign-progress").string(), "trail\t999\t0\t5\ntrail\tx\t1\t1\nother\t2\t40\t1\ngarbage\n");
    CampaignProgress progress(dir / "campaign-progress");
    EXPECT_EQ(progress.reached("trail").level, 0);
    EXPECT_EQ(progress.reached("other").level, 2);
    EXPECT_EQ(progress.reached("other").score, 40);
    ASSERT_TRUE(progress.keep("trail", {1, 10, 4}, error)) << error;
    EXPECT_EQ(progress.reached("other").level, 2) << "other campaigns' lines stay";
    EXPECT_EQ(progress.reached("trail").lives, 4);
}

// The goal is written only when set, and read back; a level without one keeps its bytes.
TEST(LevelGoal, WrittenOnlyWhenSet)
{
    GameSettingsNode plain;
    // Searching for the bare word Goal covers both attributes at once.
    EXPECT_EQ(captureWrite([&](std::FILE* f) { plain.Write(f); }).find("Goal"), std::string::npos);
    TempFile file(level("GoalItems=\"12\" GoalScore=\"300\""));
    LevelLoader loader;
    XmlDocument document;
    ASSERT_TRUE(loader.Load(file.path(), document));
    ASSERT_TRUE(loader.gameSettings);
    EXPECT_EQ(loader.gameSettings->GoalItems, 12);
    EXPECT_EQ(loader.gameSettings->GoalScore, 300);
    const std::string written = captureWrite([&](std::FILE* f) { loader.gameSettings->Write(f); });
    // The writer puts spaces around the equals sign, unlike the text read in, so the two forms
    // differ although the values agree.
    EXPECT_NE(written.find("GoalItems = \"12\" GoalScore = \"300\""), std::string::npos) << written;
}

// The shipped campaign: twelve levels that load, each with a goal, each with
// a free run ahead of the start (three seconds straight on cost no life).
TEST(ShippedCampaign, EveryLevelLoadsWithAGoalAndASafeStart)
{
    // The path is relative, so the test has to run from a folder directly below the source root.
    Campaign campaign;
    std::string error;
    ASSERT_TRUE(Campaign::read("../data/Campaigns/main.campaign", campaign, error)) << error;
    ASSERT_GE(campaign.levels.size(), 12u);
    // The empty path names no progress file, so no earlier run can decide which level a start
    // begins with.
    CampaignProgress nowhere{fs::path()};
    for (std::size_t i = 0; i < campaign.levels.size(); ++i) {
        SCOPED_TRACE(campaign.levels[i]);
        GameLevel game(false);
        game.warnings = nullptr;
        game.skippedText = nullptr;
        CampaignRun run(game, nowhere);
        // Each level in turn, as the campaign would reach it.
        Campaign from = campaign;
        // Levels and goals are parallel lists. Both lose their first i entries, or a level would
        // be played with the goal of another; level i then stands first, where start begins.
        from.levels.erase(from.levels.begin(), from.levels.begin() + std::ptrdiff_t(i));
        from.goals.erase(from.goals.begin(), from.goals.begin() + std::ptrdiff_t(i));
        ASSERT_TRUE(run.start(from, error)) << error;
        EXPECT_TRUE(game.loader->gameSettings->hasGoal());
        game.input(GameInput::Start);
        // 150 frames of 20 ms make the three seconds, with no turn given.
        for (int frame = 0; frame < 150; ++frame)
            game.runFrame(20);
        EXPECT_EQ(game.players.front().lives, 5);
    }
}

} // namespace

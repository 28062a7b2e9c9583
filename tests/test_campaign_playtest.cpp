#include "Campaign.h"
#include "CampaignPlaytest.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

// Every level of the shipped campaign can be won: a computer snake at normal
// skill reaches its goal within five lives for at least one of the fixed seeds,
// and no level leaves it without a goal to play for.
TEST(CampaignPlaytest, EveryShippedLevelsGoalIsReachedByANormalComputerSnake)
{
    const std::string path = std::string(COILRUN_SOURCE_DIR) + "/data/Campaigns/main.campaign";
    Campaign campaign;
    std::string error;
    ASSERT_TRUE(Campaign::read(path, campaign, error)) << error;
    ASSERT_GE(campaign.levels.size(), 12u);
    for (std::size_t i = 0; i < campaign.levels.size(); ++i) {
        const auto trial = CampaignPlaytest::tryLevel(campaign, i, ComputerSkill::Normal,
                                                      CampaignPlaytest::defaultSeeds(), 180);
        SCOPED_TRACE(trial.level);
        ASSERT_EQ(trial.error, "");
        EXPECT_TRUE(trial.goalItems > 0 || trial.goalScore > 0);
        EXPECT_GE(trial.goalsReached, 1);
        EXPECT_EQ(trial.games, int(CampaignPlaytest::defaultSeeds().size()));
    }
}

// A level whose goal lies beyond what five lives can give is found out, and
// a level that cannot be loaded says why instead of counting as played.
TEST(CampaignPlaytest, UnreachableGoalsAndMissingLevelsAreReported)
{
    const auto dir = std::filesystem::temp_directory_path() / ("coilrun-playtest-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    writeFile((dir / "hard.campaign").string(), std::string("") + COILRUN_SOURCE_DIR +
                                                   "/Levels/ground.xml items=100000\nmissing.xml items=1\n");
    Campaign campaign;
    std::string error;
    ASSERT_TRUE(Campaign::read((dir / "hard.campaign").string(), campaign, error)) << error;
    const auto hard = CampaignPlaytest::tryLevel(campaign, 0, ComputerSkill::Normal, {1, 7}, 60);
    EXPECT_EQ(hard.error, "");
    EXPECT_EQ(hard.goalsReached, 0);
    EXPECT_GT(hard.itemsPerMinute, 0);
    EXPECT_GT(hard.firstLossSeconds, 0);
    const auto missing = CampaignPlaytest::tryLevel(campaign, 1, ComputerSkill::Normal, {1}, 60);
    EXPECT_NE(missing.error, "");
    EXPECT_EQ(missing.games, 0);
    std::filesystem::remove_all(dir);
}

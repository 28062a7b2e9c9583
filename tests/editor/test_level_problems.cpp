// The level check run on the document, as the problems list shows it.
#include "CLevelMapDoc.h"
#include "GameSettingsNode.h"
#include "Item.h"
#include "LevelFloor.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

std::string Listing(const LevelCheckReport& report)
{
    std::string text;
    for (const LevelProblem& problem : report.problems)
        text += (problem.error ? "error: " : "warning: ") + problem.message + "\n";
    return text;
}

const LevelProblem* Find(const LevelCheckReport& report, const std::string& start)
{
    for (const LevelProblem& problem : report.problems)
        if (problem.message.rfind(start, 0) == 0)
            return &problem;
    return nullptr;
}

TEST(LevelProblems, ANewLevelHasNone)
{
    CLevelMapDoc doc;
    doc.NewLevel();
    LevelCheckReport report = doc.Check();
    EXPECT_TRUE(report.problems.empty()) << Listing(report);
}

TEST(LevelProblems, EditsShowUpNamingTheirNodesAndUndoTakesThemAway)
{
    CLevelMapDoc doc;
    doc.NewLevel();
    Item* item = doc.InsertItem(50, 0);
    doc.SetSnakeInitialVelocity(9);
    std::string error;
    ASSERT_TRUE(doc.AssignTexture(doc.loader()->levelFloor, "../data/Textures/nowhere.png", error)) << error;
    doc.SetTexturePlacement(doc.loader()->levelFloor, TexturePlacement::ScaleX,
                            std::numeric_limits<float>::infinity());

    LevelCheckReport report = doc.Check();
    EXPECT_EQ(report.errors, 1) << Listing(report);
    // A new item's times lie inside the form's ranges: no warning of its own.
    EXPECT_EQ(report.warnings, 3) << Listing(report);
    const LevelProblem* outside = Find(report, "Item at (50, 0) outside the floor");
    ASSERT_TRUE(outside) << Listing(report);
    EXPECT_EQ(outside->node, item);
    EXPECT_FALSE(outside->error);
    const LevelProblem* speed = Find(report, "SnakeInitialVelocity 9 outside 2 to 5");
    ASSERT_TRUE(speed) << Listing(report);
    EXPECT_EQ(speed->node, doc.loader()->gameSettings) << "the settings node of the tree, not a copy";
    const LevelProblem* missing = Find(report, "texture 1 '../data/Textures/nowhere.png' does not exist");
    ASSERT_TRUE(missing) << Listing(report);
    EXPECT_TRUE(missing->error);
    const LevelProblem* scale = Find(report, "LevelFloor TexScaleX inf is not a finite number");
    ASSERT_TRUE(scale) << Listing(report);
    EXPECT_EQ(scale->node, doc.loader()->levelFloor);

    for (int step = 0; step < 4; ++step)
        doc.Undo();
    report = doc.Check();
    EXPECT_TRUE(report.problems.empty()) << Listing(report);
}

TEST(LevelProblems, TheStartMarkerIsCheckedWhereItStandsNotWhereTheFileHadIt)
{
    CLevelMapDoc doc;
    doc.NewLevel();
    doc.loader()->gameSettings->SnakeInitialPosX = std::numeric_limits<float>::quiet_NaN();
    LevelCheckReport report = doc.Check();
    EXPECT_TRUE(report.problems.empty()) << Listing(report);
}

} // namespace

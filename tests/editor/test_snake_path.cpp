// The snake's path as the plan view shows it: the run the level check
// foresees, where the body is grown, and the turns at the level's angle.
#include "CLevelMapDoc.h"
#include "GameSettingsNode.h"
#include "LevelLoader.h"
#include "SnakePath.h"
#include "SnakeStartMarker.h"
#include "Wall.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

std::optional<SnakePath> Trace(CLevelMapDoc& doc)
{
    const SnakeStartMarker& start = *doc.startMarker();
    return TraceSnakePath(start.x, start.z, start.angle, *doc.loader()->gameSettings, *doc.loader()->levelGroup,
                          doc.loader()->levelFloor);
}

void MakeWall(CLevelMapDoc& doc, float x, float z, float width, float depth)
{
    Wall* wall = doc.BeginWall(x, z);
    doc.SetWallGeometry(wall, x, z, width, depth);
    doc.EndWall(wall);
}

TEST(SnakePath, TheRunStopsAtTheWallTheCheckNames)
{
    CLevelMapDoc doc;
    doc.NewLevel();
    doc.startMarker()->x = 0;
    doc.startMarker()->z = 0;
    doc.startMarker()->angle = 0;
    // Heading 0 faces -z: the first wall is ahead, the second beside the run.
    MakeWall(doc, 0, -5.5f, 2, 1);
    MakeWall(doc, 3, -2, 1, 1);

    const std::optional<SnakePath> path = Trace(doc);
    ASSERT_TRUE(path);
    ASSERT_TRUE(path->wall);
    EXPECT_EQ(path->wall->z, -5.5f);
    const LevelCheckReport report = doc.Check();
    bool named = false;
    for (const LevelProblem& problem : report.problems)
        if (problem.message.rfind("Snake runs into", 0) == 0) {
            named = true;
            EXPECT_EQ(problem.node, path->wall);
            char seconds[16];
            std::snprintf(seconds, sizeof seconds, " %.1f s ", double(path->seconds));
            EXPECT_NE(problem.message.find(seconds), std::string::npos) << problem.message;
        }
    EXPECT_TRUE(named);
    // The head stops short of the wall's near side (z = -5) by its length, 2.
    ASSERT_EQ(path->run.size(), 1u);
    EXPECT_NEAR(path->run[0].back().z, -3, 0.06);
    EXPECT_NEAR(path->end.z, -5, 0.06);
}

TEST(SnakePath, FullLengthAndTurnsFollowTheSettings)
{
    CLevelMapDoc doc;
    doc.NewLevel();
    doc.startMarker()->x = 2;
    doc.startMarker()->z = 1;
    doc.startMarker()->angle = 90;
    GameSettingsNode& settings = *doc.loader()->gameSettings;
    settings.SnakeInitialLength = 8;
    settings.SnakeTurningAngle = 90;
    settings.SnakeInitialVelocity = 5;

    std::optional<SnakePath> path = Trace(doc);
    ASSERT_TRUE(path);
    EXPECT_FALSE(path->wall);
    // Heading 90 faces -x; the body is full once the head is 8 - 3.5 along.
    ASSERT_TRUE(path->fullLength);
    const WorldXZ mid{(path->fullLength->front().x + path->fullLength->back().x) / 2,
                      (path->fullLength->front().z + path->fullLength->back().z) / 2};
    EXPECT_NEAR(mid.x, 2 - 4.5, 1e-4);
    EXPECT_NEAR(mid.z, 1, 1e-4);
    // A quarter turn of radius 0.5 to the left (towards +z) ends half a unit
    // ahead and half a unit aside.
    EXPECT_NEAR(path->leftTurn.back().x, 1.5, 1e-4);
    EXPECT_NEAR(path->leftTurn.back().z, 1.5, 1e-4);
    EXPECT_NEAR(path->rightTurn.back().z, 0.5, 1e-4);

    // A run too short for the body to grow shows no stroke.
    settings.SnakeInitialVelocity = 2;
    settings.SnakeInitialLength = 20;
    path = Trace(doc);
    ASSERT_TRUE(path);
    EXPECT_FALSE(path->fullLength);

    doc.startMarker()->x = std::nanf("");
    EXPECT_FALSE(Trace(doc));
}

} // namespace

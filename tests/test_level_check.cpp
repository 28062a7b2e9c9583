// The level check's rules about play: objects in each other's way, walls off
// the floor, and a start that puts the snake on something or runs it into a
// wall. Each rule with a case just past its limit that must stay quiet.
#include "GameLevel.h"
#include "LevelCheck.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

struct Start {
    float x = 8, z = 6, heading = 0, velocity = 2;
};

std::string Wall(float x, float z, float width, float depth, float angle = 0)
{
    return "<Wall CenterX=\"" + std::to_string(x) + "\" CenterZ=\"" + std::to_string(z) + "\" Width=\"" +
           std::to_string(width) + "\" Depth=\"" + std::to_string(depth) + "\" OrientationAngle=\"" +
           std::to_string(angle) + "\" TextureID=\"0\"/>\n";
}

std::string Item(float x, float z)
{
    return "<Item PosX=\"" + std::to_string(x) + "\" PosZ=\"" + std::to_string(z) +
           "\" ItemTypeID=\"17\" RespawnTime=\"20\" TTLBeforePicked=\"5\" Amount=\"1\"/>\n";
}

// A 20 x 16 floor (x from -10 to 10, z from -8 to 8) with the objects given.
std::string Level(const Start& start, const std::string& objects)
{
    return "<CSGGroup>\n"
           "<GameSettingsNode NormalItemsNumber=\"3\" SnakeInitialPosX=\"" + std::to_string(start.x) +
           "\" SnakeInitialPosZ=\"" + std::to_string(start.z) + "\" SnakeInitialOrientationAngle=\"" +
           std::to_string(start.heading) + "\" SnakeTurningAngle=\"90\" SnakeInitialLength=\"8\" "
           "SnakeInitialVelocity=\"" + std::to_string(start.velocity) + "\"/>\n"
           "<TexturesNode NumTextures=\"0\"/>\n"
           "<LevelGroupNode>\n"
           "<LevelFloor Width=\"20\" Heigth=\"16\" TextureID=\"0\"/>\n" +
           objects + "</LevelGroupNode>\n</CSGGroup>\n";
}

std::string Listing(const LevelCheckReport& report)
{
    std::string text;
    for (const LevelProblem& p : report.problems)
        text += std::to_string(p.line) + ": " + p.message + "\n";
    return text;
}

TEST(LevelCheckPlay, EachRuleFiresAtItsLimitAndNotJustPast)
{
    constexpr int settingsLine = 2, firstObjectLine = 6;
    struct Case {
        const char* what;
        Start start;
        std::string objects;
        // The one problem expected (its start), or empty for none.
        std::string expected;
        int line = 0;
    };
    const Start origin{0, 0, 0, 2};
    const Case cases[] = {
        // The wall covers x -1..1, z -5.5..-4.5; an item's radius is 0.5, and touching counts as in the game.
        {"item reaching into a wall", {}, Wall(0, -5, 2, 1) + Item(0, -4.05f),
         "Item at (0, -4.05) overlaps the wall at (0, -5)", firstObjectLine + 1},
        {"item just clear of a wall", {}, Wall(0, -5, 2, 1) + Item(0, -3.95f), ""},
        {"turned wall reaching an item", {}, Wall(0, -5, 2, 1, 90) + Item(0, -3.55f),
         "Item at (0, -3.55) overlaps the wall at (0, -5)", firstObjectLine + 1},
        // Floor edges at x = +-10 and z = +-8.
        {"wall beyond the right edge", {}, Wall(11.5f, 0, 2, 1), "Wall at (11.5, 0) wholly off the floor",
         firstObjectLine},
        {"wall touching the edge from outside", {}, Wall(11, 0, 2, 1), "Wall at (11, 0) wholly off the floor",
         firstObjectLine},
        {"wall reaching just over the edge", {}, Wall(10.9f, 0, 2, 1), ""},
        // Its box overlaps the floor's corner; the wall itself, turned across the diagonal, does not.
        {"turned wall beyond a corner", {}, Wall(10.3f, 8.3f, 4, 0.5f, 45),
         "Wall at (10.3, 8.3) wholly off the floor", firstObjectLine},
        {"turned wall over a corner", {}, Wall(10.1f, 8.1f, 4, 0.5f, 45), ""},
        // From the origin facing -Z the snake covers z 1.5 (tail) to -2 (tip), 0.5 wide each side.
        {"wall on the tail", origin, Wall(0, 2.2f, 2, 0.5f), "Snake start overlaps the wall at (0, 2.2)",
         settingsLine},
        {"wall behind the tail", origin, Wall(0, 2.3f, 2, 0.5f), ""},
        {"wall along the side", origin, Wall(0.7f, 0, 0.5f, 2), "Snake start overlaps the wall at (0.7, 0)",
         settingsLine},
        {"wall just beside", origin, Wall(0.8f, 0, 0.5f, 2), ""},
        // Its near and far sides both clear of the body's ends, the wall lies across it.
        {"wall across the tail", origin, Wall(0, 0.5f, 4, 1), "Snake start overlaps the wall at (0, 0.5)",
         settingsLine},
        {"turned wall across the head", origin, Wall(0, -1, 6, 0.5f, 30),
         "Snake start overlaps the wall at (0, -1)", settingsLine},
        {"item on the tail", origin, Item(0, 2.4f), "Snake start overlaps the item at (0, 2.4)", settingsLine},
        {"item behind the tail", origin, Item(0, 2.6f), ""},
        // In two seconds at speed 2 the head's base runs to z = -4 and its tip to z = -6.
        {"wall ahead", origin, Wall(0, -5.5f, 2, 1), "Snake runs into the wall at (0, -5.5) 1.5 s after the start",
         settingsLine},
        {"wall met just before two seconds", origin, Wall(0, -6.45f, 2, 1),
         "Snake runs into the wall at (0, -6.45) 2.0 s after", settingsLine},
        {"wall met just after two seconds", origin, Wall(0, -6.55f, 2, 1), ""},
        // Facing -X at speed 5: the tip's circle reaches x = -9 once the head has run 7.
        {"wall ahead at full speed", {0, 0, 90, 5}, Wall(-9.5f, 0, 1, 2),
         "Snake runs into the wall at (-9.5, 0) 1.4 s", settingsLine},
        // Out over the far edge and in again at z = 8.
        {"wall met after the edge wraps", {0, -6, 0, 2}, Wall(0, 6.5f, 2, 1),
         "Snake runs into the wall at (0, 6.5)", settingsLine},
        {"wall beside the path", {0, 0, 90, 2}, Wall(-3, 1.3f, 2, 1), ""},
    };
    for (const Case& c : cases) {
        TempFile file(Level(c.start, c.objects));
        LevelCheckReport report = CheckLevelFile(file.path());
        if (c.expected.empty()) {
            EXPECT_TRUE(report.problems.empty()) << c.what << "\n" << Listing(report);
            continue;
        }
        ASSERT_EQ(report.problems.size(), 1u) << c.what << "\n" << Listing(report);
        const LevelProblem& problem = report.problems[0];
        EXPECT_EQ(problem.message.rfind(c.expected, 0), 0u) << c.what << "\n" << Listing(report);
        EXPECT_EQ(problem.line, c.line) << c.what;
        EXPECT_FALSE(problem.error) << c.what;
        EXPECT_EQ(report.warnings, 1) << c.what;
    }
}

// The check foresees the run into a wall from the snake's shape and the
// floor's wrap as the game has them: the game played headless loses its first
// life when the check says, straight ahead, at full speed and over an edge.
TEST(LevelCheckPlay, TheGameLosesItsFirstLifeWhenTheCheckForesees)
{
    struct Case {
        const char* what;
        Start start;
        std::string wall;
    } cases[] = {
        {"wall ahead", {0, 0, 0, 2}, Wall(0, -5.5f, 2, 1)},
        {"wall at full speed", {0, 0, 90, 5}, Wall(-9.5f, 0, 1, 2)},
        {"wall after the edge wraps", {0, -6, 0, 2}, Wall(0, 6.5f, 2, 1)},
        {"turned wall after a side edge", {7, 0, 270, 3}, Wall(-8.5f, 0.3f, 1, 3, 30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFile file(Level(c.start, c.wall));
        LevelCheckReport report = CheckLevelFile(file.path());
        ASSERT_EQ(report.problems.size(), 1u) << Listing(report);
        float foreseen = -1;
        ASSERT_EQ(std::sscanf(report.problems[0].message.c_str(), "Snake runs into the wall at (%*[^)]) %f s", &foreseen),
                  1)
            << report.problems[0].message;

        GameLevel game(false);
        game.warnings = nullptr;
        game.skippedText = nullptr;
        ASSERT_TRUE(game.loadLevel(file.path()));
        game.newGame();
        game.input(GameInput::Start);
        const int startMs = game.clockMs;
        for (int frame = 0; frame < 1000 && game.players.front().lives == 5; ++frame)
            game.runFrame(10);
        ASSERT_EQ(game.players.front().lives, 4) << "no life lost";
        // The check says the time to a tenth; the game steps in hundredths.
        EXPECT_NEAR(float(game.clockMs - startMs) * 0.001f, foreseen, 0.06f) << report.problems[0].message;
    }
}

// The report holds every problem; a listing for people folds the repeats.
TEST(LevelCheckPlay, EveryProblemIsKeptAndListingsFoldRepeats)
{
    std::string objects;
    for (int k = 0; k < 8; ++k)
        objects += Wall(-8 + 2 * k, -5, 1, 1) + Item(-8 + 2 * k, -5);
    TempFile file(Level({}, objects));
    LevelCheckReport report = CheckLevelFile(file.path());
    ASSERT_EQ(report.problems.size(), 8u) << Listing(report);
    EXPECT_EQ(report.warnings, 8);

    std::vector<LevelProblem> folded = FoldRepeats(report.problems);
    ASSERT_EQ(folded.size(), 6u);
    EXPECT_EQ(folded[4].message, report.problems[4].message);
    EXPECT_EQ(folded[5].message, "and 3 more items on walls");
    EXPECT_EQ(folded[5].line, 0);
}

} // namespace

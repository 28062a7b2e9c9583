// The camera's eye and the heads-up display's content and layout, without a window.
#include "Camera.h"
#include "GameLevel.h"
#include "Hud.h"
#include "Snake.h"
#include "TextPanel.h"

#include <gtest/gtest.h>

namespace {

TEST(Camera, EyeSitsAboveTheFarSideAtTheLargerFloorSize)
{
    EXPECT_EQ(cameraEye(20, 16).y, 20);
    EXPECT_EQ(cameraEye(20, 16).z, 20);
    EXPECT_EQ(cameraEye(12, 30).y, 30);
    EXPECT_EQ(cameraEye(12, 30).x, 0);
}

// W tilts towards straight down, S towards the floor; the view never passes
// either bound, however long the key is held, and Home puts it back.
TEST(Camera, TiltStaysBetweenJustAboveTheFloorAndStraightDown)
{
    struct Case {
        const char* keys;
        float angleX;
        float angleY;
    };
    const Case cases[] = {
        {"w", 2.5f, 0},
        {"ss", -5, 0},
        {"wwwwwwwwwwwwwwwwww", 45, 0},                    // 18 presses: straight down
        {"wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww", 45, 0}, // held on: stays there
        {"ssssssssssssssss", -40, 0},                     // just above the floor
        {"ssssssssssssssssssssssssssssssssssssssss", -40, 0},
        {"ssssssssssssssssssssssssw", -37.5f, 0},          // leaves the bound at once
        {"WWSa", 2.5f, 2.5f},
        {"ddddW", 2.5f, -10},
    };
    for (const Case& c : cases) {
        GameLevel level(false);
        for (const char* k = c.keys; *k; ++k)
            switch (*k) {
            case 'w': case 'W': level.input(GameInput::ViewUp); break;
            case 's': case 'S': level.input(GameInput::ViewDown); break;
            case 'a': case 'A': level.input(GameInput::ViewLeft); break;
            case 'd': case 'D': level.input(GameInput::ViewRight); break;
            }
        EXPECT_FLOAT_EQ(level.cameraAngleX, c.angleX) << c.keys;
        EXPECT_FLOAT_EQ(level.cameraAngleY, c.angleY) << c.keys;
        level.paused = true; // Home works while paused, like the view keys
        level.input(GameInput::ViewHome);
        EXPECT_EQ(level.cameraAngleX, 0) << c.keys;
        EXPECT_EQ(level.cameraAngleY, 0) << c.keys;
    }
}

TEST(Hud, ShowsNothingBeforeAGameAndTheMessageWhilePaused)
{
    GameLevel level(false);
    EXPECT_TRUE(hudTexts(level, 800).empty());
    level.started = true;
    level.paused = true;
    level.message = GameLevel::messageLifeLost;
    auto texts = hudTexts(level, 800);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].text, "YOU LOSE A LIFE!! - PRESS SPACE TO RESUME");
    EXPECT_EQ(texts[0].x, 80);
    EXPECT_EQ(texts[0].y, 100);
    EXPECT_TRUE(texts[0].yellow);
    EXPECT_EQ(texts[1].text.rfind("SCORE: ", 0), 0u) << "score and lives stay shown while paused";
    EXPECT_EQ(texts[2].text.rfind("LIVES: ", 0), 0u);
}

// At 1080 lines the text is 28 pixels high, and the layout grows with it.
TEST(Hud, LayoutGrowsWithTheTextSize)
{
    GameLevel level(false);
    level.started = true;
    level.paused = true;
    level.message = GameLevel::messageStart;
    const int size = textSizeFor(1080);
    EXPECT_EQ(size, 28);
    EXPECT_EQ(textSizeFor(600), 16);
    EXPECT_EQ(textSizeFor(300), 16);
    auto texts = hudTexts(level, 1920, size);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].x, 140);
    EXPECT_EQ(texts[0].y, 175);
    EXPECT_EQ(texts[1].x, 17);
    EXPECT_EQ(texts[2].x, 1920 - 262);
}

TEST(Hud, LaysOutScoreNoGrowthAndLivesAlongTheBottom)
{
    GameLevel level(false);
    level.started = true;
    Player& player = level.players.front();
    player.score = 30;
    player.lives = 4;
    player.noGrowthTime = 2.5f;
    auto texts = hudTexts(level, 801);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].text, "SCORE: 30");
    EXPECT_EQ(texts[0].x, 10);
    EXPECT_EQ(texts[1].text, "NO_GROWTH! 2.50");
    EXPECT_EQ(texts[1].x, 801 / 2 - 35);
    EXPECT_EQ(texts[2].text, "LIVES: 4");
    EXPECT_EQ(texts[2].x, 651);
    for (const HudText& t : texts) {
        EXPECT_EQ(t.y, 10);
        EXPECT_FALSE(t.yellow);
    }

    player.noGrowthTime = 0; // vanishes in the frame it reaches 0
    texts = hudTexts(level, 100);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1].x, -50) << "a narrow window puts the lives off its left edge";
}

TEST(Hud, StatusLineDescribesTheSnake)
{
    GameLevel level(false);
    level.warnings = nullptr;
    level.skippedText = nullptr;
    ASSERT_TRUE(level.loadLevel(std::string(COILRUN_TEST_DATA) + "/level_tool/good.xml"));
    level.newGame();
    EXPECT_EQ(hudStatusLine(level),
              "\nLength: 8.00 - Velocity: 2.00 - PosX: 0.00 - PosZ: 0.00 - Angle: 0.00");
}

} // namespace

// The camera's eye and the heads-up display's content and layout, without a window.
#include "Camera.h"
#include "GameLevel.h"
#include "Hud.h"
#include "Snake.h"

#include <gtest/gtest.h>

namespace {

TEST(Camera, EyeSitsAboveTheFarSideAtTheLargerFloorSize)
{
    EXPECT_EQ(cameraEye(20, 16).y, 20);
    EXPECT_EQ(cameraEye(20, 16).z, 20);
    EXPECT_EQ(cameraEye(12, 30).y, 30);
    EXPECT_EQ(cameraEye(12, 30).x, 0);
}

TEST(Hud, ShowsNothingBeforeAGameAndTheMessageWhilePaused)
{
    GameLevel level(false);
    EXPECT_TRUE(hudTexts(level, 800).empty());
    level.started = true;
    level.paused = true;
    level.message = GameLevel::messageLifeLost;
    auto texts = hudTexts(level, 800);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "YOU LOSE A LIFE!! - PRESS SPACE TO RESUME");
    EXPECT_EQ(texts[0].x, 80);
    EXPECT_EQ(texts[0].y, 100);
    EXPECT_TRUE(texts[0].yellow);
}

TEST(Hud, LaysOutScoreNoGrowthAndLivesAlongTheBottom)
{
    GameLevel level(false);
    level.started = true;
    level.score = 30;
    level.lives = 4;
    level.noGrowthTime = 2.5f;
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

    level.noGrowthTime = 0; // vanishes in the frame it reaches 0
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

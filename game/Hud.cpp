#include "Hud.h"

#include "BitmapFont.h"
#include "ColourAttribScope.h"
#include "GameLevel.h"
#include "Snake.h"

#include <GL/gl.h>

namespace {

std::string format(const char* fmt, double value)
{
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, fmt, value);
    return buffer;
}

} // namespace

std::vector<HudText> hudTexts(const GameLevel& level, int windowWidth)
{
    std::vector<HudText> texts;
    if (!level.started)
        return texts;
    if (level.paused) {
        texts.push_back({80, 100, level.message, true});
        if (level.lives < 0) {
            std::string result = "SCORE: " + std::to_string(level.score);
            if (level.levelBest >= 0)
                result += "   BEST: " + std::to_string(level.levelBest);
            texts.push_back({80, 76, result, false});
            if (level.newBest)
                texts.push_back({80, 52, "NEW BEST!", true});
        }
        return texts;
    }
    texts.push_back({10, 10, "SCORE: " + std::to_string(level.score), false});
    if (level.noGrowthTime != 0)
        texts.push_back({windowWidth / 2 - 35, 10, format("NO_GROWTH! %2.2f", level.noGrowthTime), false});
    texts.push_back({windowWidth - 150, 10, "LIVES: " + std::to_string(level.lives), false});
    return texts;
}

std::string hudStatusLine(const GameLevel& level)
{
    const Snake* snake = level.snake();
    if (!snake)
        return {};
    char buffer[256];
    std::snprintf(buffer, sizeof buffer,
                  "\nLength: %2.2f - Velocity: %2.2f - PosX: %2.2f - PosZ: %2.2f - Angle: %3.2f", snake->length,
                  snake->velocity, snake->position.x, snake->position.z, snake->heading);
    return buffer;
}

void drawHud(const GameLevel& level, const BitmapFont& font, int windowWidth, int windowHeight, std::FILE* status)
{
    ColourAttribScope saved;
    GLfloat current[4];
    glGetFloatv(GL_CURRENT_COLOR, current);
    for (const HudText& text : hudTexts(level, windowWidth)) {
        if (text.yellow)
            glColor3f(1, 1, 0);
        else
            glColor4fv(current);
        glPrint(font, windowWidth, windowHeight, text.x, text.y, "%s", text.text.c_str());
    }
    if (level.started && !level.paused && status) {
        std::string line = hudStatusLine(level);
        std::fputs(line.c_str(), status);
    }
}

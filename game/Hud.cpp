/*
 * Works in two stages: hudTexts turns the game's state into a list of positioned texts without
 * touching GL, and drawHud puts that list on the screen. A game with several players takes its own
 * layout, while a solo game is laid out in hudTexts itself. Positions are in pixels from the
 * lower-left corner, so a larger y is higher up.
 */
#include "Hud.h"

#include "BitmapFont.h"
#include "ColourAttribScope.h"
#include "GameLevel.h"
#include "GameSettingsNode.h"
#include "LevelLoader.h"
#include "Snake.h"
#include "TextPanel.h"

#include <algorithm>

#include <GL/gl.h>

namespace {

// fmt has to hold exactly one conversion, for a double; the result is cut at 127 characters.
std::string format(const char* fmt, double value)
{
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, fmt, value);
    return buffer;
}

std::string playerName(const GameLevel& level, std::size_t index)
{
    return (level.players[index].computer ? "CPU " : "P") + std::to_string(index + 1);
}

// Every player's score and lives in the player's colour, three to a row; at
// the end of the game every player ranked by score above the message.
std::vector<HudText> severalPlayersTexts(const GameLevel& level, int windowWidth, int textSize)
{
    std::vector<HudText> texts;
    // Offsets are written for 16-pixel glyphs: at textSize 24, 80 becomes 120. Multiplying before
    // dividing keeps the fraction until the end.
    auto scaled = [textSize](int pixels) { return pixels * textSize / 16; };
    const std::size_t count = level.players.size();
    // The ranking is asked for only inside this branch, so a finished game shows it only while
    // paused is set. A plain pause goes on to the usual score lines below.
    if (level.paused) {
        texts.push_back({scaled(80), scaled(100), level.message, true});
        if (level.over()) {
            // Holds player indices, not scores, so that each row can still name its player and
            // take that player's colour after sorting.
            std::vector<std::size_t> ranked(count);
            for (std::size_t i = 0; i < count; ++i)
                ranked[i] = i;
            // The stable sort keeps players with equal scores in player order: scores 10, 30, 30
            // give the indices 1, 2, 0.
            std::stable_sort(ranked.begin(), ranked.end(), [&level](std::size_t a, std::size_t b) {
                return level.players[a].score > level.players[b].score;
            });
            for (std::size_t k = 0; k < count; ++k) {
                const std::size_t i = ranked[k];
                // The best player gets the highest row: with three players and 16-pixel glyphs the
                // rows lie at 174, 152 and 130, all above the message at 100.
                texts.push_back({scaled(80), scaled(130) + int(count - 1 - k) * scaled(22),
                                 std::to_string(k + 1) + ". " + playerName(level, i) + "  SCORE " +
                                     std::to_string(level.players[i].score),
                                 false, int(i) + 1});
            }
            return texts;
        }
    }
    const int column = windowWidth / 3;
    for (std::size_t i = 0; i < count; ++i) {
        const Player& player = level.players[i];
        std::string line = playerName(level, i) + " " + std::to_string(player.score) + " ";
        line += player.out() ? "OUT" : "LIVES " + std::to_string(player.lives);
        // Fills a row of three from the left, then the row above it: the fifth player (i = 4)
        // stands in the second column of the second row.
        texts.push_back({scaled(10) + int(i % 3) * column, scaled(10) + int(i / 3) * scaled(22), line, false,
                         int(i) + 1});
    }
    return texts;
}

} // namespace

std::vector<HudText> hudTexts(const GameLevel& level, int windowWidth, int textSize)
{
    std::vector<HudText> texts;
    if (!level.started)
        return texts;
    auto scaled = [textSize](int pixels) { return pixels * textSize / 16; };
    if (!level.solo())
        return severalPlayersTexts(level, windowWidth, textSize);
    const Player& player = level.players.front();
    if (level.paused) {
        texts.push_back({scaled(80), scaled(100), level.message, true});
        if (level.over()) {
            std::string result = "SCORE: " + std::to_string(player.score);
            if (level.levelBest >= 0)
                result += "   BEST: " + std::to_string(level.levelBest);
            texts.push_back({scaled(80), scaled(76), result, false});
            if (level.newBest)
                texts.push_back({scaled(80), scaled(52), "NEW BEST!", true});
            // The game is over: the line above has the score.
            return texts;
        }
    }
    texts.push_back({scaled(10), scaled(10), "SCORE: " + std::to_string(player.score), false});
    // The tests run from left to right, so loader and gameSettings are known to be there before
    // hasGoal is called.
    if (level.goalsCount && level.loader && level.loader->gameSettings && level.loader->gameSettings->hasGoal()) {
        const GameSettingsNode& goal = *level.loader->gameSettings;
        // A goal of items goes before one of points. Both counts stop at the goal, and points are
        // counted from goalStartScore: with 50 at the start, a score of 120 and a goal of 100
        // points, the text reads 70/100. A score below the start shows 0.
        const std::string text =
            goal.GoalItems > 0
                ? "GOAL: " + std::to_string(std::min(player.eaten, goal.GoalItems)) + "/" +
                      std::to_string(goal.GoalItems) + " ITEMS"
                : "GOAL: " + std::to_string(std::clamp(player.score - level.goalStartScore, 0, goal.GoalScore)) + "/" +
                      std::to_string(goal.GoalScore) + " POINTS";
        texts.push_back({scaled(10), scaled(34), text, false});
    }
    if (player.noGrowthTime != 0)
        texts.push_back({windowWidth / 2 - scaled(35), scaled(10), format("NO_GROWTH! %2.2f", player.noGrowthTime),
                         false});
    texts.push_back({windowWidth - scaled(150), scaled(10), "LIVES: " + std::to_string(player.lives), false});
    return texts;
}

std::string hudStatusLine(const GameLevel& level)
{
    const Snake* snake = level.snake();
    // Without a snake the line is empty, and drawHud then writes nothing to status.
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
    // GL_POLYGON_BIT is the attribute group that holds the polygon mode set below.
    ColourAttribScope saved(GL_POLYGON_BIT);
    // Outlines are for the scene: the text stays filled.
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    // Read before anything is drawn, since the loop below changes the current colour: a plain text
    // after a yellow one would otherwise come out yellow too.
    GLfloat current[4];
    glGetFloatv(GL_CURRENT_COLOR, current);
    const int size = font.shownSize();
    const std::vector<HudText> texts = hudTexts(level, windowWidth, size);
    // All panels are drawn before the first text, so a panel that reaches into a neighbouring
    // text's place cannot cover it. The box is sized for at most 255 characters.
    for (const HudText& text : texts)
        drawTextPanel(textBox(text.x, text.y, int(std::min<std::size_t>(text.text.size(), 255)), size), windowWidth,
                      windowHeight);
    for (const HudText& text : texts) {
        if (text.player > 0) {
            // Player numbers start at 1 and colour indices at 0. The player's colour goes before
            // yellow when a text has both.
            const PlayerColour colour = playerColour(std::size_t(text.player - 1));
            glColor3f(colour.r, colour.g, colour.b);
        } else if (text.yellow)
            glColor3f(1, 1, 0);
        else
            glColor4fv(current);
        glPrint(font, windowWidth, windowHeight, text.x, text.y, "%s", text.text.c_str());
    }
    if (level.started && !level.paused && status) {
        std::string line = hudStatusLine(level);
        std::fputs(line.c_str(), status);
        // Whoever follows the lines (a terminal, tail -f on a file) sees each frame's at once.
        std::fflush(status);
    }
}

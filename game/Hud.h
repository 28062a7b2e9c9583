#pragma once

#include <cstdio>
#include <string>
#include <vector>

class BitmapFont;
class GameLevel;

// One text of the heads-up display, at window pixels from the lower-left corner.
struct HudText {
    int x, y;
    std::string text;
    // Drawn in yellow; otherwise in the colour current at the time (white in a frame).
    bool yellow;
};

// What the heads-up display shows for the game's state in a window of the given
// width: nothing before a game, the pause message while paused (after a game
// over with the final score, the level's best and "NEW BEST!" when this game
// set it), else score, the no-growth time (while it lasts) and lives.
std::vector<HudText> hudTexts(const GameLevel& level, int windowWidth);
// The per-frame status line about the snake, starting with its line feed.
std::string hudStatusLine(const GameLevel& level);
// Draws hudTexts and, while a game runs unpaused, writes the status line to
// status (null: nowhere). Needs the GL context.
void drawHud(const GameLevel& level, const BitmapFont& font, int windowWidth, int windowHeight, std::FILE* status);

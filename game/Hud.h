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
    // In the colour of the player of that number instead (0: none).
    int player = 0;
};

// What the heads-up display shows for the game's state in a window of the given
// width, with glyphs of textSize pixels (the layout's offsets grow with it):
// nothing before a game; during a game score, the no-growth time (while it
// lasts) and lives along the bottom, always, with a campaign level's goal and
// how far the player got towards it above the score, and while paused the pause message
// first; after a game over only the message, the final score with the level's
// best, and "NEW BEST!" when this game set it.
std::vector<HudText> hudTexts(const GameLevel& level, int windowWidth, int textSize = 16);
// The per-frame status line about the snake, starting with its line feed.
std::string hudStatusLine(const GameLevel& level);
// Draws hudTexts at the font's shown size, each on a dark panel and always
// filled, and, while a game runs unpaused, writes the status line to status
// (null: nowhere). Needs the GL context.
void drawHud(const GameLevel& level, const BitmapFont& font, int windowWidth, int windowHeight, std::FILE* status);

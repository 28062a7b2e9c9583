#pragma once

#include <cstdio>

class BitmapFont;
class GameLevel;
class GameMenu;

// The window the frame is drawn into.
struct FrameView {
    int width;
    int height;
    bool wireframe;
    // The sound is off: a sign says so in the top-right corner.
    bool muted = false;
};

// One frame of the game, as the display callback draws it, without clearing
// or swapping: the fixed render state, the projection, one game step of
// elapsedMs unless the menu is shown, the level with the camera and the
// heads-up display (status line to status), the menu on top when shown, and
// the sign of muted sound. The split into steps is GameLevel::advanceFrame's.
void drawGameFrame(GameLevel& level, GameMenu* menu, const BitmapFont& font, const FrameView& view, int elapsedMs,
                   std::FILE* status);

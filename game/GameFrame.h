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
};

// One frame of the game, as the display callback draws it, without clearing
// or swapping: the fixed render state, the projection, one game step of
// elapsedMs unless the menu is shown, the level with the camera and the
// heads-up display (status line to status), and the menu on top when shown.
void drawGameFrame(GameLevel& level, GameMenu* menu, const BitmapFont& font, const FrameView& view, int elapsedMs,
                   std::FILE* status);

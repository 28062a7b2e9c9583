#pragma once

#include <GL/gl.h>

#include <cstdio>
#include <string>

class BitmapFont;
class GameLevel;
class GameMenu;
class Snake;

// The window the frame is drawn into.
struct FrameView {
    int width;
    int height;
    bool wireframe;
    // The sound is off: a sign says so in the top-right corner.
    bool muted = false;
    // The game's frame runs (GameLevel::runFrame: the clock always, the rules
    // unless the menu is shown); not while a recorded game plays back, whose
    // player runs the frames.
    bool advance = true;
    // The rules wait for an answer to the question, drawn in the middle of the window (empty: none asked).
    std::string question{};
    // A line in the top-left corner (what plays back); empty for none.
    std::string banner{};
    // A snake drawn translucent over the level (the best run's ghost); null for none.
    const Snake* ghost = nullptr;
};

// One frame of the game, as the display callback draws it, without clearing
// or swapping: the fixed render state, the projection, the game's frame of
// elapsedMs (GameLevel::runFrame), the level with the camera and the
// heads-up display (status line to status), the menu on top when shown, the
// sign of muted sound and the banner; the ghost is drawn with the level.
void drawGameFrame(GameLevel& level, GameMenu* menu, const BitmapFont& font, const FrameView& view, int elapsedMs,
                   std::FILE* status);

// The buffers to clear before drawGameFrame: none when the level's sky is the
// first thing its tree draws (not in outlines), since the sky fills every
// pixel and the level clears depth after it (StillScene::skyDrawnFirst);
// colour and depth otherwise. A software renderer spends a tenth of a
// full-screen frame on the colour clear, and the copy of a kept sky would
// wait for a depth clear before it.
GLbitfield frameClearMask(const GameLevel& level, const FrameView& view);

#pragma once

#include <GL/gl.h>

class BitmapFont;

// The game's own images, loaded once at start-up (0 where a file failed to load).
struct GameArt {
    GLuint fontTexture = 0;
    GLuint skinTexture = 0;
    GLuint headTexture = 0;
};

// Start-up with the GL context current: extension detection, the image library,
// the HUD font sheet and font (glyphs of 16 pixels), and the snake's two skins,
// which every snake then draws with.
GameArt loadGameArt(BitmapFont& font);

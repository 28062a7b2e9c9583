#pragma once

// A rectangle in window pixels from the lower-left corner.
struct ScreenBox {
    int left, bottom, right, top;
};

// The dark panel that menu and heads-up text are drawn on. Its opacity is what
// keeps light text readable (at least 4.5:1) over the brightest scene: what
// shows through is at most 15 % of the scene's colour.
inline constexpr float textPanelOpacity = 0.85f;

// The box that a text of the given number of glyphs of size pixels, drawn at
// (x, y), takes, with a quarter of a glyph to spare all round.
ScreenBox textBox(int x, int y, int glyphs, int size);

// Darkens the box over whatever is drawn, whatever the polygon mode and the
// matrices (needs the GL context; leaves the state as it found it).
void drawTextPanel(const ScreenBox& box, int windowWidth, int windowHeight);

// The text size that suits a window of the given height: 16 pixels up to 600
// lines, proportionally larger above.
int textSizeFor(int windowHeight);

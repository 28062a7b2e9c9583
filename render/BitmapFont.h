#pragma once

#include <GL/gl.h>

// A texture font: a 16 x 16 sheet of glyph cells (code c at column c % 16, row
// c / 16 from the top) and one display list per character code.
class BitmapFont {
public:
    // First of 256 consecutive display lists; listBase + c draws code c and moves right by one glyph.
    GLuint listBase = 0;
    GLuint texture = 0;
    int glyphSize = 0;
    // The size glyphs are drawn at on screen, in pixels (0: glyphSize); the
    // glyphs scale to it, so text can follow the window's size.
    int drawSize = 0;

    int shownSize() const { return drawSize > 0 ? drawSize : glyphSize; }

    BitmapFont() = default;
    BitmapFont(const BitmapFont&) = delete;
    BitmapFont& operator=(const BitmapFont&) = delete;

    // Compiles the 256 glyph lists over the sheet texture (needs the GL context).
    // Returns false, leaving the font empty, when GL has no lists to give.
    bool build(GLuint sheetTexture, int size);
    // Deletes the lists and the texture, where they exist.
    void release();
};

// Draws printf-style text with its lower-left corner at (x, y) pixels from the
// lower-left corner of a window of the given size, in the current colour, one
// glyph of shownSize() pixels per byte (at most 255 bytes). Leaves the GL state as it found it, with
// the modelview matrix selected. A null format draws nothing.
void glPrint(const BitmapFont& font, int windowWidth, int windowHeight, int x, int y, const char* format, ...)
    __attribute__((format(printf, 6, 7)));

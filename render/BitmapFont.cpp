/*
 * Turns a glyph sheet into display lists and prints text with them in window pixels. build
 * compiles one list per byte value; glPrint formats the text, sets up a pixel projection and lets
 * glCallLists run one list per byte. Both need the GL context current, and a font must be built
 * before it is printed with. The font owns its lists and its texture until release deletes them.
 */
#include "BitmapFont.h"

#include <GL/glu.h>
#include <cstdarg>
#include <cstdio>

bool BitmapFont::build(GLuint sheetTexture, int size)
{
    GLuint base = glGenLists(256);
    if (base == 0)
        return false;
    texture = sheetTexture;
    listBase = base;
    glyphSize = size;
    glBindTexture(GL_TEXTURE_2D, texture);
    // Half a texel in from each cell's edge: glyphs drawn larger than the sheet's
    // cells would otherwise filter in a line of the neighbouring cell.
    GLint sheetSide = 0;
    if (texture != 0)
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &sheetSide);
    const float inset = sheetSide > 0 ? 0.5f / float(sheetSide) : 0.0f;
    const float cell = 1.0f / 16;
    for (int c = 0; c < 256; ++c) {
        float u = float(c % 16) / 16.0f;
        // Texture rows count up from the bottom while the sheet's rows count down from the top, so
        // t is the cell's upper edge: code 65 has column 1 and row 4, giving u = 0.0625 and t =
        // 0.75.
        float t = 1.0f - float(c / 16) / 16.0f;
        glNewList(listBase + c, GL_COMPILE);
        glBegin(GL_QUADS);
        glTexCoord2f(u + inset, t - cell + inset);
        glVertex2i(0, 0);
        glTexCoord2f(u + cell - inset, t - cell + inset);
        glVertex2i(size, 0);
        glTexCoord2f(u + cell - inset, t - inset);
        glVertex2i(size, size);
        glTexCoord2f(u + inset, t - inset);
        glVertex2i(0, size);
        glEnd();
        // The move is part of the list, so each glyph starts where the one before it ended.
        glTranslated(size, 0, 0);
        glEndList();
    }
    return true;
}

void BitmapFont::release()
{
    if (listBase != 0 && glIsList(listBase))
        glDeleteLists(listBase, 256);
    if (texture != 0 && glIsTexture(texture))
        glDeleteTextures(1, &texture);
    listBase = 0;
    texture = 0;
}

void glPrint(const BitmapFont& font, int windowWidth, int windowHeight, int x, int y, const char* format, ...)
{
    if (!format)
        return;
    glPushAttrib(GL_LIST_BIT | GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT | GL_CURRENT_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_1D);
    glDisable(GL_TEXTURE_CUBE_MAP);

    // Longer texts are cut at 255 bytes.
    char text[256];
    va_list args;
    va_start(args, format);
    int length = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (length < 0)
        length = 0;
    // vsnprintf returns the length the whole text would have had, which can exceed what it stored.
    if (length > 255)
        length = 255;

    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, font.texture);
    glDisable(GL_DEPTH_TEST);

    glMatrixMode(GL_PROJECTION);
    // Clear stale errors so that the check below sees only the push's own.
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
    glPushMatrix();
    if (glGetError() == GL_STACK_OVERFLOW)
        std::printf("Error in glPrint: Projection stack overflow!");
    glLoadIdentity();
    glOrtho(0, windowWidth, 0, windowHeight, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glTranslated(x, y, 0);
    // Scaling the matrix also scales the moves inside the lists: 16 pixel glyphs shown at 24 get
    // 1.5 for both size and spacing.
    if (font.glyphSize > 0 && font.shownSize() != font.glyphSize) {
        const double scale = double(font.shownSize()) / font.glyphSize;
        glScaled(scale, scale, 1);
    }
    glListBase(font.listBase);
    glCallLists(length, GL_UNSIGNED_BYTE, text);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
}

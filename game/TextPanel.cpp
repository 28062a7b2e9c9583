/*
 * Works out the box around a line of text and blends a dark rectangle over it in window pixels,
 * with the matrices put back afterwards.
 */
#include "TextPanel.h"

#include "ColourAttribScope.h"

#include <GL/gl.h>

ScreenBox textBox(int x, int y, int glyphs, int size)
{
    // At size 16 the margin is 4, so ten glyphs at (100, 50) take the box from (96, 46) to (264,
    // 70).
    const int margin = size / 4;
    return {x - margin, y - margin, x + glyphs * size + margin, y + size + margin};
}

void drawTextPanel(const ScreenBox& box, int windowWidth, int windowHeight)
{
    ColourAttribScope saved(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_POLYGON_BIT);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, windowWidth, 0, windowHeight, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glColor4f(0, 0, 0, textPanelOpacity);
    glRecti(box.left, box.bottom, box.right, box.top);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

int textSizeFor(int windowHeight)
{
    // At 900 lines this gives 900 * 16 / 600 = 24; dividing first would round 900 / 600 down to 1.
    return windowHeight > 600 ? windowHeight * 16 / 600 : 16;
}

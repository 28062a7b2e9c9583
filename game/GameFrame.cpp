/*
 * Draws one frame in a fixed order: render state and projection, the rules' steps, then camera,
 * level, ghost, heads-up display, menu and signs. The rules run before the camera is set, so the
 * picture shows the state after this frame's time. frameClearMask is a separate question about the
 * same level and view, answered from the scene tree without drawing.
 */
#include "GameFrame.h"

#include "BaseGLState.h"
#include "Camera.h"
#include "GameLevel.h"
#include "GameMenu.h"
#include "Hud.h"
#include "Snake.h"
#include "LevelFloor.h"
#include "LevelLoader.h"
#include "TextPanel.h"
#include "BitmapFont.h"
#include "ColourAttribScope.h"

#include <GL/gl.h>
#include <GL/glu.h>

namespace {

constexpr float ghostAlpha = 0.35f;

// One line of text on its panel, by default a line and a half below the top edge.
void drawSign(const BitmapFont& font, const FrameView& view, int x, const std::string& text, int y = -1)
{
    const int size = font.shownSize();
    if (y < 0)
        y = view.height - size * 3 / 2;
    // The panel goes first, so that the text lies on top of it; the scope then keeps the white
    // from leaking into later drawing.
    drawTextPanel(textBox(x, y, int(text.size()), size), view.width, view.height);
    ColourAttribScope saved;
    glColor3f(1, 1, 1);
    glPrint(font, view.width, view.height, x, y, "%s", text.c_str());
}

} // namespace

void drawGameFrame(GameLevel& level, GameMenu* menu, const BitmapFont& font, const FrameView& view, int elapsedMs,
                   std::FILE* status)
{
    SetupBaseGLState();

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45, float(view.width) / float(view.height), 0.5, 1000);
    glMatrixMode(GL_MODELVIEW);

    glColor3f(1, 1, 1);
    glPolygonMode(GL_FRONT_AND_BACK, view.wireframe ? GL_LINE : GL_FILL);
    // Read before the frame runs, so the rules obey the menu as it stood when the frame began.
    const bool menuShown = menu && menu->visible;
    if (view.advance)
        level.runFrame(elapsedMs, !menuShown && view.question.empty());

    // Without a loaded level the camera gets a floor of 0 by 0.
    const LevelFloor* floor = level.loader ? level.loader->levelFloor : nullptr;
    setUpCamera(floor ? floor->Width : 0, floor ? floor->Heigth : 0, level.cameraAngleX, level.cameraAngleY);
    level.render();
    if (view.ghost)
        view.ghost->draw(ghostAlpha);
    drawHud(level, font, view.width, view.height, status);

    if (view.wireframe)
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    // Asked again instead of using menuShown: runFrame can end a game and call showMenu.
    if (menu && menu->visible)
        menu->draw(font);
    const int size = font.shownSize();
    if (view.muted)
        drawSign(font, view, view.width - size * 10, "SOUND OFF");
    if (!view.banner.empty())
        drawSign(font, view, size / 2, view.banner);
    // Centred at size pixels a character: 10 characters of 16 in a window of 800 start at (800 -
    // 160) / 2 = 320.
    if (!view.question.empty())
        drawSign(font, view, (view.width - size * int(view.question.size())) / 2, view.question,
                 view.height / 2 + size / 2);
}

GLbitfield frameClearMask(const GameLevel& level, const FrameView& view)
{
    const LevelLoader* loader = level.loader.get();
    const bool skyFirst = level.hasGraphics() && loader && StillScene::skyDrawnFirst(loader->root);
    return skyFirst && !view.wireframe ? 0 : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
}

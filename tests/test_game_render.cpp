/*
 * Loads small levels into a GameLevel under the GL context of the fixture and checks what comes
 * out: texture and display list names after loading and unloading, and pixels read back after
 * drawing. The pixel tests share one view, a 16 by 16 unit square of the level seen from above, so
 * a world x and z convert directly to a pixel. The tinting test draws a plain scene first and
 * compares later scenes with it, while the others expect fixed colours.
 */
#include "CSGLight.h"
#include "BitmapFont.h"
#include "GameLevel.h"
#include "Hud.h"
#include "GlContext.h"
#include "Item.h"
#include "ItemKinds.h"
#include "LevelFloor.h"
#include "LevelGroupNode.h"
#include "LevelLoader.h"
#include "Snake.h"
#include "TestFiles.h"
#include "Wall.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Texture paths are relative to the working directory, build/bin, whose parent holds data/.
const char* levelWithTextures = R"(<CSGGroup>
<GameSettingsNode NormalItemsNumber="3" SnakeInitialPosX="0" SnakeInitialPosY="0" SnakeInitialPosZ="0"
  SnakeInitialOrientationAngle="0" SnakeTurningAngle="90" SnakeInitialLength="8" SnakeInitialVelocity="2" />
<TexturesNode NumTextures="2" 1="../data/Textures/Ground/grass.jpg" 2="../data/Textures/none-such.png" />
<LevelGroupNode>
<LevelFloor Width="20" Heigth="16" TextureID="1" />
<Wall CenterX="5" CenterZ="5" Width="1" Depth="1" TextureID="2" />
<Wall CenterX="-5" CenterZ="5" Width="1" Depth="1" TextureID="7" />
<Item ItemTypeID="20" PosX="3" PosY="0" PosZ="3" RespawnTime="20" TTLBeforePicked="5" Amount="1" />
</LevelGroupNode>
</CSGGroup>
)";

class GameGraphics : public GlTest {};

TEST_F(GameGraphics, LevelTexturesFallbackAndSharedItemResources)
{
    TempFile file(levelWithTextures);
    GameLevel level(true);
    ASSERT_TRUE(level.loadLevel(file.path()));
    ASSERT_EQ(level.textureCount, 2u);
    EXPECT_TRUE(glIsTexture(level.textures[1]));
    EXPECT_TRUE(glIsTexture(level.textures[0]));
    EXPECT_EQ(level.textures[2], level.textures[0]) << "a missing file shows the fallback";
    EXPECT_NE(level.textures[1], level.textures[0]);
    EXPECT_TRUE(glIsTexture(level.sphereMapTexture));

    // The casts below are unchecked and rely on the order of the elements in the level text: the
    // floor is child 0 and the two walls are children 1 and 2. Putting another element before the
    // walls means changing these indices too.
    auto& children = level.loader->levelGroup->children;
    EXPECT_EQ(level.loader->levelFloor->GetTextureName(), level.textures[1]);
    EXPECT_EQ(static_cast<Wall&>(*children[1]).GetTextureName(), level.textures[0]);
    EXPECT_EQ(static_cast<Wall&>(*children[2]).GetTextureName(), level.textures[0])
        << "an id beyond the list draws with the fallback";
    EXPECT_TRUE(glIsList(level.itemSphereList));
    EXPECT_TRUE(glIsList(level.itemCubeList));
    // Items are picked out by node type, because the floor and the walls in the same list must not
    // be cast to Item.
    for (auto& child : children) {
        int type = child->GetNodeType();
        if (!ItemKinds::isItem(type))
            continue;
        const Item& item = static_cast<const Item&>(*child);
        EXPECT_FALSE(item.listsPending);
        EXPECT_EQ(item.sphereList, level.itemSphereList);
        EXPECT_EQ(item.cubeList, level.itemCubeList);
        EXPECT_EQ(item.sphereMapTexture, level.sphereMapTexture);
    }

    // The names are copied first, so that the checks after unloading ask about the names this load
    // used, whatever the level's fields hold by then.
    const GLuint grass = level.textures[1];
    const GLuint fallback = level.textures[0];
    const GLuint sphere = level.sphereMapTexture;
    const GLuint lists = level.itemSphereList;
    level.unloadLevel();
    EXPECT_FALSE(glIsTexture(grass));
    EXPECT_FALSE(glIsTexture(fallback));
    EXPECT_TRUE(glIsTexture(sphere)) << "the sphere map stays for the next level";
    EXPECT_TRUE(glIsList(lists));

    ASSERT_TRUE(level.loadLevel(file.path()));
    // The old texture and lists still exist at this point, so GL would give a newly generated one
    // a different name. Equal names therefore prove reuse.
    EXPECT_EQ(level.sphereMapTexture, sphere);
    EXPECT_EQ(level.itemSphereList, lists);
}

TEST_F(GameGraphics, TheSnakeIsDrawnWhereItLies)
{
    TempFile file(levelWithTextures);
    GameLevel level(true);
    ASSERT_TRUE(level.loadLevel(file.path()));
    Snake& snake = *level.snake();
    // At velocity 2, 2000 ms carry the snake 4 units towards -Z.
    snake.update(2000); // body from z = 0 to -4, head to -6

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-8, 8, -8, 8, -10, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotatef(90, 1, 0, 0); // looking down: world -Z is up on the screen, X to the right
    snake.draw();

    // Maps the view's -8 to 8 onto 0 to kSize, with z negated because -Z points up. The point (0,
    // -2) lands at half the width and 10/16 of the height. Coordinates must stay below 8 on the
    // right and above -8 in z, since the edge itself gives kSize, one past the last pixel.
    auto at = [&](float x, float z) { return pixel(int((x + 8) / 16 * kSize), int((-z + 8) / 16 * kSize)); };
    EXPECT_TRUE(colourNear(at(0, -2), 1, 1, 1)) << "body";
    EXPECT_TRUE(colourNear(at(0, -5), 1, 1, 1)) << "head";
    EXPECT_TRUE(colourNear(at(0, 1), 1, 1, 1)) << "tail, behind the start point";
    // Two background points, one 2 units beside the body and one 1.5 units beyond the head's end
    // at -6, show that the snake does not simply fill the view.
    EXPECT_TRUE(colourNear(at(2, -2), 0, 0, 0));
    EXPECT_TRUE(colourNear(at(0, -7.5f), 0, 0, 0));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// Past GL_MAX_LIGHTS, GL_LIGHT0 + index names other switches altogether; with
// 20,000 lights one of them stopped anything from being drawn at all.
TEST_F(GameGraphics, LightsPastTheLimitLeaveTheFloorDrawn)
{
    std::string text = R"(<CSGGroup>
<GameSettingsNode NormalItemsNumber="0" SnakeInitialPosX="-8" SnakeTurningAngle="90" SnakeInitialLength="8" SnakeInitialVelocity="2" />
<TexturesNode NumTextures="0" />
<LevelGroupNode>
)";
    for (int i = 0; i < 20000; ++i)
        text += "<CSGLight DC0=\"1\" DC1=\"1\" DC2=\"1\" DC3=\"1\" PT1=\"1\" />\n";
    text += "<LevelFloor Width=\"20\" Heigth=\"20\" TextureID=\"0\" />\n</LevelGroupNode>\n</CSGGroup>\n";
    TempFile file(text);
    GameLevel level(true);
    level.skippedText = nullptr;
    std::string warnings = captureWrite([&](std::FILE* out) {
        level.warnings = out;
        ASSERT_TRUE(level.loadLevel(file.path()));
    });
    // The whole output is compared, so 20,000 lights must give a single warning, not one for each.
    // The limit is asked for because it differs between GL implementations.
    EXPECT_EQ(warnings, "Warning: the level has 20000 lights; only the first " +
                            std::to_string(CSGLight::maxLights()) + " are lit\n");

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-8, 8, -8, 8, -10, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotatef(90, 1, 0, 0); // looking down on the floor
    glEnable(GL_LIGHTING);
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_DEPTH_TEST);
    glColor3f(1, 1, 1);
    level.render();
    // Three quarters across and up is x = 4, z = -4 in the level, well away from the snake's start
    // at x = -8.
    EXPECT_TRUE(colourNear(pixel(kSize * 3 / 4, kSize * 3 / 4), 1, 1, 1)) << "the floor, lit from above";
}

// The frame's lighting: colour tracking drives the material from glColor.
void frameLighting()
{
    // The tracking mode is chosen before it is enabled, because enabling copies the current colour
    // into the tracked material at once. The white set at the end then reaches that material.
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_NORMALIZE);
    glColor3f(1, 1, 1);
}

// A coloured item, the yellow pause message or the red menu drawn before the
// snake and a wall must not tint them: with colour tracking on, a colour left
// in the material shows on everything lit afterwards.
TEST_F(GameGraphics, NothingDrawnBeforeTintsTheSnakeOrTheWalls)
{
    TempFile file(levelWithTextures);
    GameLevel level(true);
    ASSERT_TRUE(level.loadLevel(file.path()));
    Snake& snake = *level.snake();
    snake.update(2000);
    Wall wall;
    wall.x = 5;
    wall.z = -2;
    wall.Width = 2;
    wall.Depth = 2;
    wall.SetTextureName(0);
    BitmapFont font;
    ASSERT_TRUE(font.build(0, 16));
    // These three fields matter to the pause message case, the one that passes the level to
    // drawHud.
    level.started = true;
    level.paused = true;
    level.message = GameLevel::messageLifeLost;

    auto at = [&](float x, float z) { return pixel(int((x + 8) / 16 * kSize), int((-z + 8) / 16 * kSize)); };
    // Clears and sets lighting and matrices afresh for each scene, so that two scenes differ only
    // by drawFirst and the state it leaves behind. If drawFirst left other matrices, the snake and
    // the wall would move away from the sampled points.
    auto drawScene = [&](const std::function<void()>& drawFirst) {
        clear();
        frameLighting();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-8, 8, -8, 8, -10, 10);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glRotatef(90, 1, 0, 0);
        drawFirst();
        // Comes after drawFirst, so a leftover glColor is forgiven, but colour tracking left off
        // with a tinted material still shows.
        glColor3f(1, 1, 1); // the colour every frame starts with
        snake.draw();
        wall.Render(1.0f);
    };
    // Returns a function that draws one item of the given type at x = -5, clear of the snake at 0
    // and the wall at 5. The type is captured by value because the parameter is gone when the
    // function runs.
    auto item = [&](int type) {
        return [&, type] {
            Item item(-5, 0, -2, type, true);
            // This item is not among the level's children, so it is given by hand the shared
            // resources that the first test expects on loaded items.
            item.sphereList = level.itemSphereList;
            item.cubeList = level.itemCubeList;
            item.sphereMapTexture = level.sphereMapTexture;
            item.listsPending = false;
            item.Render(1.0f);
        };
    };
    struct Case {
        const char* name;
        std::function<void()> drawFirst;
    };
    const Case cases[] = {
        {"red extra-life item", item(ITEM_LIFE_EXTRA)},
        {"yellow speed item", item(ITEM_INCREASE_SPEED)},
        {"turquoise shortening item", item(ITEM_DECREASE_LENGTH)},
        {"yellow pause message", [&] { drawHud(level, font, kSize, kSize, nullptr); }},
    };

    // The reference scene, with nothing drawn first.
    drawScene([] {});
    const auto body = at(0, -2), head = at(0, -5), wallTop = at(5, -2);
    // Without this, an unlit black snake would match itself in each case and the comparisons would
    // prove nothing.
    ASSERT_GT(body[0] + body[1] + body[2], 0.3f) << "the snake is lit";
    for (const Case& c : cases) {
        drawScene(c.drawFirst);
        EXPECT_TRUE(colourNear(at(0, -2), body[0], body[1], body[2])) << "body after the " << c.name;
        EXPECT_TRUE(colourNear(at(0, -5), head[0], head[1], head[2])) << "head after the " << c.name;
        EXPECT_TRUE(colourNear(at(5, -2), wallTop[0], wallTop[1], wallTop[2])) << "wall after the " << c.name;
    }
    // Guards the cases above from the other side: an item that drew nothing could not tint
    // anything either.
    drawScene(item(ITEM_LIFE_EXTRA));
    auto red = at(-5, -2);
    EXPECT_GT(red[0], red[1] + 0.05f) << "the item itself is still drawn in its colour";
    font.release();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

} // namespace

// Level surfaces drawn with textures from the loader, on a real Mesa context.
#include "GlContext.h"
#include "LevelFloor.h"
#include "TestImages.h"
#include "TextureLoader.h"
#include "Wall.h"

#include <GL/gl.h>

namespace {

// Renders a LevelFloor and a Wall with texture names obtained from loadTexture and reads pixels
// back to see which image was drawn. The fixture writes an orange fallback and a green image into
// a temporary data tree and sets the view, after GlTest::SetUp. Each test then fills table, whose
// slot 0 stays zero until a load fails.
const Colour kFallbackColour = {1, 0.5f, 0};
const Colour kGreen = {0, 1, 0};

class SurfaceTextures : public GlTest {
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        ASSERT_TRUE(tree.valid());
        ASSERT_TRUE(saveTestImage(tree.data("Textures/Special/notex.tga"), IL_TGA, kFallbackColour, 4, 4));
        ASSERT_TRUE(saveTestImage(tree.data("Textures/green.png"), IL_PNG, kGreen, 4, 4));
        // Looking straight down on the floor plane, 20 units across.
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-10, 10, -10, 10, -10, 10);
        glMatrixMode(GL_MODELVIEW);
        // A quarter turn about x brings the floor plane to face the viewer: the point (x, 0, z)
        // appears at (x, -z).
        glRotatef(90, 1, 0, 0);
    }

    static bool isColour(const std::array<float, 4>& pixel, const Colour& c)
    {
        return colourNear(pixel, c[0], c[1], c[2]);
    }

    TempDataTree tree;
    // A level's table: slot 0 the fallback, then the listed textures.
    GLuint table[3] = {};
};

TEST_F(SurfaceTextures, MissingFileShowsTheFallbackOnFloorAndWall)
{
    loadTexture(table[1], "../data/Textures/green.png", table[0], GL_LINEAR_MIPMAP_NEAREST);
    loadTexture(table[2], "../data/Textures/missing.png", table[0], GL_LINEAR_MIPMAP_NEAREST);

    LevelFloor floor;
    floor.SetTextureName(table[1]);
    Wall wall(5, 0, 4, 4);
    wall.SetTextureName(table[2]);
    floor.Render(0);
    wall.Render(0);

    EXPECT_TRUE(isColour(pixel(16, 32), kGreen));
    EXPECT_TRUE(isColour(pixel(48, 32), kFallbackColour));
    // Texturing left on would also affect whatever is drawn next without a texture.
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    releaseTextures(table, 3);
}

TEST_F(SurfaceTextures, TextureIdZeroIsUntexturedUntilALoadFails)
{
    LevelFloor floor;
    floor.SetTextureName(table[0]);
    floor.Render(0);
    EXPECT_TRUE(colourNear(centre(), 1, 1, 1));

    // This load is meant to fail: its effect is to put the fallback's name into table[0].
    loadTexture(table[1], "../data/Textures/missing.png", table[0], GL_LINEAR_MIPMAP_NEAREST);
    clear();
    floor.SetTextureName(table[0]);
    floor.Render(0);
    EXPECT_TRUE(isColour(centre(), kFallbackColour));
    releaseTextures(table, 3);
}

} // namespace

// Images into textures, the sphere map and the cube-map sky box, on a real
// Mesa context, with the rules that name a sky box's faces.
#include "CubeMap.h"
#include "GLExtensions.h"
#include "GlContext.h"
#include "ImageLibrary.h"
#include "Matrix4.h"
#include "SphereMap.h"
#include "TestImages.h"
#include "TextureLoader.h"

#include <IL/il.h>

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// Checks textures by what reaches the screen: images of known plain colours are written to a
// temporary data tree, loaded through the game's own relative paths, drawn, and read back as
// pixels. The naming and size rules of a sky box are plain functions and are tested first, without
// a context. The image fixture prepares the tree and the libraries; the cube map fixture builds on
// it and runs its tests twice, once with a cube map texture and once with six separate ones, by
// setting the extension flag before the sky is loaded. Warnings are part of the contract too, so
// standard error is captured around the loads.
TEST(CubeMapFaces, SuffixGoesBeforeTheLastFullStop)
{
    // The position in this list is the face number used throughout: negative before positive on
    // each axis. OpenGL's own cube map targets start with the positive side, so the two orders
    // must not be mixed.
    const char* suffixes[6] = {"_negx", "_posx", "_negy", "_posy", "_negz", "_posz"};
    for (int face = 0; face < 6; ++face)
        EXPECT_EQ(CubeMap::faceFileName("../data/CubeMaps/sky.png", face),
                  std::string("../data/CubeMaps/sky") + suffixes[face] + ".png");

    // The rule is purely textual. With several full stops the last one counts, with none the
    // suffix goes at the end, and an empty name becomes just the suffix.
    struct Case {
        const char* base;
        int face;
        const char* file;
    } cases[] = {
        {"sky.tar.jpg", 0, "sky.tar_negx.jpg"},
        // The full stop of the directory part is the last one.
        {"../data/CubeMaps/sky", 0, "._negx./data/CubeMaps/sky"},
        {"../data/CubeMaps/sky", 5, "._posz./data/CubeMaps/sky"},
        {"sky.", 1, "sky_posx."},
        {".png", 2, "_negy.png"},
        {"sky", 3, "sky_posy"},
        {"", 4, "_negz"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CubeMap::faceFileName(c.base, c.face), c.file) << c.base;
}

TEST(CubeMapFaces, SizeProblemNamesEveryLoadedFace)
{
    using S = CubeMap::FaceSize;
    // Sizes are in face order, and 0 by 0 stands for a face that did not load. Such a face is
    // neither compared nor named: in the last row negx is left out of the message. That row also
    // shows that equal sizes are not enough, since 8x4 is no square.
    struct Case {
        S sizes[6];
        const char* problem;
    } cases[] = {
        {{{8, 8}, {8, 8}, {8, 8}, {8, 8}, {8, 8}, {8, 8}}, ""},
        {{{8, 8}, {0, 0}, {8, 8}, {8, 8}, {0, 0}, {8, 8}}, ""}, // missing faces are reported on their own
        {{{8, 8}, {4, 4}, {8, 8}, {8, 8}, {8, 8}, {8, 8}},
         "cube map faces are not squares of one size: 's_negx.png' 8x8, 's_posx.png' 4x4, 's_negy.png' 8x8, "
         "'s_posy.png' 8x8, 's_negz.png' 8x8, 's_posz.png' 8x8"},
        {{{0, 0}, {8, 4}, {8, 4}, {8, 4}, {8, 4}, {8, 4}},
         "cube map faces are not squares of one size: 's_posx.png' 8x4, 's_negy.png' 8x4, 's_posy.png' 8x4, "
         "'s_negz.png' 8x4, 's_posz.png' 8x4"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CubeMap::faceSizeProblem("s.png", c.sizes), c.problem);
}

namespace {

// Chosen unlike the red of the ordinary image, so one pixel tells whether a load gave the file or
// the fallback.
const Colour kFallbackColour = {1, 0.5f, 0};
const Colour kRed = {1, 0, 0};
// Face colours, negx posx negy posy negz posz.
const Colour kFaceColours[6] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {1, 0, 1}, {0, 1, 1}};

// A data tree of known images, with the working directory in its bin/.
class ImageFilesTest : public GlTest {
protected:
    // A fatal failure raised directly in here keeps the test body from running, so a test never
    // starts on a half-written tree.
    void SetUp() override
    {
        GlTest::SetUp();
        ASSERT_TRUE(initImageLibrary());
        initGLExtensions();
        ASSERT_TRUE(tree.valid());
        // The path the loader turns to when an image cannot be had; a test below removes this file
        // to see what happens then.
        ASSERT_TRUE(saveTestImage(tree.data("Textures/Special/notex.tga"), IL_TGA, kFallbackColour, 4, 4));
        // Five pixels a side, not a power of two, so the loader is also tried on a size that
        // doesn't halve evenly.
        ASSERT_TRUE(saveTestImage(tree.data("Textures/red.png"), IL_PNG, kRed, 5, 5));
        const char* faces[6] = {"negx", "posx", "negy", "posy", "negz", "posz"};
        // Face i gets colour i, which lets a test name the face it sees by its index.
        for (int i = 0; i < 6; ++i)
            ASSERT_TRUE(saveTestImage(tree.data(std::string("CubeMaps/sky_") + faces[i] + ".png"), IL_PNG,
                                      kFaceColours[i], 5, 5, true));
    }

    // Draws texture over the whole viewport, unlit and unmodulated.
    void drawTextured(GLuint texture)
    {
        // With a unit square as the view, the corners of the quad and its texture coordinates are
        // the same numbers.
        ortho(0, 1, 0, 1);
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        glColor3f(1, 1, 1);
        glBegin(GL_QUADS);
        glTexCoord2f(0, 0);
        glVertex2f(0, 0);
        glTexCoord2f(1, 0);
        glVertex2f(1, 0);
        glTexCoord2f(1, 1);
        glVertex2f(1, 1);
        glTexCoord2f(0, 1);
        glVertex2f(0, 1);
        glEnd();
        // Only texturing is switched off again. The texture stays bound and the replace mode stays
        // set for whatever is drawn next.
        glDisable(GL_TEXTURE_2D);
    }

    // GoogleTest builds a new fixture for each test and SetUp writes the images again, so a test
    // may delete or replace files in its tree.
    TempDataTree tree;
};

// Only red, green and blue are passed on; how near is near enough is up to colourNear.
bool isColour(const std::array<float, 4>& pixel, const Colour& c)
{
    return colourNear(pixel, c[0], c[1], c[2]);
}

} // namespace

TEST_F(ImageFilesTest, LoadedTextureHasFiltersAndMipmaps)
{
    GLuint fallback = 0, slot = 0;
    loadTexture(slot, "../data/Textures/red.png", fallback, GL_LINEAR_MIPMAP_LINEAR);
    ASSERT_TRUE(glIsTexture(slot));
    EXPECT_EQ(fallback, 0u) << "the fallback is loaded only when a load fails";

    // The queries below read the bound texture, so the slot has to be bound first.
    glBindTexture(GL_TEXTURE_2D, slot);
    GLint minFilter = 0, magFilter = 0, level1Width = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &level1Width);
    EXPECT_EQ(minFilter, GL_LINEAR_MIPMAP_LINEAR);
    EXPECT_EQ(magFilter, GL_LINEAR);
    // Level 1 of a 5 pixel image is 2 wide, whether 5 is halved and rounded down or first scaled
    // to 4. A width of 0 would mean there are no mipmaps.
    EXPECT_EQ(level1Width, 2);

    drawTextured(slot);
    EXPECT_TRUE(isColour(centre(), kRed));
}

TEST_F(ImageFilesTest, MissingFilesShareOneFallback)
{
    // Entry 0 serves as the shared fallback, and the other entries are ordinary slots.
    GLuint table[4] = {};
    loadTexture(table[1], "../data/Textures/missing.png", table[0], GL_LINEAR_MIPMAP_NEAREST);
    GLuint fallback = table[0];
    ASSERT_TRUE(glIsTexture(fallback));
    EXPECT_EQ(table[1], fallback);
    loadTexture(table[2], "../data/Textures/red.png", table[0], GL_LINEAR_MIPMAP_NEAREST);
    loadTexture(table[3], "../data/Textures/also-missing.jpg", table[0], GL_LINEAR_MIPMAP_NEAREST);
    EXPECT_EQ(table[0], fallback) << "loaded once";
    EXPECT_EQ(table[3], fallback);
    EXPECT_NE(table[2], fallback);

    GLint minFilter = 0;
    glBindTexture(GL_TEXTURE_2D, fallback);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    // The filter passed with the load that failed is applied to the fallback as well.
    EXPECT_EQ(minFilter, GL_LINEAR_MIPMAP_NEAREST);
    drawTextured(table[3]);
    EXPECT_TRUE(isColour(centre(), kFallbackColour));

    // The name is kept aside because releasing sets the table's entries to 0.
    GLuint loaded = table[2];
    // Three of the four entries hold the same name here, so releasing has to cope with duplicates.
    // The zeros matter afterwards: a stale name in entry 0 would pass for a fallback that is
    // already loaded.
    releaseTextures(table, 4);
    EXPECT_FALSE(glIsTexture(fallback));
    EXPECT_FALSE(glIsTexture(loaded));
    for (GLuint name : table)
        EXPECT_EQ(name, 0u);

    // The next level loads its own fallback.
    loadTexture(table[1], "../data/Textures/missing.png", table[0], GL_LINEAR_MIPMAP_NEAREST);
    EXPECT_TRUE(glIsTexture(table[0]));
    EXPECT_EQ(table[1], table[0]);
}

TEST_F(ImageFilesTest, EveryImageThatCannotBeHadIsReportedWithItsReason)
{
    // A directory with an image's name: it exists, so the reason must differ from that of a
    // missing file.
    fs::create_directories(tree.data("Textures/folder.png"));
    std::FILE* garbage = std::fopen(tree.data("Textures/garbage.png").c_str(), "w");
    ASSERT_TRUE(garbage);
    std::fputs("not an image at all", garbage);
    std::fclose(garbage);
    // The report is only the expected beginning. The row for the garbage file stops before the
    // line feed, leaving room for further detail after the reason.
    struct Case {
        const char* path;
        bool loads;
        const char* report;
    } cases[] = {
        {"../data/Textures/red.png", true, ""},
        {"", false, ""}, // a freed row of a level's list names no file
        {"../data/Textures/missing.png", false,
         "Warning: cannot load image '../data/Textures/missing.png': No such file or directory\n"},
        {"../data/Textures/folder.png", false,
         "Warning: cannot load image '../data/Textures/folder.png': not a regular file\n"},
        {"../data/Textures/garbage.png", false,
         "Warning: cannot load image '../data/Textures/garbage.png': not a JPEG, PNG or TGA image"},
    };
    for (const Case& c : cases) {
        ::testing::internal::CaptureStderr();
        GLuint texture = loadImageTexture(c.path, GL_LINEAR);
        std::string report = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(texture != 0, c.loads) << c.path;
        EXPECT_EQ(report.substr(0, std::strlen(c.report)), c.report);
        // An empty expected beginning matches anything, so for the silent rows it is this count of
        // 0 that proves nothing was printed. The other rows must give exactly one line.
        EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), *c.report ? 1 : 0) << report;
        // OpenGL ignores the name 0, so rows that failed to load need no special case.
        glDeleteTextures(1, &texture);
    }
}

TEST_F(ImageFilesTest, MissingFallbackLeavesTheSlotEmpty)
{
    fs::remove(tree.data("Textures/Special/notex.tga"));
    // The slot starts at a value that is not 0, so the check below proves that the loader wrote to
    // it.
    GLuint fallback = 0, slot = 99;
    ::testing::internal::CaptureStderr();
    loadTexture(slot, "../data/Textures/missing.png", fallback, GL_LINEAR_MIPMAP_NEAREST);
    // The order shows the path taken: first the wanted image fails, then the fallback.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Warning: cannot load image '../data/Textures/missing.png': No such file or directory\n"
              "Warning: cannot load image '../data/Textures/Special/notex.tga': No such file or directory\n");
    EXPECT_EQ(slot, 0u);
    EXPECT_EQ(fallback, 0u);
}

TEST_F(ImageFilesTest, SphereMapLoadsOnceAndCleansUpItsState)
{
    GLuint fallback = 0, sphereMap = 0;
    // The loader takes no file name, so the image has to lie at exactly this place in the tree.
    ASSERT_TRUE(saveTestImage(tree.data("Spheremaps/envmapblue.jpg"), IL_JPG, {0, 0, 1}, 8, 8));
    loadSphereMap(sphereMap, fallback, GL_LINEAR_MIPMAP_NEAREST);
    ASSERT_TRUE(glIsTexture(sphereMap));
    EXPECT_EQ(fallback, 0u);
    GLuint first = sphereMap;
    // A slot that already holds a texture is left alone; loading again would waste the one kept
    // for the next level.
    loadSphereMap(sphereMap, fallback, GL_LINEAR_MIPMAP_NEAREST);
    EXPECT_EQ(sphereMap, first) << "kept across levels";

    beginSphereMap(sphereMap);
    GLint mode = 0, wrap = 0;
    glGetTexGeniv(GL_S, GL_TEXTURE_GEN_MODE, &mode);
    // This reads the texture that beginSphereMap left bound, so it also depends on that binding.
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrap);
    EXPECT_EQ(mode, GL_SPHERE_MAP);
    EXPECT_EQ(wrap, GL_CLAMP);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_GEN_T));
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    // All of this state has to go off again, or later geometry would be blended and get generated
    // texture coordinates in place of its own.
    endSphereMap();
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_S));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_T));
}

namespace {

const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
// The camera turned 90 degrees about Y, row by row: the eye now looks down +X.
const float kTurned[16] = {0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 0, 1};
// There is no line feed at the end, so whatever is printed next follows on the same line. The
// expected outputs below are joined accordingly.
const char* const kWarning = "Warning: Your graphics hw does not support ARB_texture_cube_map\nUsing just six textures...";

} // namespace

class CubeMapTest : public ImageFilesTest, public ::testing::WithParamInterface<bool> {
protected:
    // The flag is set after the base fixture has run initGLExtensions and before any sky is
    // loaded, so the parameter decides the path. Depth test and lighting are switched on to give
    // the sky some state that it must cope with and leave as it was.
    void SetUp() override
    {
        ImageFilesTest::SetUp();
        cubeMapPath = GetParam();
        glExtensions.set("GL_ARB_texture_cube_map", cubeMapPath ? 1 : 0);
        perspective(90);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_LIGHTING);
    }

    // Loads and draws the sky for an orientation; returns what went to standard error.
    std::string loadAndDraw(CubeMap& sky, const float orientation[16])
    {
        ::testing::internal::CaptureStderr();
        // The capture spans both load and draw, so the returned text holds the load's messages
        // first and the draw's after them.
        sky.load("../data/CubeMaps/sky.png");
        clear();
        sky.draw(orientation);
        return ::testing::internal::GetCapturedStderr();
    }

    bool cubeMapPath = true;
};

TEST_P(CubeMapTest, DrawsTheFaceAheadAndLeavesDepthWritesOn)
{
    CubeMap sky;
    std::string output = loadAndDraw(sky, kIdentity);
    // Straight ahead lies the cube's -Z side: the negz image in a cube map, the
    // posz texture on the six-texture cube.
    EXPECT_TRUE(isColour(centre(), kFaceColours[cubeMapPath ? 4 : 5]));

    GLboolean depthWrites = GL_FALSE;
    // With depth writes left off, later objects would leave no depth, and even glClear would not
    // reset the depth buffer.
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    EXPECT_EQ(depthWrites, GL_TRUE);
    GLint env = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &env);
    // Unlike the enable state, the texture environment is not put back: code that draws after the
    // sky and wants its texture modulated must set that itself.
    EXPECT_EQ(env, GL_REPLACE);
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING)) << "enable state restored";
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_CUBE_MAP));
    GLint matrixMode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
    EXPECT_EQ(matrixMode, GL_MODELVIEW);

    // Each path fills its own names and leaves the other's at 0.
    if (cubeMapPath) {
        EXPECT_EQ(output, "");
        EXPECT_TRUE(glIsTexture(sky.cubeTexture));
        EXPECT_EQ(sky.faceTextures[0], 0u);
    } else {
        EXPECT_EQ(output, std::string(kWarning) + kWarning) << "once at load, once per draw, no line feed";
        EXPECT_EQ(sky.cubeTexture, 0u);
        for (GLuint face : sky.faceTextures)
            EXPECT_TRUE(glIsTexture(face));
    }
}

TEST_P(CubeMapTest, FollowsTheCameraOrientation)
{
    CubeMap sky;
    loadAndDraw(sky, kTurned);
    // Taken row by row, kTurned sends the world's +X (1, 0, 0) to (0, 0, -1), which is straight
    // ahead. Here both paths show the same face, unlike on the Z axis.
    EXPECT_TRUE(isColour(centre(), kFaceColours[1])) << "posx ahead";

    // Something drawn after the sky covers it, whatever its depth.
    glMatrixMode(GL_MODELVIEW);
    // The depth test is still on, so this quad 50 units away shows only if the sky left no nearer
    // depth behind. Lighting goes off so that the plain white is what arrives.
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glColor3f(1, 1, 1);
    glBegin(GL_QUADS);
    glVertex3f(-50, -50, -50);
    glVertex3f(50, -50, -50);
    glVertex3f(50, 50, -50);
    glVertex3f(-50, 50, -50);
    glEnd();
    EXPECT_TRUE(colourNear(centre(), 1, 1, 1));
}

TEST_P(CubeMapTest, SecondLoadReusesTheNamesAndReleaseDeletesThem)
{
    // One cube map name and six face names. Those the path doesn't use are 0, which glIsTexture
    // also answers with false.
    GLuint names[7];
    {
        // The inner block ends the sky's life before the names are checked, while the context
        // still exists: the destructor has to delete the textures.
        CubeMap sky;
        loadAndDraw(sky, kIdentity);
        GLuint cube = sky.cubeTexture, first = sky.faceTextures[0];
        loadAndDraw(sky, kIdentity);
        EXPECT_EQ(sky.cubeTexture, cube);
        EXPECT_EQ(sky.faceTextures[0], first);
        names[0] = sky.cubeTexture;
        std::copy(sky.faceTextures, sky.faceTextures + 6, names + 1);
    }
    for (GLuint name : names)
        EXPECT_FALSE(glIsTexture(name));
}

TEST_P(CubeMapTest, MissingFacesDrawWithoutCrashing)
{
    // Both Z faces go, so each path loses the one it would show straight ahead; the view is then
    // turned to posx, which is still there.
    fs::remove(tree.data("CubeMaps/sky_negz.png"));
    fs::remove(tree.data("CubeMaps/sky_posz.png"));
    CubeMap sky;
    const std::string sixTextures = cubeMapPath ? "" : kWarning;
    EXPECT_EQ(loadAndDraw(sky, kTurned),
              sixTextures + "Warning: cannot load image '../data/CubeMaps/sky_negz.png': No such file or directory\n"
              "Warning: cannot load image '../data/CubeMaps/sky_posz.png': No such file or directory\n" + sixTextures);
    EXPECT_TRUE(glGetError() == GL_NO_ERROR);
    // Colour is checked only with six textures, where each face stands alone. A cube map lacking
    // faces is incomplete, and OpenGL then draws as if texturing were off.
    if (!cubeMapPath) {
        EXPECT_TRUE(isColour(centre(), kFaceColours[1])) << "the faces that loaded still show";
    }
}

TEST_P(CubeMapTest, FacesDrawTheSameFromAnyFileFormat)
{
    // Straight ahead from a TGA (rows bottom first) and from a PNG (top first).
    const Colour upper = {1, 1, 1};
    // The two paths show different files straight ahead, so the face with two colours has to
    // follow the path.
    const char* ahead = cubeMapPath ? "negz" : "posz";
    std::array<float, 4> seen[2];
    for (int i = 0; i < 2; ++i) {
        const char* ext = i == 0 ? ".tga" : ".png";
        for (const char* face : {"negx", "posx", "negy", "posy", "negz", "posz"})
            ASSERT_TRUE(saveTestImage(tree.data(std::string("CubeMaps/two_") + face + ext), i == 0 ? IL_TGA : IL_PNG,
                                      kFaceColours[4], 8, 8, false, std::string(face) == ahead ? &upper : nullptr));
        CubeMap sky;
        ::testing::internal::CaptureStderr();
        sky.load(std::string("../data/CubeMaps/two") + ext);
        clear();
        sky.draw(kIdentity);
        ::testing::internal::GetCapturedStderr();
        // A point well above the middle, away from the border between the two colours, where
        // filtering could mix them.
        seen[i] = pixel(kSize / 2, kSize * 3 / 4);
    }
    EXPECT_TRUE(colourNear(seen[0], seen[1][0], seen[1][1], seen[1][2]));
    // The first check only compares the formats with each other, and two blank frames would agree
    // as well. This one makes sure that the face was really drawn.
    EXPECT_TRUE(isColour(seen[0], upper) || isColour(seen[0], kFaceColours[4]));
}

TEST_P(CubeMapTest, FacesOfDifferentSizesAreReportedOnce)
{
    // Replaces one 5x5 face by an 8x8 one of the same colour, so only the size is out of line.
    ASSERT_TRUE(saveTestImage(tree.data("CubeMaps/sky_posy.png"), IL_PNG, kFaceColours[3], 8, 8));
    CubeMap sky;
    std::string report = loadAndDraw(sky, kIdentity);
    if (cubeMapPath) {
        // The single line comes from the load; drawing adds nothing to it.
        EXPECT_EQ(report, "Warning: cube map faces are not squares of one size: '../data/CubeMaps/sky_negx.png' 5x5, "
                          "'../data/CubeMaps/sky_posx.png' 5x5, '../data/CubeMaps/sky_negy.png' 5x5, "
                          "'../data/CubeMaps/sky_posy.png' 8x8, '../data/CubeMaps/sky_negz.png' 5x5, "
                          "'../data/CubeMaps/sky_posz.png' 5x5\n");
    } else {
        EXPECT_EQ(report, std::string(kWarning) + kWarning) << "six textures of any sizes draw";
        EXPECT_TRUE(isColour(centre(), kFaceColours[5]));
    }
}

INSTANTIATE_TEST_SUITE_P(BothPaths, CubeMapTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("CubeMapTexture") : std::string("SixTextures");
                         });

TEST_F(ImageFilesTest, CubeMapWithSingularOrientationLooksAhead)
{
    // A matrix of zeros has no inverse, so no viewing direction can be had from it; the sky is
    // then drawn as for an unturned camera.
    const float singular[16] = {};
    // This test uses the plain image fixture, which sets neither a perspective nor the extension
    // flag. The face expected below, negz, is the one the cube map path shows ahead.
    perspective(90);
    CubeMap sky;
    sky.load("../data/CubeMaps/sky.png");
    sky.draw(singular);
    EXPECT_TRUE(isColour(centre(), kFaceColours[4]));
}

// Scene and level nodes drawn on a real Mesa context: colours, matrices and lighting state.
#include "CSGAnimRotation.h"
#include "CSGAnimZPrecession.h"
#include "CSGGroup.h"
#include "CSGLight.h"
#include "CSGTransformation.h"
#include "CSGTranslation.h"
#include "GlContext.h"
#include "Item.h"
#include "ItemKinds.h"
#include "LevelFloor.h"
#include "Wall.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Draws scene and level nodes into a small GL context and reads back pixels, matrices and light
// state to check what they did. Most pixel tests first call planCamera(), render a node, and then
// probe world points that px() and py() turn into window pixels; the half size passed to these
// must match the camera's. Matrix tests load the identity, render one node and compare the
// modelview matrix it leaves. Rendering with PLAN_VIEW_TIME selects the flat plan look, while
// other times give the normal view. Nodes act on the current GL state, so tests set up or clear
// what they depend on before rendering.
class NodeRendering : public GlTest {
protected:
    // Looks straight down on the floor plane: world x to the right, world -z up the screen.
    void planCamera(double halfSize)
    {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-halfSize, halfSize, -halfSize, halfSize, -10, 10); // deep enough for wall tops
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // The quarter turn about x sends world y towards the viewer and world z down the screen,
        // so wall tops lie nearer than the floor.
        glRotatef(90, 1, 0, 0);
    }
    // Window pixel of the world point (x, 0, z) under planCamera(halfSize).
    static int px(double x, double halfSize) { return int((x + halfSize) / (2 * halfSize) * kSize); }
    // z is negated because -z points up the screen. With a half size of 8, z = -2 gives (2 + 8) /
    // 16, or 0.625 of the height from the bottom, where GL counts its pixel rows from.
    static int py(double z, double halfSize) { return int((-z + halfSize) / (2 * halfSize) * kSize); }

    static void expectModelview(const float expected[16])
    {
        // GL returns the matrix column by column, so the expected arrays must be written that way
        // too: entries 12 to 14 are the translation.
        float m[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, m);
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(m[i], expected[i], 1e-5) << "entry " << i;
    }
};

TEST_F(NodeRendering, FloorInPlanViewIsFlatCyanAndRedWhenSelected)
{
    planCamera(12);
    LevelFloor floor;
    floor.textureName = 12345; // plan view never textures
    floor.Render(PLAN_VIEW_TIME);
    EXPECT_TRUE(colourNear(centre(), 0.1f, 0.8f, 0.8f));
    // The floor reaches 10 units from the middle along x, so 9.5 is still on it and the probe at
    // 11 below shows the background.
    EXPECT_TRUE(colourNear(pixel(px(9.5, 12), py(7.5, 12)), 0.1f, 0.8f, 0.8f));
    EXPECT_TRUE(colourNear(pixel(px(11, 12), py(0, 12)), 0, 0, 0)) << "the floor is 20 wide";
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    floor.selected = true;
    floor.Render(PLAN_VIEW_TIME);
    EXPECT_TRUE(colourNear(centre(), 1, 0, 0));
}

TEST_F(NodeRendering, WallsTakeTheirFootprintAndColours)
{
    planCamera(8);
    // The wall is centred on x = 3, z = -2, 4 wide and 1 deep, so it covers x from 1 to 5 and z
    // from -2.5 to -1.5. The probes lie just inside two of its ends and once beyond its depth.
    Wall wall(3, -2, 4, 1);
    wall.Render(PLAN_VIEW_TIME);
    EXPECT_TRUE(colourNear(pixel(px(1.2, 8), py(-2, 8)), 0.5f, 0.4f, 0.2f));
    EXPECT_TRUE(colourNear(pixel(px(4.8, 8), py(-2.4, 8)), 0.5f, 0.4f, 0.2f));
    EXPECT_TRUE(colourNear(pixel(px(3, 8), py(-3, 8)), 0, 0, 0));

    clear();
    // After the quarter turn the footprint is x from 2.5 to 3.5 and z from -4 to 0. The point at z
    // = -3.8 is now covered, and x = 4.5, inside before, is free.
    wall.OrientationAngle = 90; // now 1 wide along x, 4 deep along z
    wall.selected = true;
    wall.Render(0);
    EXPECT_TRUE(colourNear(pixel(px(3, 8), py(-3.8, 8)), 1, 0, 0));
    EXPECT_TRUE(colourNear(pixel(px(4.5, 8), py(-2, 8)), 0, 0, 0));
    // Despite its name the array is the plan camera's quarter turn about x, column by column. It
    // is the matrix that was current before the wall was drawn.
    float identity[16] = {1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1};
    expectModelview(identity); // the wall restores the matrix it moved
}

TEST_F(NodeRendering, SelectedTexturedSurfaceIsTintedRed)
{
    planCamera(12);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // A red of 128 reads back as about 0.5. The selection colour multiplies the texel, so pure red
    // keeps that 0.5 and takes green and blue to 0; a plain red floor would read 1, 0, 0 instead.
    const unsigned char texel[4] = {128, 255, 255, 255};
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    LevelFloor floor;
    floor.textureName = texture;
    floor.Render(0);
    EXPECT_TRUE(colourNear(centre(), 0.5f, 1, 1));
    floor.selected = true;
    floor.Render(0);
    EXPECT_TRUE(colourNear(centre(), 0.5f, 0, 0));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    // Texturing must not leave another matrix stack selected, because nodes drawn afterwards would
    // then move the wrong matrix.
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    glDeleteTextures(1, &texture);
}

TEST_F(NodeRendering, GroupLimitsTransformationsToItsLaterChildren)
{
    planCamera(8);
    CSGGroup outer;
    auto inner = std::make_unique<CSGGroup>();
    auto move = std::make_unique<CSGTranslation>();
    move->VX = 4;
    // The order of the children matters: the translation comes first, so both walls after it are
    // drawn 4 further along x, at (4, 0) and (4, 3). AddChild takes ownership, which is why VX is
    // set before the move.
    inner->AddChild(std::move(move));
    inner->AddChild(std::make_unique<Wall>(0, 0, 1, 1));
    inner->AddChild(std::make_unique<Wall>(0, 3, 1, 1));
    outer.AddChild(std::move(inner));
    outer.AddChild(std::make_unique<Wall>(0, -3, 1, 1));
    outer.Render(PLAN_VIEW_TIME);
    EXPECT_TRUE(colourNear(pixel(px(4, 8), py(0, 8)), 0.5f, 0.4f, 0.2f));
    EXPECT_TRUE(colourNear(pixel(px(4, 8), py(3, 8)), 0.5f, 0.4f, 0.2f));
    EXPECT_TRUE(colourNear(pixel(px(0, 8), py(0, 8)), 0, 0, 0));
    EXPECT_TRUE(colourNear(pixel(px(0, 8), py(-3, 8)), 0.5f, 0.4f, 0.2f)) << "the sibling after the group is not moved";
}

TEST_F(NodeRendering, SaveLightStateDecidesWhetherLightsOutliveTheGroup)
{
    for (bool save : {true, false}) {
        // Both rounds start from the same known state, light 1 off with a diffuse red of 0.25.
        // Otherwise what the group changed could not be told from what was there before.
        glDisable(GL_LIGHT1);
        const float before[4] = {0.25f, 0.25f, 0.25f, 1};
        glLightfv(GL_LIGHT1, GL_DIFFUSE, before);
        CSGGroup group;
        group.saveLightState = save;
        auto light = std::make_unique<CSGLight>(1);
        light->diffuse[0] = 0.75f;
        group.AddChild(std::move(light));
        group.Render(0);
        float after[4];
        glGetLightfv(GL_LIGHT1, GL_DIFFUSE, after);
        // With saving on, the group puts back both the enable flag and the colour: off and 0.25.
        // With saving off, the light stays on with 0.75.
        EXPECT_EQ(glIsEnabled(GL_LIGHT1) == GL_TRUE, !save) << "save " << save;
        EXPECT_FLOAT_EQ(after[0], save ? 0.25f : 0.75f) << "save " << save;
    }
}

TEST_F(NodeRendering, LightPositionTakesTheCurrentMatrix)
{
    CSGGroup group;
    // The light state has to outlive the group here, or the position could not be read back after
    // Render().
    group.saveLightState = false;
    auto move = std::make_unique<CSGTranslation>();
    move->VY = 5;
    group.AddChild(std::move(move));
    auto light = std::make_unique<CSGLight>(2);
    light->position[2] = 0;
    // A w of 1 makes it a positional light. With w = 0 it would be a direction, which a
    // translation does not change, and the 5 would not show up.
    light->position[3] = 1;
    group.AddChild(std::move(light));
    group.Render(0);
    float position[4];
    glGetLightfv(GL_LIGHT2, GL_POSITION, position); // eye coordinates
    EXPECT_FLOAT_EQ(position[1], 5);
    EXPECT_FLOAT_EQ(position[3], 1);
    glDisable(GL_LIGHT2);
}

TEST_F(NodeRendering, AnimationsFollowTheAbsoluteTime)
{
    CSGAnimRotation spin;
    spin.AxisY = 1;
    spin.AngularSpeedDPS = 90;
    spin.StartAngleDeg = 45;
    auto rotationY = [](double degrees, float m[16]) {
        double r = degrees * M_PI / 180;
        float values[16] = {float(std::cos(r)), 0, float(-std::sin(r)), 0, 0, 1, 0, 0,
                            float(std::sin(r)), 0, float(std::cos(r)), 0, 0, 0, 0, 1};
        std::copy(values, values + 16, m);
    };
    float expected[16];
    // The angle is start + speed * time, independent of earlier calls: 45 + 90 * 2 = 225 at two
    // seconds. The expected -45 is what the same formula gives at a time of -1.
    for (auto [time, angle] : {std::pair{0.0f, 45.0}, {2.0f, 225.0}, {PLAN_VIEW_TIME, -45.0}}) {
        // Render() multiplies onto the current matrix, so without this reset each round would add
        // its turn to the one before.
        glLoadIdentity();
        spin.Render(time);
        rotationY(angle, expected);
        expectModelview(expected);
    }

    CSGAnimZPrecession tilt; // 30 degrees about an axis turning 10 degrees a second from +X
    glLoadIdentity();
    // After 9 seconds the axis has turned 9 * 10 = 90 degrees away from +X and points along +Y, so
    // the tilt equals a plain 30 degree turn about y.
    tilt.Render(9); // axis (0, 1, 0)
    rotationY(30, expected);
    expectModelview(expected);
}

TEST_F(NodeRendering, TransformationReadsItsMatrixRowByRow)
{
    CSGTransformation m;
    // Index 3 is row 0, column 3 of the stored matrix. GL keeps its matrices by column, so the
    // same element must arrive at out[12]; passed on unturned, the 4 would land in out[3].
    m.matrix[3] = 4;  // a03: translation x
    m.matrix[13] = 0; // nothing in the bottom row
    glLoadIdentity();
    m.Render(0);
    float out[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, out);
    EXPECT_FLOAT_EQ(out[12], 4);
    EXPECT_FLOAT_EQ(out[3], 0);
    EXPECT_FLOAT_EQ(m.matrix[3], 4) << "the stored matrix is unchanged";
}

TEST_F(NodeRendering, ItemsInPlanViewAreUnitCubesAndHiddenOnesDrawNothing)
{
    planCamera(4);
    // The cube is centred on x = 1, z = -1 and reaches half a unit each way, so 1.4 is covered and
    // 1.6 is not.
    Item item(1, 0, -1, ITEM_LIFE_EXTRA, true);
    item.Render(PLAN_VIEW_TIME);
    EXPECT_TRUE(colourNear(pixel(px(1.4, 4), py(-1.4, 4)), 0.5f, 0.4f, 0.2f));
    EXPECT_TRUE(colourNear(pixel(px(1.6, 4), py(-1, 4)), 0, 0, 0));
    clear();
    item.selected = true;
    // Hide() notes the time it is given in hiddenAt, and the item draws nothing, selected or not,
    // until Show().
    item.Hide(3);
    item.Render(PLAN_VIEW_TIME);
    EXPECT_TRUE(colourNear(pixel(px(1, 4), py(-1, 4)), 0, 0, 0));
    EXPECT_EQ(item.hiddenAt, 3);
    item.Show(5);
    item.Render(PLAN_VIEW_TIME);
    EXPECT_TRUE(colourNear(pixel(px(1, 4), py(-1, 4)), 1, 0, 0));
}

TEST_F(NodeRendering, ItemsDrawTheirSignAndSphereInTheNormalView)
{
    planCamera(2);
    // One call makes two consecutive display lists, the sphere at base and the cube at base + 1.
    // Both are deleted together at the end, starting from base.
    GLuint base = Item::CompileLists(0.5f);
    ASSERT_NE(base, 0u);
    Item item(0, 0, 0, ITEM_INCREASE_SPEED, true);
    item.sphereList = base;
    item.cubeList = base + 1;
    item.listsPending = false;
    item.Render(0);
    // Seen from above, the yellow sign's upright bar covers the centre; blending
    // the translucent sphere over it keeps it yellowish.
    auto c = centre();
    EXPECT_GT(c[0], 0.4f);
    EXPECT_GT(c[1], 0.4f);
    EXPECT_LT(c[2], 0.2f);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    glDeleteLists(base, 2);
}

// Each kind's sign is a shape of its own: drawn alone, face on, no two kinds
// cover the same pixels, so they stay apart in greyscale and for any eyes.
TEST_F(NodeRendering, EveryKindsSignHasItsOwnShape)
{
    GLuint base = Item::CompileLists(0.5f);
    ASSERT_NE(base, 0u);
    // An empty list takes the sphere's place, so calling it draws nothing and the pixels belong to
    // the sign alone.
    const GLuint noSphere = glGenLists(1);
    glNewList(noSphere, GL_COMPILE);
    glEndList();
    std::vector<std::vector<bool>> shapes;
    for (const ItemKind& kind : ItemKinds::all()) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-0.6, 0.6, -0.6, 0.6, -10, 10);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        Item item(0, 0, 0, kind.type, true);
        glTranslatef(0, -item.size, 0);
        item.sphereList = noSphere;
        item.cubeList = base + 1;
        item.listsPending = false;
        item.Render(0);
        // A pixel is three floats, 12 bytes, so GL's default row alignment of 4 adds no padding
        // and pixel i starts at 3 * i.
        std::vector<float> pixels(std::size_t(kSize) * kSize * 3);
        glReadPixels(0, 0, kSize, kSize, GL_RGB, GL_FLOAT, pixels.data());
        std::vector<bool> covered(std::size_t(kSize) * kSize);
        for (std::size_t i = 0; i < covered.size(); ++i)
            covered[i] = pixels[3 * i] + pixels[3 * i + 1] + pixels[3 * i + 2] > 0.15f;
        shapes.push_back(std::move(covered));
    }
    for (std::size_t a = 0; a < shapes.size(); ++a)
        for (std::size_t b = a + 1; b < shapes.size(); ++b) {
            // either counts the pixels covered by at least one sign, differ those covered by
            // exactly one. Two signs of 1000 pixels sharing 800 give 400 / 1200, about 0.33, and
            // pass; sharing 900 gives 200 / 1100, about 0.18, and fails.
            std::size_t either = 0, differ = 0;
            for (std::size_t i = 0; i < shapes[a].size(); ++i) {
                either += shapes[a][i] || shapes[b][i];
                differ += shapes[a][i] != shapes[b][i];
            }
            // Two blank pictures would make the ratio 0 / 0, so the test stops here before
            // dividing.
            ASSERT_GT(either, 0u);
            EXPECT_GT(double(differ) / double(either), 0.25)
                << ItemKinds::all()[a].name << " and " << ItemKinds::all()[b].name << " look alike";
        }
    glDeleteLists(noSphere, 1);
    glDeleteLists(base, 2);
}

} // namespace

// The plan view's batched drawing against the objects' own drawing: both on
// Mesa with the plan view's state, read back pixel by pixel.
#include "CSGGroup.h"
#include "CSGTranslation.h"
#include "GlContext.h"
#include "Item.h"
#include "LevelFloor.h"
#include "LevelGroupNode.h"
#include "PlanDrawing.h"
#include "SnakeStartMarker.h"
#include "Wall.h"

#include <GL/gl.h>

#include <memory>
#include <vector>

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

class PlanDrawingTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(gl.valid()) << gl.error(); }

    // The plan view's state and camera, zoomed so that the floor fills most of the view.
    static void planView()
    {
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(1, 1, 1, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        PlanDrawing::SetupState();
        PlanDrawing::LoadCamera(PlanCamera{0.11f, float(kWidth) / kHeight, -0.3f, 0.2f, kWidth, kHeight});
    }

    static std::vector<unsigned char> pixels()
    {
        std::vector<unsigned char> rgba(std::size_t(kWidth) * kHeight * 4);
        glFinish();
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return rgba;
    }

    template <class Node>
    Node* add(std::unique_ptr<Node> node, CSGGroup* into = nullptr)
    {
        Node* raw = node.get();
        (into ? into : &group)->AddChild(std::move(node));
        return raw;
    }
    Wall* addWall(float x, float z, float width, float depth, float angle, CSGGroup* into = nullptr)
    {
        Wall* wall = add(std::make_unique<Wall>(x, z, width, depth), into);
        wall->OrientationAngle = angle;
        return wall;
    }
    Item* addItem(float x, float z) { return add(std::make_unique<Item>(x, 0, z, ITEM_NORMAL, true)); }

    GlContext gl{kWidth, kHeight};
    LevelGroupNode group;
};

// A level with all that the plan view meets: the marker first, the floor,
// turned and overlapping walls (one on the floor's edge), items, the
// selection among both, a hidden item, a translation that moves the objects
// after it, and a nested group.
TEST_F(PlanDrawingTest, LooksLikeTheObjectsDrawnOneByOne)
{
    auto* marker = add(std::make_unique<SnakeStartMarker>());
    marker->x = 2;
    marker->angle = 30;
    add(std::make_unique<LevelFloor>());
    addWall(-5, -3, 4, 2, 0);
    addWall(-4, -2.5f, 3, 1, 30);
    addWall(6, 4, 2.5f, 0.5f, 137.5f)->selected = true;
    addWall(10, 0, 1, 8, 90);
    addWall(-7, 6, 2, 2, -45);
    for (int i = 0; i < 6; ++i)
        addItem(-8.5f + 3 * float(i), 5.5f);
    addItem(0, -6)->selected = true;
    addItem(3, -6)->visible = false;
    auto* move = add(std::make_unique<CSGTranslation>());
    move->VX = 1.5f;
    move->VZ = -2;
    addWall(-2, 2, 3, 3, 10);
    addItem(4, 1);
    auto* nested = add(std::make_unique<CSGGroup>());
    addWall(0, 0, 5, 1, 60, nested);
    addWall(-9, -7, 1.5f, 1.5f, 0);

    planView();
    group.Render(PLAN_VIEW_TIME);
    std::vector<unsigned char> oneByOne = pixels();

    planView();
    PlanDrawing drawing;
    drawing.itemSigns = false;
    drawing.Draw(group);
    std::vector<unsigned char> batched = pixels();

    // The items' signs come on top, in the game's colour of each kind: the
    // normal items' cyan is a colour no other line of this level has.
    planView();
    PlanDrawing withSigns;
    withSigns.Draw(group);
    std::vector<unsigned char> signed_ = pixels();
    int signPixels = 0;
    for (std::size_t p = 0; p < signed_.size(); p += 4)
        signPixels += std::abs(int(signed_[p]) - 102) <= 2 && signed_[p + 1] == 255 && signed_[p + 2] == 255 &&
                      !(oneByOne[p + 1] == 255 && oneByOne[p + 2] == 255 && oneByOne[p] != 255);
    EXPECT_GT(signPixels, 20) << "the plus signs of the normal items";

    int drawn = 0, differ = 0;
    for (std::size_t p = 0; p < oneByOne.size(); p += 4) {
        drawn += oneByOne[p] != 255 || oneByOne[p + 1] != 255 || oneByOne[p + 2] != 255;
        differ += oneByOne[p] != batched[p] || oneByOne[p + 1] != batched[p + 1] ||
                  oneByOne[p + 2] != batched[p + 2] || oneByOne[p + 3] != batched[p + 3];
    }
    EXPECT_GT(drawn, 1000) << "the level is in view";
    EXPECT_EQ(differ, 0);

    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    planView();
    glColor3f(0.25f, 0.5f, 0.75f);
    drawing.Draw(group);
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_FLOAT_EQ(colour[0], 0.25f) << "the current colour is kept";
    EXPECT_FLOAT_EQ(colour[2], 0.75f);
}

} // namespace

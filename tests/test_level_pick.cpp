// Picking level objects in GL selection mode, seen from above as the plan
// view draws them: outlines only (polygon mode GL_LINE), depth test on.
#include "CICubeMapNode.h"
#include "CSGGroup.h"
#include "CSGLight.h"
#include "CSGTranslation.h"
#include "GlContext.h"
#include "Item.h"
#include "LevelFloor.h"
#include "LevelGroupNode.h"
#include "LevelLoader.h"
#include "Wall.h"

#include <GL/glu.h>

#include <memory>
#include <vector>

namespace {

using Path = std::vector<int>;

class LevelPick : public GlTest {
protected:
    static constexpr float zoom = 0.125f; // 16 units across the 64 pixels

    void SetUp() override
    {
        GlTest::SetUp();
        auto group = std::make_unique<LevelGroupNode>();
        loader.levelGroup = group.get();
        loader.root.AddChild(std::move(group));
        auto floor = std::make_unique<LevelFloor>();
        loader.levelFloor = floor.get();
        loader.levelGroup->AddChild(std::move(floor));
        planView();
    }

    // The plan view's state and camera: outlines, depth test, looking down.
    static void planView()
    {
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        glEnable(GL_DEPTH_TEST);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-1, 1, -1, 1, -100, 100);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glScalef(zoom, zoom, 1);
        glRotatef(90, 1, 0, 0);
    }

    Wall* addWall(float x, float z, float width, float depth, float height = 1, CSGGroup* into = nullptr)
    {
        auto wall = std::make_unique<Wall>(x, z, width, depth);
        wall->height = height;
        Wall* raw = wall.get();
        (into ? into : loader.levelGroup)->AddChild(std::move(wall));
        return raw;
    }

    // The pick at world (x, z), in window pixels with y down.
    Path pick(double x, double z)
    {
        int px = int((x * zoom + 1) / 2 * kSize);
        int py = kSize - int((-z * zoom + 1) / 2 * kSize);
        return loader.Pick(px, py, PLAN_VIEW_TIME);
    }

    LevelLoader loader;
};

TEST_F(LevelPick, InsideOfAWallPicksItWhileOutlinesAreDrawn)
{
    addWall(-4, -4, 4, 4);
    addWall(4, 3, 3, 3);
    EXPECT_EQ(pick(-4, -4), (Path{0, 1}));
    EXPECT_EQ(pick(4, 3), (Path{0, 2}));
    EXPECT_EQ(pick(0, 0), (Path{0, 0})) << "the floor";

    // The view's state and matrices are as the pick found them.
    GLint mode[2];
    glGetIntegerv(GL_POLYGON_MODE, mode);
    EXPECT_EQ(mode[0], GL_LINE);
    GLfloat modelview[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    EXPECT_FLOAT_EQ(modelview[0], zoom);
    GLint matrixMode;
    glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
    EXPECT_EQ(matrixMode, GL_MODELVIEW);
    GLint renderMode;
    glGetIntegerv(GL_RENDER_MODE, &renderMode);
    EXPECT_EQ(renderMode, GL_RENDER);
}

TEST_F(LevelPick, NearerWinsThenTheSmallerPath)
{
    addWall(0, 0, 4, 4, 1);
    addWall(0, 0, 2, 2, 2); // taller: nearer the camera
    addWall(0, 0, 4, 4, 2);
    EXPECT_EQ(pick(0, 0), (Path{0, 2})) << "equal depth: the smaller index";
    EXPECT_EQ(pick(1.8, 1.8), (Path{0, 3})) << "only the tall wide wall and the low one";

    // A wall in a nested group at the same height as a later direct child.
    auto nested = std::make_unique<CSGGroup>();
    CSGGroup* inner = nested.get();
    loader.levelGroup->children.insert(loader.levelGroup->children.begin() + 1, std::move(nested));
    addWall(5, 5, 2, 2, 1, inner);
    addWall(5, 5, 2, 2, 1);
    EXPECT_EQ(pick(5, 5), (Path{0, 1, 0}));
    static_cast<Wall*>(inner->GetChild(0))->height = 0.5f;
    EXPECT_EQ(pick(5, 5), (Path{0, 5})) << "the direct child is taller now";
}

TEST_F(LevelPick, EmptySpaceGivesMinusOne)
{
    addWall(0, 0, 2, 2);
    EXPECT_EQ(pick(-7.5, 7.5), (Path{0, 0})) << "still on the 20 by 16 floor";
    loader.levelFloor->Width = 4;
    loader.levelFloor->Heigth = 4;
    EXPECT_EQ(pick(-7.5, 7.5), (Path{-1}));
    LevelLoader empty;
    EXPECT_EQ(empty.Pick(32, 32, PLAN_VIEW_TIME), (Path{-1})) << "no level group";
}

TEST_F(LevelPick, NodesThatAreNotLevelObjectsArePassedOver)
{
    loader.levelFloor->Width = 4;
    loader.levelFloor->Heigth = 4;
    auto light = std::make_unique<CSGLight>(0);
    loader.levelGroup->AddChild(std::move(light));
    auto sky = std::make_unique<CICubeMapNode>();
    CICubeMapNode* skyNode = sky.get();
    loader.levelGroup->AddChild(std::move(sky));
    addWall(5, 5, 2, 2);

    // The sky box does draw in selection mode, over the whole view.
    GLuint buffer[1024];
    glSelectBuffer(1024, buffer);
    glRenderMode(GL_SELECT);
    glInitNames();
    glPushName(0);
    skyNode->Render(PLAN_VIEW_TIME);
    ASSERT_GT(glRenderMode(GL_RENDER), 0);
    planView();

    EXPECT_EQ(pick(5, 5), (Path{0, 3}));
    EXPECT_EQ(pick(-6, -6), (Path{-1}));
    EXPECT_EQ(pick(0, 0), (Path{0, 0}));
}

// The pick draws only the objects whose bounds reach the pick point: turned
// walls, items, objects moved by a translation before them and a perspective
// view must keep their hits.
TEST_F(LevelPick, ObjectsAwayFromThePointArePassedOverButNoHitIsLost)
{
    // Thin turned walls: bounds that left out the turn would miss their far ends.
    addWall(-4, 0, 8, 0.5f)->OrientationAngle = 30;
    addWall(4, 0, 8, 0.5f)->OrientationAngle = -30;
    auto item = std::make_unique<Item>(-5, 0, 5, ITEM_NORMAL, true);
    item->Prepare();
    loader.levelGroup->AddChild(std::move(item));
    auto move = std::make_unique<CSGTranslation>();
    move->VX = 5;
    loader.levelGroup->AddChild(std::move(move));
    addWall(0, 5, 1, 1);

    EXPECT_EQ(pick(-4 + 3.5 * 0.866, -1.75), (Path{0, 1}));
    EXPECT_EQ(pick(4 - 3.5 * 0.866, -1.75), (Path{0, 2}));
    EXPECT_EQ(pick(-4.6, 5), (Path{0, 3})) << "the item's cube";
    EXPECT_EQ(pick(5, 5), (Path{0, 5})) << "the wall the translation moved";
    EXPECT_EQ(pick(0, 5), (Path{0, 0})) << "only the floor where the wall was";

    // In perspective, from low and near, at an animated time.
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45, 1, 0.5, 300);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(-5, 1.5, 9, -5, 0.5, 5, 0, 1, 0);
    GLdouble modelview[16], projection[16], wx, wy, wz;
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    ASSERT_TRUE(gluProject(-5, 0.5, 5.45, modelview, projection, viewport, &wx, &wy, &wz));
    EXPECT_EQ(loader.Pick(int(wx), kSize - int(wy), 2.5f), (Path{0, 3}));
}

TEST_F(LevelPick, AnOverflowingSelectionBufferGrows)
{
    // 4000 hits of five entries each: more than the first buffer holds.
    for (int i = 0; i < 4000; ++i)
        addWall(0, 0, 2, 2, i == 2500 ? 3.0f : 1.0f);
    EXPECT_EQ(pick(0, 0), (Path{0, 2501}));
    EXPECT_EQ(pick(0.5, 0.5), (Path{0, 2501})) << "and again with the grown buffer";
}

} // namespace

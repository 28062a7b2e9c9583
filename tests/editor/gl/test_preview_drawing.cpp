// The preview's batched drawing against the nodes drawing themselves, on Mesa
// at the preview pane's size.
#include "CLevelMapDoc.h"
#include "GlContext.h"
#include "Item.h"
#include "LevelGroupNode.h"
#include "PreviewRender.h"
#include "PreviewDrawing.h"
#include "PreviewTextures.h"
#include "Wall.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <vector>

namespace {

// The preview pane's share of a 1280 x 800 window.
constexpr int kWidth = 768;
constexpr int kHeight = 480;

std::vector<unsigned char> pixels()
{
    std::vector<unsigned char> rgb(std::size_t(kWidth) * kHeight * 3);
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    return rgb;
}

struct Comparison {
    int lit = 0;     // pixels that are not black in the nodes' own drawing
    int differ = 0;  // pixels whose colour the other picture does not show there
};

// Draws the document's level both ways at time and compares the pictures.
Comparison compareDrawings(CLevelMapDoc& doc, PreviewTextures& textures, float time)
{
    const float aspect = float(kWidth) / kHeight;
    const Matrix4Rows turn = Trackball::Matrix(Quaternion{});
    doc.SetAnimationTime(time);
    PreviewDrawing drawing(doc);
    RenderPreview(doc, textures, drawing, aspect, 1, turn);
    std::vector<unsigned char> batched = pixels();
    drawing.Release();

    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SetupPreviewGLState();
    LoadPreviewCamera(doc, aspect, 1, turn);
    doc.loader()->root.Render(time);
    std::vector<unsigned char> own = pixels();

    // A pixel differs when nothing within one pixel of it in the other
    // picture comes near its colour: rounding may move an edge by a pixel.
    auto near = [](const unsigned char* a, const unsigned char* b) {
        for (int c = 0; c < 3; ++c)
            if (std::abs(int(a[c]) - int(b[c])) > 6)
                return false;
        return true;
    };
    Comparison result;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const unsigned char* p = &own[(std::size_t(y) * kWidth + x) * 3];
            result.lit += p[0] > 8 || p[1] > 8 || p[2] > 8;
            bool matched = false;
            for (int dy = -1; dy <= 1 && !matched; ++dy)
                for (int dx = -1; dx <= 1 && !matched; ++dx) {
                    const int qx = x + dx, qy = y + dy;
                    if (qx >= 0 && qy >= 0 && qx < kWidth && qy < kHeight)
                        matched = near(p, &batched[(std::size_t(qy) * kWidth + qx) * 3]);
                }
            result.differ += !matched;
        }
    return result;
}

class PreviewDrawingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gl.valid()) << gl.error();
        glViewport(0, 0, kWidth, kHeight);
    }

    GlContext gl{kWidth, kHeight};
};

// The shipped levels list their items after their walls, so nothing is drawn
// in another order, and their spheres are large enough on screen to keep
// their tessellation: the pictures match but for a stray pixel of rounding.
TEST_F(PreviewDrawingTest, ShippedLevelsLookAsTheirNodesDrawThem)
{
    int levels = 0;
    for (const auto& entry : std::filesystem::directory_iterator("../Levels")) {
        if (entry.path().extension() != ".xml")
            continue;
        ++levels;
        CLevelMapDoc doc;
        std::string error;
        ASSERT_TRUE(doc.OpenLevel(entry.path().string(), error)) << error;
        PreviewTextures textures(doc);
        textures.Initialise();
        for (float time : {0.0f, 1.3f}) {
            Comparison c = compareDrawings(doc, textures, time);
            EXPECT_GT(c.lit, kWidth * kHeight / 4) << entry.path();
            EXPECT_LE(c.differ, 2) << entry.path() << " at " << time;
        }
        textures.Release();
    }
    EXPECT_GE(levels, 1);
}

// Items far off are a few pixels wide: drawn coarse and without their signs,
// which would cover a pixel or two inside the sphere. The coarse outline
// moves about seven pixels of each sphere and the missing sign one or two; a
// sphere lost or misplaced would change twenty or more.
TEST_F(PreviewDrawingTest, ItemsAFewPixelsWideKeepTheirSpheres)
{
    CLevelMapDoc doc;
    doc.NewLevel();
    doc.SetFloorSize(100, 100);
    constexpr int side = 10;
    for (int i = 0; i < side * side; ++i)
        doc.InsertItem(-45.0f + float(i % side) * 10.0f, -45.0f + float(i / side) * 10.0f);
    doc.Select(nullptr);
    PreviewTextures textures(doc);
    textures.Initialise();
    Comparison c = compareDrawings(doc, textures, 0.7f);
    EXPECT_GT(c.lit, kWidth * kHeight / 4);
    EXPECT_LE(c.differ, side * side * 10);
    textures.Release();
}

// The preview keeps its buffers between frames and sends again only what the
// document says changed. After each edit, the kept drawing must show what a
// drawing made afresh from the same document shows, pixel for pixel; edits of
// one object must not build the buffers anew.
TEST_F(PreviewDrawingTest, EditsShowAsInAFreshDrawing)
{
    CLevelMapDoc doc;
    doc.NewLevel();
    // Far enough that the far items are a few pixels wide and the near ones
    // get their signs: both kinds of sphere are drawn.
    doc.SetFloorSize(100, 100);
    const char* images[] = {"../data/Textures/Brick/brick.jpg", "../data/Textures/Wood/planks.jpg"};
    std::string error;
    std::vector<Wall*> walls;
    std::vector<Item*> items;
    for (int i = 0; i < 24; ++i) {
        const float x = -40.0f + float(i % 6) * 16.0f, z = -40.0f + float(i / 6) * 24.0f;
        Wall* wall = doc.BeginWall(x, z);
        doc.SetWallGeometry(wall, x, z, 6, 2);
        doc.EndWall(wall);
        ASSERT_TRUE(doc.AssignTexture(wall, images[i % 2], error)) << error;
        walls.push_back(wall);
        items.push_back(doc.InsertItem(x + 4, z + 5));
    }
    doc.Select(nullptr);
    PreviewTextures textures(doc);
    textures.Initialise();
    PreviewDrawing kept(doc);
    const float aspect = float(kWidth) / kHeight;
    const Matrix4Rows turn = Trackball::Matrix(Quaternion{});
    doc.SetAnimationTime(0.4f);
    RenderPreview(doc, textures, kept, aspect, 1, turn);

    struct Edit {
        const char* what;
        std::function<void()> apply;
        bool oneObject; // sent alone, without a new build
    };
    const Edit edits[] = {
        {"move a wall", [&] { doc.MoveObject(walls[3], 2, 3); }, true},
        {"move a far item near", [&] { doc.MoveObject(items[0], 0, 40); }, true},
        {"select a wall", [&] { doc.Select(walls[5]); }, true},
        {"select an item instead", [&] { doc.Select(items[20]); }, true},
        {"turn a wall", [&] { doc.SetWallAngle(walls[7], 30); }, true},
        {"resize a wall", [&] { doc.SetWallSize(walls[8], 3, 9); }, true},
        {"retexture a wall", [&] { doc.AssignTexture(walls[9], "../data/Textures/Stone/marble.jpg", error); }, true},
        {"place a texture", [&] { doc.SetTexturePlacement(walls[10], TexturePlacement::ScaleX, 2.5f); }, true},
        {"drag two objects", [&] {
             doc.SelectObjects({walls[12], static_cast<LevelObject*>(items[13])});
             doc.MoveSelection(-3, 2);
         }, false},
        {"undo the drag", [&] { doc.Undo(); }, false},
        {"delete them", [&] { doc.DeleteSelection(); }, false},
        {"insert an item", [&] { doc.InsertItem(-10, 10); }, false},
        {"undo the insert", [&] { doc.Undo(); }, false},
    };
    for (const Edit& edit : edits) {
        const std::size_t builds = kept.Builds(), sent = kept.ObjectsSent();
        edit.apply();
        doc.SetAnimationTime(doc.AnimationTime() + 0.3f);
        RenderPreview(doc, textures, kept, aspect, 1, turn);
        const std::vector<unsigned char> afterEdit = pixels();
        if (edit.oneObject) {
            EXPECT_EQ(kept.Builds(), builds) << edit.what;
            EXPECT_LE(kept.ObjectsSent() - sent, 2u) << edit.what;
        }
        PreviewDrawing fresh(doc);
        RenderPreview(doc, textures, fresh, aspect, 1, turn);
        const std::vector<unsigned char> afresh = pixels();
        fresh.Release();
        EXPECT_TRUE(afterEdit == afresh) << edit.what;
    }
    kept.Release();
    textures.Release();
}

} // namespace

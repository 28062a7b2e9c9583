// The 3D preview as a real widget under X: trackball drag, click selection,
// the context menu, release on destruction, and a picture of every shipped level.
#include "C3DGLView.h"
#include "CLevelMapDoc.h"
#include "CMainFrame.h"
#include "Item.h"
#include "LevelFloor.h"
#include "LevelGroupNode.h"
#include "SceneWalk.h"
#include "TexturedSurface.h"
#include "Wall.h"

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace fs = std::filesystem;

namespace {

// The preview's pane in a 1280 x 800 main window.
constexpr int kPaneWidth = 768;
constexpr int kPaneHeight = 480;

class PreviewView : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc.NewLevel();
        view = std::make_unique<C3DGLView>(doc);
        view->resize(kPaneWidth, kPaneHeight);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }

    QImage frame() { return view->grabFramebuffer(); }
    QPoint middle() const { return QPoint(kPaneWidth / 2, kPaneHeight / 2); }

    // A wall standing over the start marker in the middle of the floor.
    Wall* middleWall()
    {
        Wall* wall = doc.BeginWall(0, 0);
        doc.SetWallGeometry(wall, 0, 0, 6, 6);
        doc.EndWall(wall);
        doc.Select(nullptr);
        return wall;
    }

    CLevelMapDoc doc;
    std::unique_ptr<C3DGLView> view;
};

int distinctColours(const QImage& image)
{
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4)
            colours.insert(image.pixel(x, y));
    return int(colours.size());
}

TEST_F(PreviewView, ShiftDragTurnsTheLevelAndAShiftClickDoesNot)
{
    QImage before = frame();
    QTest::mousePress(view.get(), Qt::LeftButton, Qt::ShiftModifier, middle());
    EXPECT_TRUE(view->rotating());
    QTest::mouseRelease(view.get(), Qt::LeftButton, Qt::ShiftModifier, middle());
    EXPECT_FALSE(view->rotating());
    EXPECT_EQ(view->rotation(), Trackball::Matrix(Quaternion{})) << "a Shift-click without moving";
    EXPECT_EQ(doc.selection(), nullptr) << "a Shift-click does not pick";

    QTest::mousePress(view.get(), Qt::LeftButton, Qt::ShiftModifier, middle());
    for (int step = 1; step <= 10; ++step)
        QTest::mouseMove(view.get(), middle() + QPoint(12 * step, 0));
    QTest::mouseRelease(view.get(), Qt::LeftButton, Qt::ShiftModifier, middle() + QPoint(120, 0));
    const Matrix4Rows& m = view->rotation();
    // Turned about the vertical axis, the front of the level towards the right.
    EXPECT_NEAR(m[5], 1.0f, 1e-4f);
    EXPECT_GT(m[2], 0.1f);
    EXPECT_NE(frame(), before);
}

TEST_F(PreviewView, APlainClickSelectsAndAMissClears)
{
    Wall* wall = middleWall();
    QSignalSpy status(view.get(), &CGLView::statusText);
    QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier, middle());
    EXPECT_EQ(doc.selection(), wall);
    ASSERT_EQ(status.count(), 1);
    std::size_t index = doc.loader()->levelGroup->children.size() - 1;
    EXPECT_EQ(status.at(0).at(0).toString(), QString("Path of picked object = 0 -> %1 -> ").arg(index));

    // The sky above the floor holds nothing to pick.
    QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier, QPoint(kPaneWidth / 2, 5));
    EXPECT_EQ(doc.selection(), nullptr);
}

TEST_F(PreviewView, ContextMenuTogglesAnimation)
{
    QTest::mouseClick(view.get(), Qt::RightButton, Qt::NoModifier, middle());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->contextMenu()));
    ASSERT_EQ(view->contextMenu()->actions().size(), 1);
    EXPECT_EQ(view->toggleAnimationAction()->text(), "&Toggle Animation");
    view->toggleAnimationAction()->trigger();
    view->contextMenu()->close();
    EXPECT_TRUE(doc.IsAnimating());
    view->toggleAnimationAction()->trigger();
    EXPECT_FALSE(doc.IsAnimating());
}

TEST_F(PreviewView, DestructionReleasesTheGLObjectsAndKeepsTheTable)
{
    std::string error;
    ASSERT_TRUE(doc.AssignTexture(doc.loader()->levelFloor, "../data/Textures/Ground/grass.jpg", error)) << error;
    doc.InsertItem(2, 2);
    Item* item = doc.InsertItem(3, 3);
    frame();
    ASSERT_NE(doc.loader()->levelFloor->GetTextureName(), 0u);
    ASSERT_NE(item->sphereList, 0u);
    view.reset();
    EXPECT_FALSE(doc.HasGLScope());
    // No node keeps a name of the context that went with the view.
    EXPECT_EQ(doc.loader()->levelFloor->GetTextureName(), 0u);
    EXPECT_EQ(item->sphereList, 0u);
    EXPECT_EQ(item->sphereMapTexture, 0u);
    ASSERT_EQ(doc.textures().rows.size(), 2u);
    EXPECT_EQ(doc.textures().rows[1].fileName, "../data/Textures/Ground/grass.jpg");
    EXPECT_EQ(doc.textures().rows[1].useCount, 1);
}

// Opens every shipped level and keeps a picture of the preview in
// build/screenshots for a person to look at.
TEST_F(PreviewView, EveryShippedLevelIsDrawnTextured)
{
    fs::path out = fs::path(COILRUN_BIN_DIR) / ".." / "screenshots";
    fs::create_directories(out);
    std::vector<fs::path> levels;
    for (const auto& entry : fs::directory_iterator("../Levels"))
        if (entry.path().extension() == ".xml")
            levels.push_back(entry.path());
    std::sort(levels.begin(), levels.end());
    ASSERT_FALSE(levels.empty());
    for (const fs::path& level : levels) {
        std::string error;
        ASSERT_TRUE(doc.OpenLevel(level.string(), error)) << error;
        QImage image = frame();
        EXPECT_TRUE(image.save(QString::fromStdString((out / ("preview_" + level.stem().string() + ".png")).string())));
        EXPECT_GT(distinctColours(image), 200) << level << ": textured surfaces show many colours";
        ForEachNode(doc.loader()->root, [&](CSGNode& node) {
            if (auto* surface = dynamic_cast<TexturedSurface*>(&node)) {
                EXPECT_NE(surface->GetTextureName(), 0u) << level << " TextureID " << surface->GetTextureID();
            }
        });
    }
}

// The preview in its pane of the 1280 x 800 main window, with every shipped
// level open: pictures of the whole editor in build/screenshots.
TEST(PreviewInMainWindow, EveryShippedLevelInTheEditor)
{
    CLevelMapDoc doc;
    doc.NewLevel();
    QTemporaryDir dir;
    QSettings settings{dir.filePath("settings.ini"), QSettings::IniFormat};
    CMainFrame frame(doc, settings);
    auto* preview = new C3DGLView(doc);
    frame.SetPane(0, 1, preview);
    QObject::connect(preview, &CGLView::statusText, &frame, &CMainFrame::SetStatusText);
    frame.resize(1280, 800);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    fs::path out = fs::path(COILRUN_BIN_DIR) / ".." / "screenshots";
    fs::create_directories(out);
    for (const char* level : {"ground", "level2_desert", "level3_courtyard", "level4_foundry", "level5_temple",
                              "level6_volcano"}) {
        ASSERT_TRUE(frame.OpenLevelFile(QString("../Levels/%1.xml").arg(level))) << level;
        QTest::qWait(100);
        QImage pane = preview->grabFramebuffer();
        EXPECT_GT(distinctColours(pane), 200) << level;
        EXPECT_TRUE(frame.grab().save(QString::fromStdString((out / "editor_").string()) + level + ".png"));
    }
    // A click in the preview selects there and shows the path in the status bar.
    QTest::mouseClick(preview, Qt::LeftButton, Qt::NoModifier, QPoint(preview->width() / 2, preview->height() / 2));
    EXPECT_NE(doc.selection(), nullptr);
}

} // namespace

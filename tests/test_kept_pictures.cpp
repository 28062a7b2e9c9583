// What the game keeps from frame to frame, the sky's picture and the still
// part of the level, must leave its picture as drawing it anew gives: every
// shipped level played for a while, with the camera turned and the window
// resized on the way, each kept picture checked against the same moment
// drawn without it.
#define GL_GLEXT_PROTOTYPES
#include "BitmapFont.h"
#include "CICubeMapNode.h"
#include "GameArt.h"
#include "GameFrame.h"
#include "GameLevel.h"
#include "GlContext.h"
#include "Item.h"
#include "LevelFloor.h"
#include "LevelGroupNode.h"
#include "LevelLoader.h"
#include "StillScene.h"
#include "SceneWalk.h"
#include "TestFiles.h"
#include "Wall.h"
#include "XmlDocument.h"

#include "SteadyView.h"

#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int surfaceWidth = 800;
constexpr int surfaceHeight = 600;
// Frames differing only where the sky's sampling changed would still pass;
// here the kept sky is the very pixels drawn, and the frames match exactly.
constexpr double minimumPsnr = 35.0;

std::vector<unsigned char> readFrame(int w, int h)
{
    std::vector<unsigned char> pixels(std::size_t(w) * h * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// Peak signal-to-noise ratio of b against a in dB; infinite when they are equal.
double psnr(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b)
{
    double sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const double d = double(a[i]) - double(b[i]);
        sum += d * d;
    }
    if (sum == 0)
        return INFINITY;
    return 10 * std::log10(255.0 * 255.0 / (sum / double(a.size())));
}

// Loads the level at path, quiet, and starts a game in it.
bool startGame(GameLevel& level, const std::string& path)
{
    level.warnings = nullptr;
    level.skippedText = nullptr;
    if (!level.loadLevel(path))
        return false;
    level.newGame();
    level.paused = false;
    return true;
}

void drawFrame(GameLevel& level, const BitmapFont& font, int w, int h, int elapsedMs)
{
    glViewport(0, 0, w, h);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    drawGameFrame(level, nullptr, font, FrameView{w, h, false}, elapsedMs, nullptr);
}

std::vector<std::string> shippedLevelPaths()
{
    std::vector<std::string> paths;
    for (const auto& level : shippedLevels())
        paths.push_back("../Levels/" + level.filename().string());
    return paths;
}

// A framebuffer object of the surface's size, bound while it lives.
class OffscreenTarget {
public:
    OffscreenTarget()
    {
        glGenRenderbuffers(2, buffers_);
        glBindRenderbuffer(GL_RENDERBUFFER, buffers_[0]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, surfaceWidth, surfaceHeight);
        glBindRenderbuffer(GL_RENDERBUFFER, buffers_[1]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, surfaceWidth, surfaceHeight);
        glGenFramebuffers(1, &framebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers_[0]);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, buffers_[1]);
    }
    ~OffscreenTarget()
    {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &framebuffer_);
        glDeleteRenderbuffers(2, buffers_);
    }
    bool complete() const { return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE; }

private:
    GLuint buffers_[2] = {0, 0};
    GLuint framebuffer_ = 0;
};

// The game draws into its window; the editor's preview into a framebuffer
// object, which keeps its rows the other way up.
class KeptPictureTarget : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gl.valid()) << gl.error();
        if (GetParam()) {
            offscreen.emplace();
            ASSERT_TRUE(offscreen->complete());
        }
        loadGameArt(font);
    }

    // Plays a shipped level for the fixed frame times of a scripted run: the
    // camera turns in every frame from 15 to 20 and the window shrinks at
    // frame 30. After each frame, afterFrame(w, h) with the frame's size.
    template <typename AfterFrame>
    void playScriptedRun(GameLevel& level, AfterFrame&& afterFrame)
    {
        int w = surfaceWidth, h = surfaceHeight;
        for (int frame = 0; frame < 40; ++frame) {
            if (frame >= 15 && frame <= 20)
                level.input(GameInput::ViewLeft);
            if (frame == 30) {
                w = 640;
                h = 480;
            }
            drawFrame(level, font, w, h, 16);
            level.paused = false;
            afterFrame(w, h);
        }
    }

    GlContext gl{surfaceWidth, surfaceHeight};
    std::optional<OffscreenTarget> offscreen;
    BitmapFont font;
};

using SkyPicture = KeptPictureTarget;

TEST_P(SkyPicture, KeptSkyLeavesEveryShippedLevelAsDrawnAnew)
{
    const std::vector<std::string> levels = shippedLevelPaths();
    ASSERT_EQ(levels.size(), 12u);
    for (const std::string& path : levels) {
        SCOPED_TRACE(path);
        GameLevel level(true);
        ASSERT_TRUE(startGame(level, path));
        // The sky alone: a kept still part would stand for it.
        level.stillScene.enabled = false;
        int w = 0, h = 0;
        playScriptedRun(level, [&](int frameWidth, int frameHeight) {
            w = frameWidth;
            h = frameHeight;
        });
        const std::vector<unsigned char> kept = readFrame(w, h);

        ASSERT_NE(level.loader->cubeMap, nullptr);
        level.loader->cubeMap->cubeMap.release();
        level.loader->cubeMap->loadPending = true;
        drawFrame(level, font, w, h, 0); // the same moment: no step, the same clock
        const std::vector<unsigned char> anew = readFrame(w, h);
        EXPECT_GE(psnr(anew, kept), minimumPsnr);
    }
}

// The game clears nothing under a sky that is drawn first, since the sky
// fills the frame and depth is cleared after it: nothing the buffers held
// before, colour or depth, may show through anywhere, whether the level is
// drawn whole or with its still part.
TEST(SkyFill, AFrameOverTheFrameBeforeShowsNothingOfIt)
{
    GlContext gl(surfaceWidth, surfaceHeight);
    ASSERT_TRUE(gl.valid()) << gl.error();
    BitmapFont font;
    loadGameArt(font);
    const FrameView view{surfaceWidth, surfaceHeight, false};
    for (bool keepStill : {false, true})
        for (const std::string& path : shippedLevelPaths()) {
            SCOPED_TRACE(path + (keepStill ? ", still part kept" : ", drawn whole"));
            GameLevel level(true);
            ASSERT_TRUE(startGame(level, path));
            level.stillScene.enabled = keepStill;
            ASSERT_EQ(frameClearMask(level, view), GLbitfield(0));
            for (int frame = 0; frame < 20; ++frame) {
                drawFrame(level, font, surfaceWidth, surfaceHeight, 16);
            }
            const std::vector<unsigned char> cleared = readFrame(surfaceWidth, surfaceHeight);
            // Nothing kept: the sky and the still part are drawn anew over
            // magenta, and depths nearer than anything the level draws.
            ASSERT_NE(level.loader->cubeMap, nullptr);
            level.loader->cubeMap->cubeMap.release();
            level.loader->cubeMap->loadPending = true;
            level.stillScene.forget();
            glClearColor(1, 0, 1, 1);
            glClearDepth(0);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            glClearDepth(1);
            glClear(frameClearMask(level, view));
            drawGameFrame(level, nullptr, font, view, 0, nullptr); // the same moment again
            EXPECT_EQ(readFrame(surfaceWidth, surfaceHeight), cleared);
        }
}

TEST(SkyFill, ColourIsClearedInOutlinesAndWithoutASkyFirst)
{
    GlContext gl(surfaceWidth, surfaceHeight);
    ASSERT_TRUE(gl.valid()) << gl.error();
    const GLbitfield both = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
    GameLevel level(true);
    level.warnings = nullptr;
    level.skippedText = nullptr;
    EXPECT_EQ(frameClearMask(level, FrameView{surfaceWidth, surfaceHeight, false}), both); // no level
    ASSERT_TRUE(level.loadLevel(shippedLevelPaths().front()));
    EXPECT_EQ(frameClearMask(level, FrameView{surfaceWidth, surfaceHeight, true}), both);
    ASSERT_TRUE(level.loadLevel(std::string(COILRUN_TEST_DATA) + "/simulate/open.xml"));
    EXPECT_EQ(frameClearMask(level, FrameView{surfaceWidth, surfaceHeight, false}), both);
    // A sky that is not the first thing drawn covers what came before it.
    ASSERT_TRUE(level.loadLevel(shippedLevelPaths().front()));
    auto& children = level.loader->root.children;
    std::rotate(children.begin(), children.begin() + 1, children.end());
    EXPECT_EQ(frameClearMask(level, FrameView{surfaceWidth, surfaceHeight, false}), both);
}

// The level's drawing nodes (sky, floors, walls, items) in the order the tree
// draws them, upper case for those stillNodes keeps: C, F, W, I.
std::string stillLetters(const std::string& scene)
{
    TempFile file(scene);
    LevelLoader loader;
    XmlDocument document;
    document.skippedOutput = nullptr;
    if (!loader.Load(file.path(), document))
        return "unreadable: " + document.errorMessage;
    const auto still = StillScene::stillNodes(loader.root);
    std::string letters;
    ForEachNode(loader.root, [&](CSGNode& node) {
        char letter = 0;
        if (dynamic_cast<CICubeMapNode*>(&node))
            letter = 'c';
        else if (dynamic_cast<LevelFloor*>(&node))
            letter = 'f';
        else if (dynamic_cast<Wall*>(&node))
            letter = 'w';
        else if (dynamic_cast<Item*>(&node))
            letter = 'i';
        if (letter)
            letters += still.contains(&node) ? char(letter - 'a' + 'A') : letter;
    });
    return letters;
}

TEST(StillScene, StillNodesAreTheSkyFloorsAndWallsThatNothingMoves)
{
    const std::string sky = "<CICubeMapNode TextureBaseName = \"sky.png\" />\n";
    const std::string floor = "<LevelFloor Width = \"20\" Heigth = \"20\" />\n";
    const std::string wall = "<Wall CenterX = \"2\" />\n";
    const std::string item = "<Item />\n";
    const std::string turning = "<CSGAnimRotation AxisY = \"1\" AngularSpeedDPS = \"30\" />\n";
    const std::string light = "<CSGLight PT1 = \"1\" />\n";
    auto group = [](const std::string& children, bool saveLights = true) {
        return std::string("<CSGGroup SaveLightState = \"") + (saveLights ? "1" : "0") + "\" >\n" + children +
               "</CSGGroup>\n";
    };
    const struct {
        const char* what;
        std::string children;
        const char* letters;
    } cases[] = {
        {"a level with fixed lights and transformations", sky + light + "<CSGTranslation VX = \"1\" />\n" + floor +
                                                             wall + item,
         "CFWi"},
        {"a turning wall before the floor", sky + group(turning + wall) + floor + wall, "CwFW"},
        {"a transformation moves only the rest of its group", floor + group(group(turning) + wall), "FW"},
        {"a light that turns lights everything after it", sky + group(turning + light, false) + floor + wall,
         "cfw"},
        {"an item ends the still part", sky + floor + item + wall, "CFiw"},
        {"a sky after something moving ends it too", group(turning + wall) + sky + floor, "wcf"},
        {"a sky alone keeps its own copy", sky + item, "ci"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(stillLetters(group(c.children)), c.letters) << c.what;
}

using StillPicture = KeptPictureTarget;

TEST_P(StillPicture, EveryFrameOfEveryShippedLevelIsTheWholeTreeDrawn)
{
    for (const std::string& path : shippedLevelPaths()) {
        SCOPED_TRACE(path);
        GameLevel level(true);
        ASSERT_TRUE(startGame(level, path));
        int differing = 0;
        playScriptedRun(level, [&](int w, int h) {
            const std::vector<unsigned char> kept = readFrame(w, h);
            level.stillScene.enabled = false;
            drawFrame(level, font, w, h, 0); // the same moment: no step, the same clock
            level.stillScene.enabled = true;
            differing += readFrame(w, h) != kept;
        });
        EXPECT_EQ(differing, 0);
    }
}

// A floor with a wall across the view, and behind it a wall that a
// transformation moves, partly hidden: the kept depth must hide it.
const char* const hiddenBehindAWall = R"(<CSGGroup SaveLightState = "1" >
<GameSettingsNode NormalItemsNumber = "0" SnakeInitialPosZ = "-6" />
<TexturesNode NumTextures = "0" />
<CSGLight DC0 = "1" DC1 = "1" DC2 = "1" PT0 = "0.3" PT1 = "1" PT2 = "0.2" />
<LevelGroupNode SaveLightState = "1" >
<LevelFloor Width = "20" Heigth = "20" />
<Wall CenterZ = "4" Width = "8" Depth = "0.5" />
</LevelGroupNode>
<CSGGroup SaveLightState = "1" >
<CSGTranslation VZ = "3.5" />
<CSGAnimRotation AxisY = "1" AngularSpeedDPS = "0" />
<Wall Width = "4" Depth = "0.2" />
</CSGGroup>
</CSGGroup>
)";

TEST(StillScene, TheKeptPictureStandsForTheStillNodesUntilForgotten)
{
    GlContext gl(surfaceWidth, surfaceHeight);
    ASSERT_TRUE(gl.valid()) << gl.error();
    BitmapFont font;
    loadGameArt(font);
    TempFile file(hiddenBehindAWall);
    GameLevel level(true);
    ASSERT_TRUE(startGame(level, file.path()));
    level.stillScene.enabled = false;
    drawFrame(level, font, surfaceWidth, surfaceHeight, 0);
    const std::vector<unsigned char> whole = readFrame(surfaceWidth, surfaceHeight);
    level.stillScene.enabled = true;
    // The view stands still: the last of these frames keeps the picture.
    for (int frame = 0; frame < SteadyView<int>::framesToSteady; ++frame) {
        drawFrame(level, font, surfaceWidth, surfaceHeight, 0);
        EXPECT_EQ(readFrame(surfaceWidth, surfaceHeight), whole);
    }
    drawFrame(level, font, surfaceWidth, surfaceHeight, 0); // copies it back
    EXPECT_EQ(readFrame(surfaceWidth, surfaceHeight), whole);

    // A still wall moved behind its back still shows where it was kept.
    Wall* front = nullptr;
    ForEachNode(*level.loader->levelGroup, [&front](CSGNode& node) {
        if (auto* wall = dynamic_cast<Wall*>(&node))
            front = wall;
    });
    ASSERT_NE(front, nullptr);
    front->x = 6;
    drawFrame(level, font, surfaceWidth, surfaceHeight, 0);
    EXPECT_EQ(readFrame(surfaceWidth, surfaceHeight), whole);
    level.stillScene.forget();
    drawFrame(level, font, surfaceWidth, surfaceHeight, 0);
    EXPECT_NE(readFrame(surfaceWidth, surfaceHeight), whole);
}

INSTANTIATE_TEST_SUITE_P(Targets, StillPicture, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "FramebufferObject" : "Window";
                         });

INSTANTIATE_TEST_SUITE_P(Targets, SkyPicture, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "FramebufferObject" : "Window";
                         });

} // namespace

// The sky kept from frame to frame must leave the game's picture as drawing
// it anew gives: every shipped level played for a while, with the camera
// turned and the window resized on the way, then the same moment drawn again
// after the kept sky is dropped.
#define GL_GLEXT_PROTOTYPES
#include "BitmapFont.h"
#include "CICubeMapNode.h"
#include "GameArt.h"
#include "GameFrame.h"
#include "GameLevel.h"
#include "GlContext.h"
#include "LevelLoader.h"
#include "TestFiles.h"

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

// Loads the level at path, quiet and on the clock now, and starts a game in it.
bool startGame(GameLevel& level, const std::string& path, int& now)
{
    level.clock = [&now] { return now; };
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
class SkyPicture : public ::testing::TestWithParam<bool> {};

TEST_P(SkyPicture, KeptSkyLeavesEveryShippedLevelAsDrawnAnew)
{
    GlContext gl(surfaceWidth, surfaceHeight);
    ASSERT_TRUE(gl.valid()) << gl.error();
    std::optional<OffscreenTarget> offscreen;
    if (GetParam()) {
        offscreen.emplace();
        ASSERT_TRUE(offscreen->complete());
    }
    BitmapFont font;
    loadGameArt(font);
    const std::vector<std::string> levels = shippedLevelPaths();
    ASSERT_EQ(levels.size(), 6u);
    for (const std::string& path : levels) {
        SCOPED_TRACE(path);
        int now = 0;
        GameLevel level(true);
        ASSERT_TRUE(startGame(level, path, now));
        // The fixed frame times of a scripted run; the camera turns, and the
        // window shrinks for the last frames.
        int w = surfaceWidth, h = surfaceHeight;
        for (int frame = 0; frame < 40; ++frame) {
            if (frame == 15)
                level.onKey('a');
            if (frame == 30) {
                w = 640;
                h = 480;
            }
            now += 16;
            drawFrame(level, font, w, h, 16);
            level.paused = false;
        }
        const std::vector<unsigned char> kept = readFrame(w, h);

        ASSERT_NE(level.loader->cubeMap, nullptr);
        level.loader->cubeMap->cubeMap.release();
        level.loader->cubeMap->loadPending = true;
        drawFrame(level, font, w, h, 0); // the same moment: no step, the same clock
        const std::vector<unsigned char> anew = readFrame(w, h);
        EXPECT_GE(psnr(anew, kept), minimumPsnr);
    }
}

// The game clears only depth under a sky that fills the frame: what the buffer
// held before must not show through anywhere.
TEST(SkyFill, AFrameOverTheFrameBeforeShowsNothingOfIt)
{
    GlContext gl(surfaceWidth, surfaceHeight);
    ASSERT_TRUE(gl.valid()) << gl.error();
    BitmapFont font;
    loadGameArt(font);
    const FrameView view{surfaceWidth, surfaceHeight, false};
    for (const std::string& path : shippedLevelPaths()) {
        SCOPED_TRACE(path);
        int now = 0;
        GameLevel level(true);
        ASSERT_TRUE(startGame(level, path, now));
        ASSERT_EQ(frameClearMask(level, view), GLbitfield(GL_DEPTH_BUFFER_BIT));
        for (int frame = 0; frame < 20; ++frame) {
            now += 16;
            drawFrame(level, font, surfaceWidth, surfaceHeight, 16);
        }
        const std::vector<unsigned char> cleared = readFrame(surfaceWidth, surfaceHeight);
        glClearColor(1, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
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

INSTANTIATE_TEST_SUITE_P(Targets, SkyPicture, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "FramebufferObject" : "Window";
                         });

} // namespace

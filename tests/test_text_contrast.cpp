// The menu's and the heads-up display's text against what lies behind it, on
// every shipped level, measured in rendered frames: each word must stand out
// from the brightest backdrop pixel behind it by at least 4.5:1.
#include "BitmapFont.h"
#include "GameArt.h"
#include "GameFrame.h"
#include "GameLevel.h"
#include "GameMenu.h"
#include "GlContext.h"
#include "StillMenuHost.h"
#include "TextPanel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {


using Frame = std::vector<unsigned char>;

Frame readFrame(int width, int height)
{
    Frame pixels(std::size_t(width) * height * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

double luminance(const unsigned char* rgb)
{
    double sum = 0;
    const double weights[3] = {0.2126, 0.7152, 0.0722};
    for (int c = 0; c < 3; ++c) {
        double v = rgb[c] / 255.0;
        v = v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        sum += weights[c] * v;
    }
    return sum;
}

struct Word {
    int left, right, bottom, top;
    double contrast;
};

// The text is what differs between the frame with text and the same frame
// drawn without glyphs. Rows of text are runs of image rows holding text;
// words are runs of columns in them, split at gaps of half a glyph. A word's
// colour is its brightest text pixel (the glyph's core), its backdrop the
// brightest pixel of the frame without glyphs anywhere in the word's box.
std::vector<Word> measureWords(const Frame& withText, const Frame& without, int width, int height, int glyph)
{
    auto differs = [&](int x, int y) {
        const std::size_t i = (std::size_t(y) * width + x) * 3;
        for (int c = 0; c < 3; ++c)
            if (std::abs(int(withText[i + c]) - int(without[i + c])) > 2)
                return true;
        return false;
    };
    std::vector<bool> rowHasText(height, false);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width && !rowHasText[y]; ++x)
            rowHasText[y] = differs(x, y);
    std::vector<Word> words;
    for (int y = 0; y < height;) {
        if (!rowHasText[y]) {
            ++y;
            continue;
        }
        int bottom = y;
        while (y < height && rowHasText[y])
            ++y;
        int top = y - 1;
        std::vector<bool> column(width, false);
        for (int x = 0; x < width; ++x)
            for (int r = bottom; r <= top && !column[x]; ++r)
                column[x] = differs(x, r);
        for (int x = 0; x < width;) {
            if (!column[x]) {
                ++x;
                continue;
            }
            int left = x, right = x, gap = 0;
            for (; x < width && gap < glyph / 2; ++x) {
                if (column[x]) {
                    right = x;
                    gap = 0;
                } else {
                    ++gap;
                }
            }
            double text = 0, backdrop = 0;
            for (int r = bottom; r <= top; ++r)
                for (int c = left; c <= right; ++c) {
                    const std::size_t i = (std::size_t(r) * width + c) * 3;
                    backdrop = std::max(backdrop, luminance(&without[i]));
                    if (differs(c, r))
                        text = std::max(text, luminance(&withText[i]));
                }
            double contrast = (std::max(text, backdrop) + 0.05) / (std::min(text, backdrop) + 0.05);
            words.push_back({left, right, bottom, top, contrast});
        }
    }
    return words;
}

void checkLevels(int width, int height)
{
    GlContext gl(width, height);
    ASSERT_TRUE(gl.valid()) << gl.error();
    BitmapFont font;
    GameArt art = loadGameArt(font);
    ASSERT_NE(art.fontTexture, 0u);
    font.drawSize = textSizeFor(height);
    // The same page and heads-up display with no glyph drawn: lists that do not exist draw nothing.
    BitmapFont blank;
    blank.texture = font.texture;
    blank.glyphSize = font.glyphSize;
    blank.drawSize = font.drawSize;
    blank.listBase = 1u << 30;

    std::vector<std::filesystem::path> levels;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(COILRUN_SOURCE_DIR) + "/Levels"))
        if (entry.path().extension() == ".xml")
            levels.push_back(entry.path());
    std::sort(levels.begin(), levels.end());
    ASSERT_GE(levels.size(), 6u);

    for (const auto& path : levels) {
        SCOPED_TRACE(path.filename().string() + " at " + std::to_string(width) + "x" + std::to_string(height));
        GameLevel level(true);
        level.warnings = nullptr;
        level.skippedText = nullptr;
        level.clockMs = 7000;
        ASSERT_TRUE(level.loadLevel(path.string()));
        level.newGame(); // the start message, score and lives
        StillMenuHost host(width, height, true);
        GameMenu menu(host);
        menu.textSize = font.drawSize;
        menu.lineHeight = std::int16_t(font.drawSize);
        menu.showMainMenu();
        menu.visible = true;

        auto draw = [&](const BitmapFont& f) {
            glViewport(0, 0, width, height);
            glClearColor(0, 0, 0, 0);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            drawGameFrame(level, &menu, f, FrameView{width, height, false, true}, 0, nullptr);
            glFinish();
            return readFrame(width, height);
        };
        const Frame withText = draw(font);
        const Frame without = draw(blank);
        std::vector<Word> words = measureWords(withText, without, width, height, font.drawSize);
        // Title, four entries (two words in three), the start message's four
        // words, score, lives and the sound sign.
        EXPECT_GE(words.size(), 14u);
        int tallest = 0;
        double lowest = 1e9;
        for (const Word& word : words) {
            lowest = std::min(lowest, word.contrast);
            EXPECT_GE(word.contrast, 4.5) << "the word at x " << word.left << "-" << word.right << ", y "
                                          << word.bottom << "-" << word.top;
            tallest = std::max(tallest, word.top - word.bottom + 1);
        }
        EXPECT_GE(tallest, font.drawSize / 2) << "the text grows with the window";
        std::printf("%s at %dx%d: %zu words, lowest contrast %.2f:1\n", path.filename().c_str(), width, height,
                    words.size(), lowest);
    }
    font.release();
}

TEST(TextContrast, MenuAndHudAreReadableOnEveryLevelAt800x600)
{
    checkLevels(800, 600);
}

TEST(TextContrast, MenuAndHudAreReadableOnEveryLevelAt1920x1080)
{
    checkLevels(1920, 1080);
}

} // namespace

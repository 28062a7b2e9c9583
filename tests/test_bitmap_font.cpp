// The bitmap font on a real GL context: glyph placement, the sheet layout, state left alone.
#include "BitmapFont.h"
#include "GlContext.h"

#include <vector>

namespace {

class BitmapFontTest : public GlTest {
protected:
    BitmapFont font;
    GLuint sheet = 0;

    // A 256 x 256 sheet whose cell (column, row from the top) is opaque with
    // red = column / 15 and green = row / 15, so a glyph shows where it was taken from.
    void SetUp() override
    {
        GlTest::SetUp();
        std::vector<unsigned char> pixels(256 * 256 * 4);
        for (int y = 0; y < 256; ++y) {
            int rowFromTop = (255 - y) / 16; // GL rows start at the bottom
            for (int x = 0; x < 256; ++x) {
                unsigned char* p = &pixels[(y * 256 + x) * 4];
                p[0] = static_cast<unsigned char>((x / 16) * 17);
                p[1] = static_cast<unsigned char>(rowFromTop * 17);
                p[2] = 255;
                p[3] = 255;
            }
        }
        glGenTextures(1, &sheet);
        glBindTexture(GL_TEXTURE_2D, sheet);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 256, 256, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        ASSERT_TRUE(font.build(sheet, 16));
        glColor3f(1, 1, 1);
        clear();
    }
    void TearDown() override { font.release(); }
};

TEST_F(BitmapFontTest, TextCoversItsGlyphCellsFromTheLowerLeftCorner)
{
    glPrint(font, kSize, kSize, 10, 10, "%s", "AB");
    // 'A' is 65: column 1, row 4; 'B' column 2, row 4.
    EXPECT_TRUE(colourNear(pixel(11, 11), 1 / 15.0f, 4 / 15.0f, 1));
    EXPECT_TRUE(colourNear(pixel(41, 25), 2 / 15.0f, 4 / 15.0f, 1));
    EXPECT_TRUE(colourNear(pixel(9, 11), 0, 0, 0));
    EXPECT_TRUE(colourNear(pixel(43, 11), 0, 0, 0));
    EXPECT_TRUE(colourNear(pixel(20, 27), 0, 0, 0));
}

TEST_F(BitmapFontTest, FirstAndLastCodesUseTheCornerCells)
{
    glPrint(font, kSize, kSize, 0, 0, "%c", 1); // code 1 sits beside code 0 in the top row
    EXPECT_TRUE(colourNear(pixel(8, 8), 1 / 15.0f, 0, 1));
    clear();
    glPrint(font, kSize, kSize, 0, 0, "%s", "\xff");
    EXPECT_TRUE(colourNear(pixel(8, 8), 1, 1, 1));
    clear();
    glPrint(font, kSize, kSize, 0, 0, "%s", "\xe9"); // an accented letter draws its unsigned code's cell
    EXPECT_TRUE(colourNear(pixel(8, 8), 9 / 15.0f, 14 / 15.0f, 1));
}

TEST_F(BitmapFontTest, LeavesTheCallersStateAlone)
{
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glDisable(GL_BLEND);
    glMatrixMode(GL_TEXTURE);
    glPrint(font, kSize, kSize, 0, 0, "score %d", 10);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    clear();
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glPrint(font, kSize, kSize, 0, 0, nullptr);
    EXPECT_TRUE(colourNear(pixel(8, 8), 0, 0, 0));
}

TEST_F(BitmapFontTest, LongTextsAreCutNotOverrun)
{
    std::string longText(1000, 'x');
    glPrint(font, kSize, kSize, 0, 0, "%s", longText.c_str());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace

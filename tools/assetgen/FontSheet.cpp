#include "Generators.h"
#include "Image.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>

namespace {

const char* const fontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// The game draws every glyph as a 16-pixel square, so the sheet has 16-pixel
// cells and shows 1:1 on screen.
constexpr int cell = 16;
constexpr int pixelSize = 14;
// Baseline, in pixels from the top of the cell.
constexpr int baseline = 12;

bool printable(unsigned code)
{
    return (code >= 32 && code < 127) || code >= 160;
}

} // namespace

bool writeFontSheet(const std::filesystem::path& root)
{
    FT_Library library;
    if (FT_Init_FreeType(&library))
        return false;
    FT_Face face;
    if (FT_New_Face(library, fontFile, 0, &face)) {
        std::fprintf(stderr, "assetgen: cannot open %s\n", fontFile);
        FT_Done_FreeType(library);
        return false;
    }

    Image sheet(cell * 16, cell * 16);
    for (int y = 0; y < sheet.height(); ++y)
        for (int x = 0; x < sheet.width(); ++x)
            sheet.at(x, y) = Colour{1, 1, 1, 0};

    // Codes above 127 are Latin-1, which is the first 256 code points of Unicode.
    for (unsigned code = 0; code < 256; ++code) {
        if (!printable(code) || FT_Get_Char_Index(face, code) == 0)
            continue;
        // Glyphs taller or wider than a cell (accented capitals) are drawn a
        // little smaller, so that they fit whole.
        bool loaded = false;
        for (int size = pixelSize; size >= pixelSize - 4; --size) {
            FT_Set_Pixel_Sizes(face, 0, size);
            loaded = !FT_Load_Char(face, code, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT);
            if (!loaded || (face->glyph->bitmap.rows <= cell && face->glyph->bitmap.width <= cell))
                break;
        }
        if (!loaded)
            continue;
        const FT_GlyphSlot glyph = face->glyph;
        const FT_Bitmap& bitmap = glyph->bitmap;
        // Centred on its advance, so that the fixed 16-pixel pitch looks even.
        int advance = static_cast<int>(glyph->advance.x >> 6);
        int width = static_cast<int>(bitmap.width), rows = static_cast<int>(bitmap.rows);
        // Glyphs stay inside their cell, so nothing bleeds into a neighbour.
        int left = std::clamp((cell - advance) / 2 + glyph->bitmap_left, 0, std::max(0, cell - width));
        int top = std::clamp(baseline - glyph->bitmap_top, 0, std::max(0, cell - rows));
        int cellX = static_cast<int>(code % 16) * cell, cellY = static_cast<int>(code / 16) * cell;
        for (unsigned row = 0; row < bitmap.rows; ++row)
            for (unsigned col = 0; col < bitmap.width; ++col) {
                int x = left + static_cast<int>(col), y = top + static_cast<int>(row);
                if (x >= cell || y >= cell)
                    continue;
                float coverage = bitmap.buffer[row * bitmap.pitch + col] / 255.0f;
                Colour& pixel = sheet.at(cellX + x, cellY + y);
                pixel.a = std::max(pixel.a, coverage);
            }
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);

    std::filesystem::path path = root / "data/Fonts/hudchars.tga";
    return makeParent(path) && sheet.saveTga(path);
}

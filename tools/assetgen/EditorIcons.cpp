/*
 * Generates the level editor's toolbar buttons and window icon as PNG files under
 * editor/res/icons. The buttons are drawn from character grids, which paint checks and turns into
 * pixels through the shared palette; the window icon is computed from distances to two circle
 * centres. writeEditorIcons creates the directory, then saves the buttons one by one and the
 * window icon last, stopping at the first failure. Files written before a failure stay on disk.
 */
#include "Generators.h"
#include "Image.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

namespace {

// One toolbar button picture of 16 x 16 pixels, one character per pixel;
// '.' is transparent, the other characters are colours of the palette below.
struct PixelArt {
    // Also the file name without its extension, so it must be unique among the icons.
    const char* name;
    // All sixteen rows must be given: C++ fills omitted ones with null pointers, and paint passes
    // each row to strlen. The length of a row is not checked by the compiler, only by paint.
    const char* rows[16];
};

// Built on the first call and shared afterwards. The dot is not listed because paint handles it
// before looking here; a new colour needs only a new character.
const std::map<char, Colour>& palette()
{
    static const std::map<char, Colour> colours = {
        {'k', rgb(0, 0, 0)},       {'w', rgb(255, 255, 255)}, {'g', rgb(192, 192, 192)},
        {'G', rgb(96, 96, 96)},    {'y', rgb(250, 220, 90)},  {'Y', rgb(200, 160, 40)},
        {'b', rgb(40, 90, 200)},   {'r', rgb(210, 40, 40)},   {'R', rgb(150, 30, 30)},
        {'n', rgb(150, 100, 50)},
    };
    return colours;
}

// In the toolbar's order.
const PixelArt icons[] = {
    {"new",
     {"................", "..kkkkkkkk......", "..kwwwwwwkk.....", "..kwwwwwwkwk....", "..kwwwwwwkwwk...",
      "..kwwwwwwkkkkk..", "..kwwwwwwwwwwk..", "..kwwwwwwwwwwk..", "..kwwwwwwwwwwk..", "..kwwwwwwwwwwk..",
      "..kwwwwwwwwwwk..", "..kwwwwwwwwwwk..", "..kwwwwwwwwwwk..", "..kwwwwwwwwwwk..", "..kkkkkkkkkkkk..",
      "................"}},
    {"open",
     {"................", "................", ".kkkkk..........", "kYYYYYk.........", "kYYYYYYkkkkkkk..",
      "kYYYYYYYYYYYYk..", "kYYYkkkkkkkkkkkk", "kYYkyyyyyyyyyyk.", "kYYkyyyyyyyyyyk.", "kYkyyyyyyyyyyk..",
      "kYkyyyyyyyyyyk..", "kkyyyyyyyyyyk...", "kkyyyyyyyyyyk...", "kkkkkkkkkkkk....", "................",
      "................"}},
    {"save",
     {"................", ".kkkkkkkkkkkkkk.", ".kbkwwwwwwwwkbk.", ".kbkwwwwwwwwkbk.", ".kbkwGGGGGGwkbk.",
      ".kbkwwwwwwwwkbk.", ".kbkkkkkkkkkkbk.", ".kbbbbbbbbbbbbk.", ".kbbbbbbbbbbbbk.", ".kbbkkkkkkkkbbk.",
      ".kbbkggGGggkbbk.", ".kbbkggGGggkbbk.", ".kbbkggGGggkbbk.", ".kbbkggggggkbbk.", ".kkkkkkkkkkkkkk.",
      "................"}},
    {"cut",
     {"................", "....G.....G.....", ".....G...G......", ".....G...G......", "......G.G.......",
      "......G.G.......", ".......G........", "......G.G.......", "......G.G.......", ".....r...r......",
      "...rrr...rrr....", "..r...r.r...r...", "..r...r.r...r...", "..r...r.r...r...", "...rrr...rrr....",
      "................"}},
    {"copy",
     {"kkkkkkkk........", "kwwwwwwk........", "kwGGGGwk........", "kwwwwwwk........", "kwGGGkkkkkkkk...",
      "kwwwwkwwwwwwk...", "kwGGGkwGGGGwk...", "kwwwwkwwwwwwk...", "kwGGGkwGGGGwk...", "kwwwwkwwwwwwk...",
      "kkkkkkwGGGGwk...", ".....kwwwwwwk...", ".....kwGGGGwk...", ".....kwwwwwwk...", ".....kkkkkkkk...",
      "................"}},
    {"paste",
     {"................", ".....kkkkk......", "..kkkkgggkkkk...", ".knnkgggggknnk..", ".knnnkkkkknnnk..",
      ".knnnnnnnnnnnk..", ".knnnnkkkkkkkkk.", ".knnnnkwwwwwwwk.", ".knnnnkwGGGGGwk.", ".knnnnkwwwwwwwk.",
      ".knnnnkwGGGGGwk.", ".knnnnkwwwwwwwk.", ".knnnnkwGGGwwwk.", ".kkkkkkwwwwwwwk.", "......kkkkkkkkk.",
      "................"}},
    {"select",
     {"................", "...k............", "...kk...........", "...kwk..........", "...kwwk.........",
      "...kwwwk........", "...kwwwwk.......", "...kwwwwwk......", "...kwwwwwwk.....", "...kwwwwwwwk....",
      "...kwwwwkkkkk...", "...kwwkwwk......", "...kwk.kwwk.....", "...kk...kwwk....", "...k.....kk.....",
      "................"}},
    {"wall",
     {"................", "................", "gggggggggggggggg", "rrrrrrrgrrrrrrrg", "RRRRRRRgRRRRRRRg",
      "gggggggggggggggg", "rrrgrrrrrrrgrrrr", "RRRgRRRRRRRgRRRR", "gggggggggggggggg", "rrrrrrrgrrrrrrrg",
      "RRRRRRRgRRRRRRRg", "gggggggggggggggg", "rrrgrrrrrrrgrrrr", "RRRgRRRRRRRgRRRR", "gggggggggggggggg",
      "................"}},
    {"item",
     {"................", ".....kkkkkk.....", "...kkrrrrrrkk...", "..krrrrrrrrrrk..", "..krrrrwwrrrrk..",
      ".krrrrrwwrrrrrk.", ".krrrrrwwrrrrrk.", ".krrwwwwwwwwrrk.", ".krrwwwwwwwwrrk.", ".krrrrrwwrrrrrk.",
      ".krrrrrwwrrrrrk.", "..krrrrwwrrrrk..", "..krrrrrrrrrrk..", "...kkrrrrrrkk...", ".....kkkkkk.....",
      "................"}},
    {"about",
     {"................", ".....kkkkkk.....", "...kkbbbbbbkk...", "..kbbbwwwwbbbk..", "..kbbwwbbwwbbk..",
      ".kbbbwwbbwwbbbk.", ".kbbbbbbbwwbbbk.", ".kbbbbbbwwbbbbk.", ".kbbbbbwwbbbbbk.", ".kbbbbbwwbbbbbk.",
      ".kbbbbbbbbbbbbk.", "..kbbbbwwbbbbk..", "..kbbbbwwbbbbk..", "...kkbbbbbbkk...", ".....kkkkkk.....",
      "................"}},
};

// Returns false (and leaves image as it is) when a row has the wrong length
// or a character has no colour: a typo must not ship as a garbled button.
bool paint(const PixelArt& art, Image& image)
{
    // Painting goes into a local image that is handed over only at the end, which is how a failure
    // halfway leaves the caller's image untouched.
    Image out(16, 16);
    for (int y = 0; y < 16; ++y) {
        // Checked before the row is indexed, so the loop below cannot run past the end of a short
        // string.
        if (std::strlen(art.rows[y]) != 16)
            return false;
        for (int x = 0; x < 16; ++x) {
            char c = art.rows[y][x];
            if (c == '.') {
                // Transparent pixels are written explicitly, so the result does not depend on what
                // a new Image contains.
                out.at(x, y) = Colour{0, 0, 0, 0};
                continue;
            }
            auto colour = palette().find(c);
            if (colour == palette().end())
                return false;
            out.at(x, y) = colour->second;
        }
    }
    image = out;
    return true;
}

// The window icon, 32 x 32: a green coil (a ring) with the snake's head on it.
Image appIcon()
{
    constexpr int size = 32;
    Image image(size, size);
    // The centre lies at 16, on the corner shared by the four middle pixels. Adding 0.5 to x and y
    // below measures from pixel centres, which keeps the ring symmetrical.
    const float c = size / 2.0f;
    const Colour body = rgb(60, 170, 70), dark = rgb(20, 90, 30);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float d = std::hypot(x + 0.5f - c, y + 0.5f - c);
            // A ring of width 8 with one-pixel soft edges and a dark outline.
            float outer = std::clamp(14.5f - d, 0.0f, 1.0f), inner = std::clamp(d - 6.5f, 0.0f, 1.0f);
            // Each factor falls from 1 to 0 across one edge, and the smaller one decides. At pixel
            // (15, 4) d is about 11.5 and both are 1, so it is opaque; at (15, 2) d is about 13.5
            // and outer gives 0.99; in the hole inner is 0.
            float cover = std::min(outer, inner);
            // The outline is the outer 1.5 pixels and the inner 1.5 pixels of the ring; between
            // distances 8 and 13 the body colour shows.
            bool edge = d > 13.0f || d < 8.0f;
            Colour p = edge ? dark : body;
            p.a = cover;
            image.at(x, y) = p;
        }
    // The head: a darker disc on the ring at the upper right, with an eye.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // The head's centre is about 12 from the middle of the icon, so it sits on the ring.
            // It is solid up to a distance of 4.5 and fades out by 5.5: pixel (28, 7) at distance
            // 4 is covered fully, (29, 7) at distance 5 by half.
            float d = std::hypot(x + 0.5f - 24.5f, y + 0.5f - 7.5f);
            float cover = std::clamp(5.5f - d, 0.0f, 1.0f);
            if (cover > 0) {
                Colour p = mix(image.at(x, y), dark, cover);
                // The larger alpha wins, so the head's soft rim does not make the opaque ring
                // beneath it see-through: half cover over a ring pixel of alpha 1 stays 1. Beyond
                // the ring the rim fades to transparent.
                p.a = std::max(image.at(x, y).a, cover);
                image.at(x, y) = p;
            }
        }
    // The eye is a block of two by two pixels, white with a black pupil at the lower left. It must
    // be drawn after the head, whose disc covers these pixels fully.
    image.at(25, 6) = rgb(255, 255, 255);
    image.at(26, 6) = rgb(255, 255, 255);
    image.at(25, 7) = rgb(0, 0, 0);
    image.at(26, 7) = rgb(255, 255, 255);
    return image;
}

} // namespace

bool writeEditorIcons(const std::filesystem::path& root)
{
    const std::filesystem::path dir = root / "editor/res/icons";
    // The x is only a leaf below dir, so that dir itself is the parent to be made; no file of that
    // name is written here.
    if (!makeParent(dir / "x"))
        return false;
    for (const PixelArt& art : icons) {
        Image image(16, 16);
        // Painting comes first and short-circuits, so a faulty grid is never saved and the whole
        // run reports failure.
        if (!paint(art, image) || !image.savePng(dir / (std::string(art.name) + ".png"), true))
            return false;
    }
    return appIcon().savePng(dir / "coilrun-editor.png", true);
}

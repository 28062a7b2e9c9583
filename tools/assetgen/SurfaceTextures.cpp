/*
 * Paints the floor and wall textures and saves them as JPEGs. writeSurfaceTextures walks a table
 * that pairs a path and a noise seed with a colour function, and calls that function once for each
 * pixel. The colour functions keep no state: (u, v), the pixel's centre in the unit square, drives
 * the pattern, while (x, y), its whole-number position, serves for grain and exact edges. Each
 * random or hash call here has its own number as last argument; sharing one would make two calls
 * at the same pixel identical.
 */
#include "Generators.h"
#include "Image.h"
#include "Noise.h"

#include <algorithm>
#include <cmath>
#include <functional>

// Floor and wall textures. Each is a function of (u, v) over the unit square
// built only from periodic noise and whole-number repeats, so it tiles.

namespace {

constexpr int textureSize = 256;
constexpr float pi = 3.14159265f;

// Rises from 0 at a to 1 at b, level at both ends; a and b must differ, since their difference
// divides. Halfway between them t is 0.5 and the result 0.25 * 2 = 0.5.
float smoothstep(float a, float b, float x)
{
    float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// Rounds down rather than towards zero, so -0.25 gives 0.75. The planks rely on this when u is
// less than the joint's position.
float fract(float x)
{
    return x - std::floor(x);
}

// The % operator keeps the sign of i, so -1 with n = 4 gives -1 and needs n added to become 3. n
// must be positive.
int wrapIndex(int i, int n)
{
    i %= n;
    return i < 0 ? i + n : i;
}

Colour grass(const Noise& n, float u, float v, int x, int y)
{
    float patch = 0.5f + 0.5f * n.fractal(u, v, 4, 4);
    Colour c = mix(rgb(44, 92, 26), rgb(104, 156, 48), patch);
    // Short blades lying in random directions.
    for (int layer = 0; layer < 2; ++layer) {
        Noise::Cells cell = n.cellular(u, v, 36 + layer * 12, 0.9f);
        // The remainder counts hundredths of a radian, just under a full turn: an id of 1000
        // leaves 372, or 3.72 radians.
        float angle = static_cast<float>(cell.id % 628) / 100.0f;
        // Turns the offset within the cell into the blade's own axes, lengthwise and crosswise.
        float along = cell.dx * std::cos(angle) + cell.dy * std::sin(angle);
        float across = -cell.dx * std::sin(angle) + cell.dy * std::cos(angle);
        // The product is 1 only within 0.05 of the blade's axis and 0.3 of its middle, and fades
        // to 0 by 0.14 and 0.65.
        float blade = (1 - smoothstep(0.05f, 0.14f, std::abs(across))) * (1 - smoothstep(0.3f, 0.65f, std::abs(along)));
        float tone = (cell.id >> 12) % 2 ? 1.22f : 0.72f;
        c = mix(c, c.shade(tone), blade * 0.8f);
        // Flowers wait for the second layer, as blades drawn after them would cover them. Bit 8 of
        // the id picks yellow or white.
        if (layer == 1 && cell.id % 61 == 0 && cell.f1 < 0.16f)
            c = mix(rgb(250, 230, 80), rgb(255, 255, 255), static_cast<float>((cell.id >> 8) % 2));
    }
    return c.shade(0.93f + 0.14f * n.random(x, y, 5));
}

Colour sand(const Noise& n, float u, float v, int x, int y)
{
    Colour c = mix(rgb(188, 156, 102), rgb(222, 196, 138), 0.5f + 0.5f * n.fractal(u, v, 4, 5));
    // Seven whole waves fit the height, so the ripples meet at the top and bottom edges; the noise
    // only shifts their phase and bends the crests.
    float ripple = std::sin(2 * pi * (v * 7 + 0.45f * n.fractal(u, v, 3, 3)));
    c = c.shade(1 + 0.07f * ripple);
    float grain = n.random(x, y, 6);
    // If the values spread evenly over 0 to 1, about 1.5% of the pixels become dark grains and 1%
    // bright ones.
    if (grain > 0.985f)
        c = c.shade(0.65f);
    else if (grain < 0.01f)
        c = c.shade(1.25f);
    return c.shade(0.94f + 0.12f * n.random(x, y, 7));
}

Colour cobblestone(const Noise& n, float u, float v, int x, int y)
{
    Noise::Cells cell = n.cellular(u, v, 6, 0.75f);
    float tone = static_cast<float>(cell.id % 1000) / 1000.0f;
    Colour stone = mix(rgb(112, 108, 100), rgb(170, 164, 150), tone);
    // The comparison counts as 0 or 1, so a stone gets either 40% of the brown or none.
    stone = mix(stone, rgb(150, 128, 100), static_cast<float>((cell.id >> 10) % 3 == 0) * 0.4f);
    // The dx and dy term brightens one side of a stone and darkens the opposite one; the squared
    // distance darkens it further towards its rim.
    float light = 1 + 0.35f * (-cell.dx - cell.dy) * 0.6f - 0.25f * cell.f1 * cell.f1;
    stone = stone.shade(light * (0.9f + 0.2f * (0.5f + 0.5f * n.fractal(u, v, 16, 3))));
    Colour mortar = rgb(62, 58, 50).shade(0.8f + 0.4f * n.random(x, y, 8));
    // The two nearest cell points are equally far at a border, so f2 - f1 is 0 there. Up to 0.04
    // is all mortar, from 0.12 all stone, and 0.08 is an even blend.
    float edge = smoothstep(0.04f, 0.12f, (cell.f2 - cell.f1));
    return mix(mortar, stone, edge);
}

Colour marble(const Noise& n, float u, float v, int, int)
{
    // The count must stay even, or two tiles of the same colour would meet where the texture
    // repeats.
    const int tiles = 4;
    int tx = static_cast<int>(u * tiles), ty = static_cast<int>(v * tiles);
    float lu = fract(u * tiles), lv = fract(v * tiles);
    bool dark = (tx + ty) % 2 == 1;
    float turbulence = n.fractal(u, v, 3, 5);
    // Veins along the zero lines of warped noise, a few strong and many faint.
    float warpU = 0.12f * n.fractal(u, v, 2, 3), warpV = 0.12f * n.fractal(u + 0.37f, v + 0.61f, 2, 3);
    // The high power keeps only values next to a zero of the noise: at 0 the vein is 1, at 0.1 it
    // has already dropped to 0.9^16, about 0.19.
    float strong = std::pow(1 - std::abs(n.fractal(u + warpU, v + warpV, 3, 4)), 16.0f);
    float faint = std::pow(1 - std::abs(n.fractal(u - warpV, v + warpU, 6, 3)), 24.0f);
    float vein = std::min(1.0f, strong + 0.5f * faint);
    Colour base = dark ? mix(rgb(24, 70, 56), rgb(40, 100, 80), 0.5f + 0.5f * turbulence)
                       : mix(rgb(226, 222, 214), rgb(246, 244, 238), 0.5f + 0.5f * turbulence);
    Colour veinColour = dark ? rgb(190, 220, 200) : rgb(120, 116, 110);
    Colour c = mix(base, veinColour, vein * 0.8f);
    // Distance to the nearest tile edge in pixels, a tile being 64 wide. Pixel centres lie at 0.5,
    // 1.5 and so on, so the limit of 1.2 below takes one pixel on each side of an edge.
    float border = std::min(std::min(lu, 1 - lu), std::min(lv, 1 - lv)) * textureSize / tiles;
    c = c.shade(0.82f + 0.18f * smoothstep(0.0f, 4.0f, border));
    if (border < 1.2f)
        c = rgb(96, 92, 86);
    return c;
}

Colour metalPlate(const Noise& n, float u, float v, int x, int y)
{
    // The noise runs 128 cells across but only 4 down, which stretches it into brush marks along
    // v.
    float brushed = n.gradient(u * 128, v * 4, 128, 4) * 0.05f + n.random(x, y, 9) * 0.03f;
    Colour c = rgb(140, 146, 152).shade(1 + brushed);
    // Raised lozenges of a tread plate, alternately turned.
    const int cells = 8;
    int cx = static_cast<int>(u * cells), cy = static_cast<int>(v * cells);
    float lx = fract(u * cells) - 0.5f, ly = fract(v * cells) - 0.5f;
    // The sign turns the lozenge 45 degrees one way or the other. With an even number of cells the
    // alternation carries on across the image's edges.
    float s = ((cx + cy) % 2) ? 1.0f : -1.0f;
    float a = (lx + s * ly) * 0.7071f, b = (-s * lx + ly) * 0.7071f;
    // The corner cells hold the rivets instead.
    bool corner = (cx == 0 || cx == cells - 1) && (cy == 0 || cy == cells - 1);
    // Below 1 is inside an ellipse with half axes of 0.36 and 0.08 of a cell, and up to 1.25 is
    // its dark outline. The 2 for corner cells misses both branches.
    float lozenge = corner ? 2.0f : std::hypot(a / 0.36f, b / 0.08f);
    if (lozenge < 1) {
        float slope = (a * 0.5f + b) / 0.1f; // lit from the upper left
        c = rgb(170, 176, 182).shade(1 - 0.25f * std::clamp(slope, -1.0f, 1.0f));
    } else if (lozenge < 1.25f) {
        c = c.shade(0.75f);
    }
    // The seam between plates straddles the image's edges, so that it tiles;
    // a bevel catches the light on one side of it.
    int px = x, py = y;
    const int last = textureSize - 1;
    if (px == 0 || py == 0 || px == last || py == last)
        return rgb(40, 42, 46);
    if (px <= 2 || py <= 2)
        c = c.shade(1.25f);
    else if (px >= last - 2 || py >= last - 2)
        c = c.shade(0.8f);
    // The centres are at 12 and 246, so that a rivet and its dark ring, 7.5 pixels in radius, stay
    // within the 32-pixel corner cells.
    for (int ry : {12, textureSize - 10})
        for (int rx : {12, textureSize - 10}) {
            float d = std::hypot(static_cast<float>(px - rx), static_cast<float>(py - ry));
            if (d < 6) {
                // The highlight peaks two pixels up and left of the rivet's centre.
                float shine = std::clamp(1 - std::hypot(px - rx + 2.0f, py - ry + 2.0f) / 6, 0.0f, 1.0f);
                c = rgb(120, 124, 130).shade(0.8f + 0.8f * shine);
            } else if (d < 7.5f) {
                c = c.shade(0.6f);
            }
        }
    return c;
}

Colour brick(const Noise& n, float u, float v, int x, int y)
{
    const int rows = 8, perRow = 4;
    int row = static_cast<int>(v * rows);
    // Odd rows move by half a brick. The even number of rows keeps this bond intact from the
    // bottom edge to the top of the next copy.
    float shifted = u * perRow + (row % 2 ? 0.5f : 0.0f);
    int column = static_cast<int>(std::floor(shifted));
    float lu = fract(shifted), lv = fract(v * rows);
    float mortarU = std::min(lu, 1 - lu) * textureSize / perRow;
    float mortarV = std::min(lv, 1 - lv) * textureSize / rows;
    float nearEdge = std::min(mortarU, mortarV);
    // In a shifted row the brick cut by the right edge continues at the left, and both halves need
    // the same id. At u = 0.95, 3.8 + 0.5 = 4.3 gives column 4, which wraps to 0.
    std::uint32_t id = n.hash(wrapIndex(column, perRow), row, 10);
    Colour c = mix(rgb(128, 48, 32), rgb(176, 82, 52), static_cast<float>(id % 100) / 100.0f);
    if (id % 7 == 0)
        c = c.shade(0.7f);
    c = c.shade(0.86f + 0.22f * (0.5f + 0.5f * n.fractal(u, v, 16, 3)) + 0.06f * n.random(x, y, 11));
    c = c.shade(0.75f + 0.25f * smoothstep(1.5f, 5.0f, nearEdge));
    Colour mortar = rgb(178, 170, 152).shade(0.85f + 0.2f * n.random(x, y, 12));
    // Pixel centres at 0.5 and 1.5 from an edge are pure mortar and 2.5 is pure brick, so a joint
    // is four pixels wide.
    return mix(mortar, c, smoothstep(1.5f, 2.5f, nearEdge));
}

Colour planks(const Noise& n, float u, float v, int x, int y)
{
    const int count = 4;
    int plank = static_cast<int>(v * count);
    float lv = fract(v * count);
    // Each plank has one joint at a random place along u. Measuring lu from it, wrapped, lets the
    // wood run unbroken over the image's left and right edges.
    float joint = n.random(plank, 0, 13);
    float lu = fract(u - joint);
    std::uint32_t id = n.hash(plank, lu < 0.5f ? 0 : 1, 14);
    float grainNoise = n.gradient(u * 2, v * 24, 2, 24) + 0.5f * n.gradient(u * 4, v * 48, 4, 48);
    float rings = 0.5f + 0.5f * std::sin(2 * pi * (v * 20 + 2.2f * grainNoise));
    Colour light = mix(rgb(196, 146, 90), rgb(178, 124, 72), static_cast<float>(id % 100) / 100.0f);
    // Cubing narrows the dark rings: a middle value of 0.5 falls to 0.125.
    Colour c = mix(light, rgb(120, 78, 42), std::pow(rings, 3.0f) * 0.75f);
    c = c.shade(0.94f + 0.08f * n.random(x, y, 15));
    float gapV = std::min(lv, 1 - lv) * textureSize / count;
    float gapU = std::min(lu, 1 - lu) * textureSize;
    if (gapV < 1.5f || gapU < 1.0f)
        return rgb(52, 34, 20);
    return c.shade(0.8f + 0.2f * smoothstep(1.5f, 4.0f, std::min(gapV, gapU)));
}

Colour lava(const Noise& n, float u, float v, int x, int y)
{
    Noise::Cells cell = n.cellular(u, v, 5, 0.85f);
    float rock = 0.5f + 0.5f * n.fractal(u, v, 8, 4);
    Colour c = mix(rgb(26, 22, 22), rgb(70, 62, 58), rock);
    c = c.shade(1 + 0.25f * (-cell.dx - cell.dy) * 0.5f);
    // Hottest at the crack between two cells, where f2 - f1 is 0, and cold from 0.16 on.
    float heat = 1 - smoothstep(0.0f, 0.16f, (cell.f2 - cell.f1));
    heat *= 0.75f + 0.25f * n.fractal(u, v, 6, 2);
    Colour glow = mix(rgb(150, 20, 0), rgb(255, 190, 40), heat);
    // Heat up to 0.1 leaves bare rock and 0.5 or more shows the full glow, so the crack's rim
    // blends instead of ending sharply.
    c = mix(c, glow, smoothstep(0.1f, 0.5f, heat));
    return c.shade(0.95f + 0.08f * n.random(x, y, 16));
}

struct Surface {
    const char* path;
    unsigned seed;
    Colour (*colour)(const Noise&, float, float, int, int);
};

// Each row has its own seed, so adding or moving rows leaves the other textures as they were.
const Surface surfaces[] = {
    {"data/Textures/Ground/grass.jpg", 101, grass},
    {"data/Textures/Ground/sand.jpg", 102, sand},
    {"data/Textures/Stone/cobblestone.jpg", 103, cobblestone},
    {"data/Textures/Stone/marble.jpg", 104, marble},
    {"data/Textures/Metal/plate.jpg", 105, metalPlate},
    {"data/Textures/Brick/brick.jpg", 106, brick},
    {"data/Textures/Wood/planks.jpg", 107, planks},
    {"data/Textures/Stone/lava.jpg", 108, lava},
};

} // namespace

bool writeSurfaceTextures(const std::filesystem::path& root)
{
    // Stops at the first texture that cannot be saved; those already written stay.
    for (const Surface& surface : surfaces) {
        Noise noise(surface.seed);
        Image image(textureSize, textureSize);
        // The half-pixel offset keeps u and v strictly between 0 and 1. Thus the last pixel gives
        // 255.5 / 256 * 4 = 3.99, and tile indices stay below their count.
        for (int y = 0; y < textureSize; ++y)
            for (int x = 0; x < textureSize; ++x)
                image.at(x, y) = surface.colour(noise, (x + 0.5f) / textureSize, (y + 0.5f) / textureSize, x, y);
        std::filesystem::path path = root / surface.path;
        if (!makeParent(path) || !image.saveJpeg(path, 88))
            return false;
    }
    return true;
}

#include "Generators.h"
#include "Image.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int size = 32;
// The crosshair's centre, where the item goes; also where Qt puts the hot spot
// of a pixmap cursor by default.
constexpr int hotX = 16, hotY = 16;

void put16(std::vector<unsigned char>& out, unsigned v)
{
    out.push_back(static_cast<unsigned char>(v & 0xff));
    out.push_back(static_cast<unsigned char>((v >> 8) & 0xff));
}

void put32(std::vector<unsigned char>& out, std::uint32_t v)
{
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

// Draws a disc of radius r at (cx, cy) with a soft edge.
void disc(Image& image, float cx, float cy, float r, const Colour& colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            float cover = std::clamp(r - d + 0.5f, 0.0f, 1.0f);
            if (cover > 0) {
                Colour& p = image.at(x, y);
                Colour c = colour;
                c.a *= cover;
                float a = c.a + p.a * (1 - c.a);
                if (a > 0)
                    p = Colour{(c.r * c.a + p.r * p.a * (1 - c.a)) / a, (c.g * c.a + p.g * p.a * (1 - c.a)) / a,
                               (c.b * c.a + p.b * p.a * (1 - c.a)) / a, a};
            }
        }
}

void rect(Image& image, int x0, int y0, int x1, int y1, const Colour& colour)
{
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            image.at(x, y) = colour;
}

Image drawCursor()
{
    Image image(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            image.at(x, y) = Colour{0, 0, 0, 0};
    const Colour black = rgb(0, 0, 0), white = rgb(255, 255, 255);
    // A crosshair with a gap at the centre, white with a black outline so that
    // it shows on the cyan plan view and on dark backgrounds alike.
    rect(image, hotX - 11, hotY - 1, hotX - 3, hotY + 1, black);
    rect(image, hotX + 3, hotY - 1, hotX + 11, hotY + 1, black);
    rect(image, hotX - 1, hotY - 11, hotX + 1, hotY - 3, black);
    rect(image, hotX - 1, hotY + 3, hotX + 1, hotY + 11, black);
    rect(image, hotX - 10, hotY, hotX - 4, hotY, white);
    rect(image, hotX + 4, hotY, hotX + 10, hotY, white);
    rect(image, hotX, hotY - 10, hotX, hotY - 4, white);
    rect(image, hotX, hotY + 4, hotX, hotY + 10, white);
    image.at(hotX, hotY) = white;
    // A small item badge (a plus sign in a sphere) in the lower right corner.
    disc(image, 25, 25, 6.5f, black);
    disc(image, 25, 25, 5.5f, rgb(240, 200, 40));
    rect(image, 22, 24, 28, 26, black);
    rect(image, 24, 22, 26, 28, black);
    return image;
}

} // namespace

bool writeItemCursor(const std::filesystem::path& root)
{
    Image image = drawCursor();
    const std::uint32_t xorBytes = size * size * 4, andBytes = size * (size / 8);
    std::vector<unsigned char> out;
    // Icon directory of type 2 (cursor) with one entry.
    put16(out, 0);
    put16(out, 2);
    put16(out, 1);
    out.push_back(size);
    out.push_back(size);
    out.push_back(0);
    out.push_back(0);
    put16(out, hotX);
    put16(out, hotY);
    put32(out, 40 + xorBytes + andBytes);
    put32(out, 22);
    // Bitmap header; the height counts the colour image and the mask.
    put32(out, 40);
    put32(out, size);
    put32(out, size * 2);
    put16(out, 1);
    put16(out, 32);
    put32(out, 0);
    put32(out, xorBytes + andBytes);
    for (int i = 0; i < 4; ++i)
        put32(out, 0);
    auto byte = [](float v) { return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    for (int y = size - 1; y >= 0; --y) // rows bottom first
        for (int x = 0; x < size; ++x) {
            const Colour& c = image.at(x, y);
            out.push_back(byte(c.b));
            out.push_back(byte(c.g));
            out.push_back(byte(c.r));
            out.push_back(byte(c.a));
        }
    for (int y = size - 1; y >= 0; --y) // mask: a set bit is a transparent pixel
        for (int x = 0; x < size; x += 8) {
            unsigned char bits = 0;
            for (int b = 0; b < 8; ++b)
                if (image.at(x + b, y).a < 0.5f)
                    bits |= static_cast<unsigned char>(0x80 >> b);
            out.push_back(bits);
        }

    std::filesystem::path path = root / "editor/res/Item_insert.cur";
    if (!makeParent(path))
        return false;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    bool ok = std::fwrite(out.data(), 1, out.size(), file) == out.size();
    return std::fclose(file) == 0 && ok;
}

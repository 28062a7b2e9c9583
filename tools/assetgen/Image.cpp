/*
 * Turns float pixels into image files. Each save first has bytes() quantise the pixels into a
 * packed array, top row first. TGA then gets a hand-built header, while PNG and JPEG pass through
 * a temporary DevIL image, so ilInit must have run before either is saved.
 */
#include "Image.h"

#include <IL/il.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

Colour mix(const Colour& a, const Colour& b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Colour rgb(int r, int g, int b, int a)
{
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

// The cast widens the product before it is taken. Pixels start as the default Colour, opaque
// black, so a transparent image has to be cleared explicitly.
Image::Image(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height)
{
}

const Colour& Image::wrapped(int x, int y) const
{
    // The remainder keeps the sign of the dividend: with width 64, x = -1 stays -1 and becomes 63,
    // while -64 gives 0 and needs no correction.
    x %= width_;
    y %= height_;
    return at(x < 0 ? x + width_ : x, y < 0 ? y + height_ : y);
}

namespace {

unsigned char toByte(float v)
{
    // Clamping first keeps the cast in range; 0.5 scales to 127.5 and rounds to 128.
    return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

} // namespace

std::vector<unsigned char> Image::bytes(int channels) const
{
    std::vector<unsigned char> out;
    out.reserve(pixels_.size() * channels);
    for (const Colour& c : pixels_) {
        out.push_back(toByte(c.r));
        out.push_back(toByte(c.g));
        out.push_back(toByte(c.b));
        if (channels == 4)
            out.push_back(toByte(c.a));
    }
    return out;
}

bool Image::saveTga(const std::filesystem::path& path) const
{
    unsigned char header[18] = {};
    header[2] = 2; // uncompressed true colour
    header[12] = static_cast<unsigned char>(width_ & 0xff);
    header[13] = static_cast<unsigned char>(width_ >> 8);
    header[14] = static_cast<unsigned char>(height_ & 0xff);
    header[15] = static_cast<unsigned char>(height_ >> 8);
    header[16] = 32;
    header[17] = 0x20 | 8; // top-left origin, 8 alpha bits
    std::vector<unsigned char> data = bytes(4);
    for (std::size_t i = 0; i < data.size(); i += 4)
        std::swap(data[i], data[i + 2]); // TGA stores BGRA
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    bool ok = std::fwrite(header, 1, sizeof header, file) == sizeof header
        && std::fwrite(data.data(), 1, data.size(), file) == data.size();
    // fclose comes first so that the file is closed even after a short write; it also reports
    // errors from flushing buffered data.
    return std::fclose(file) == 0 && ok;
}

bool Image::saveWithDevil(const std::filesystem::path& path, unsigned type, bool withAlpha) const
{
    int channels = withAlpha ? 4 : 3;
    std::vector<unsigned char> data = bytes(channels);
    ILuint image = 0;
    ilGenImages(1, &image);
    ilBindImage(image);
    bool ok = ilTexImage(width_, height_, 1, static_cast<ILubyte>(channels), withAlpha ? IL_RGBA : IL_RGB,
                         IL_UNSIGNED_BYTE, data.data());
    if (ok) {
        // Our rows are top first.
        ilRegisterOrigin(IL_ORIGIN_UPPER_LEFT);
        // Without this, DevIL refuses to save over an existing file and a repeated run would fail.
        ilEnable(IL_FILE_OVERWRITE);
        ok = ilSave(type, path.c_str());
    }
    ilDeleteImages(1, &image);
    return ok;
}

bool Image::savePng(const std::filesystem::path& path, bool withAlpha) const
{
    return saveWithDevil(path, IL_PNG, withAlpha);
}

bool Image::saveJpeg(const std::filesystem::path& path, int quality) const
{
    ilSetInteger(IL_JPG_QUALITY, quality);
    return saveWithDevil(path, IL_JPG, false);
}

#pragma once

#include <filesystem>
#include <string>
#include <vector>

// A colour with components from 0 to 1 (alpha 1 is opaque).
struct Colour {
    float r = 0, g = 0, b = 0, a = 1;

    Colour operator+(const Colour& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    Colour operator*(float k) const { return {r * k, g * k, b * k, a * k}; }
    // The colour with its RGB scaled by k, alpha kept.
    Colour shade(float k) const { return {r * k, g * k, b * k, a}; }
};

// Linear blend from a (t = 0) to b (t = 1), alpha included.
Colour mix(const Colour& a, const Colour& b, float t);
// Colour from 0..255 components.
Colour rgb(int r, int g, int b, int a = 255);

// An image held top row first, written through DevIL (JPEG, PNG) or our own TGA
// writer. Components are clamped to 0..1 and rounded to 8 bits when written.
class Image {
public:
    Image(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    Colour& at(int x, int y) { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
    const Colour& at(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
    // The pixel with wrapped coordinates, for tileable images.
    const Colour& wrapped(int x, int y) const;

    // Writes an uncompressed 32-bit TGA flagged top-left (rows stored top first),
    // so that every reader sees it upright. Returns false when the file cannot be written.
    bool saveTga(const std::filesystem::path& path) const;
    // Writes a PNG (RGB, or RGBA when withAlpha) through DevIL. Returns false on failure.
    bool savePng(const std::filesystem::path& path, bool withAlpha = false) const;
    // Writes a baseline JPEG of the given quality through DevIL. Returns false on failure.
    bool saveJpeg(const std::filesystem::path& path, int quality = 90) const;

private:
    int width_;
    int height_;
    std::vector<Colour> pixels_;

    std::vector<unsigned char> bytes(int channels) const;
    bool saveWithDevil(const std::filesystem::path& path, unsigned type, bool withAlpha) const;
};

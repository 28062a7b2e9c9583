#include "Generators.h"
#include "Image.h"
#include "Noise.h"

#include <algorithm>
#include <cmath>

namespace {

// The environment the items reflect: a blue sky with soft clouds and a sun
// above a dark blue ground, seen in direction (x, y, z), y up.
Colour environment(const Noise& noise, float x, float y, float z)
{
    const Colour zenith = rgb(28, 64, 168), horizon = rgb(190, 215, 250);
    const Colour groundNear = rgb(60, 90, 150), groundFar = rgb(10, 20, 60);
    Colour c;
    if (y >= 0) {
        c = mix(horizon, zenith, std::pow(y, 0.55f));
        float cloud = noise.fractal3(x * 2.5f, y * 2.5f, z * 2.5f, 4);
        cloud = std::clamp((cloud - 0.05f) * 2.2f, 0.0f, 1.0f) * std::min(1.0f, y * 4);
        c = mix(c, rgb(245, 248, 255), cloud * 0.75f);
    } else {
        c = mix(groundNear, groundFar, std::pow(-y, 0.5f));
    }
    // The sun, up and to the left behind the viewer.
    float sx = -0.45f, sy = 0.65f, sz = 0.61f;
    float sun = std::max(0.0f, x * sx + y * sy + z * sz);
    float glow = std::pow(sun, 60.0f) * 1.2f + std::pow(sun, 8.0f) * 0.25f;
    return c + Colour{glow, glow, glow * 0.9f, 0};
}

} // namespace

bool writeFallbackTexture(const std::filesystem::path& root)
{
    // Magenta and black checks with a yellow cross: no level texture looks like it.
    const int size = 128, check = 16;
    Image image(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            bool odd = ((x / check) + (y / check)) % 2 == 1;
            Colour c = odd ? rgb(255, 0, 255) : rgb(16, 0, 16);
            int d1 = std::abs(x - y), d2 = std::abs(x + y - (size - 1));
            if (std::min(d1, d2) <= 2)
                c = rgb(255, 230, 0);
            image.at(x, y) = c;
        }
    std::filesystem::path path = root / "data/Textures/Special/notex.tga";
    return makeParent(path) && image.saveTga(path);
}

bool writeSphereMap(const std::filesystem::path& root)
{
    const int size = 256;
    Noise noise(7);
    Image image(size, size);
    for (int row = 0; row < size; ++row)
        for (int col = 0; col < size; ++col) {
            float nx = (col + 0.5f) / size * 2 - 1;
            float ny = 1 - (row + 0.5f) / size * 2;
            float r2 = nx * nx + ny * ny;
            if (r2 > 1) {
                // Outside the disc the rim's colour continues, so filtering never meets black.
                float r = std::sqrt(r2) / 0.999f;
                nx /= r;
                ny /= r;
                r2 = nx * nx + ny * ny;
            }
            float nz = std::sqrt(std::max(0.0f, 1 - r2));
            // Reflection of the view direction (0, 0, -1) about the normal.
            float rx = 2 * nz * nx, ry = 2 * nz * ny, rz = 2 * nz * nz - 1;
            image.at(col, row) = environment(noise, rx, ry, rz);
        }
    std::filesystem::path path = root / "data/Spheremaps/envmapblue.jpg";
    return makeParent(path) && image.saveJpeg(path, 92);
}

#include "Generators.h"
#include "Image.h"
#include "Noise.h"

#include <algorithm>
#include <cmath>
#include <string>

// Sky boxes. Every face pixel is coloured from its direction in the world (y
// up), so the six faces meet without seams. The faces are laid out as GL's
// cube-map targets read them, with the image's top row first (as the game
// uploads the pixels of a PNG or JPEG).

namespace {


struct Vec {
    float x, y, z;
};

Vec normalise(Vec v)
{
    float l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return {v.x / l, v.y / l, v.z / l};
}

float dot(Vec a, Vec b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

float smoothstep(float a, float b, float x)
{
    float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// The direction of pixel (s, t) of a face, s and t from 0 to 1, t = 0 at the top row.
Vec faceDirection(int face, float s, float t)
{
    float sc = 2 * s - 1, tc = 2 * t - 1;
    switch (face) {
    case 0: return normalise({-1, -tc, sc});  // negx
    case 1: return normalise({1, -tc, -sc});  // posx
    case 2: return normalise({sc, -1, -tc});  // negy
    case 3: return normalise({sc, 1, tc});    // posy
    case 4: return normalise({-sc, -tc, -1}); // negz
    default: return normalise({sc, -tc, 1});  // posz
    }
}

// Cloud cover seen in direction d (above the horizon), from a noise layer
// spread over a flat ceiling so that clouds shrink towards the horizon.
float clouds(const Noise& noise, Vec d, float scale, float cover)
{
    if (d.y <= 0)
        return 0;
    float k = scale / (d.y + 0.06f);
    float density = noise.fractal3(d.x * k + 11.3f, 0.37f, d.z * k - 5.1f, 5, 0.55f);
    return smoothstep(cover, cover + 0.35f, density) * smoothstep(0.0f, 0.12f, d.y);
}

// The height of distant hills above the horizon, by azimuth.
float hills(const Noise& noise, Vec d, float height)
{
    float h = std::hypot(d.x, d.z);
    if (h <= 0)
        return 0;
    float nx = d.x / h * 2.2f, nz = d.z / h * 2.2f;
    return height * (0.55f + 0.45f * noise.fractal3(nx, 3.7f, nz, 4));
}

Colour glow(Vec d, Vec sun, float sharp, float sharpGain, float soft, float softGain)
{
    float c = std::max(0.0f, dot(d, sun));
    float g = std::pow(c, sharp) * sharpGain + std::pow(c, soft) * softGain;
    return Colour{g, g * 0.95f, g * 0.8f, 0};
}

// Fields, hedges and woods on the ground below the horizon, seen from some
// height, fading into haze towards the horizon.
Colour fields(const Noise& noise, Vec d)
{
    float k = 1.0f / std::max(-d.y, 0.02f);
    float x = d.x * k * 0.3f, z = d.z * k * 0.3f;
    Noise::Cells cell = noise.cellular(x - std::floor(x), z - std::floor(z), 24, 0.9f);
    static const Colour crops[] = {rgb(86, 130, 52), rgb(120, 150, 60), rgb(70, 110, 44), rgb(170, 160, 80),
                                   rgb(100, 140, 70), rgb(60, 92, 40)};
    // Muted, so that the level in front stays what catches the eye.
    Colour c = mix(rgb(84, 122, 58), crops[cell.id % 6], 0.4f);
    c = c.shade(0.9f + 0.2f * noise.fractal3(d.x * k * 2, 0.5f, d.z * k * 2, 2));
    // Hedges between the fields.
    c = mix(c, rgb(56, 86, 42), 0.5f * (1 - smoothstep(0.02f, 0.07f, cell.f2 - cell.f1)));
    float haze = std::pow(1 - smoothstep(0.0f, 0.45f, -d.y), 2.0f);
    return mix(c, rgb(150, 176, 190), haze * 0.85f);
}

// A sea below the horizon reflecting the sky above it, rippled by waves.
Colour sea(const Noise& noise, Vec d, Colour (*sky)(const Noise&, Vec), const Colour& deep)
{
    float k = 1.0f / std::max(-d.y, 0.02f);
    float wave = noise.fractal3(d.x * k * 1.5f, 7.1f, d.z * k * 6.0f, 4);
    Vec reflected = normalise({d.x, std::max(0.01f, -d.y + wave * 0.08f), d.z});
    float fresnel = 0.08f + 0.92f * std::pow(1 - std::min(1.0f, -d.y), 5.0f);
    return mix(deep, sky(noise, reflected), std::clamp(fresnel * 1.6f, 0.0f, 1.0f));
}

Colour daySky(const Noise& noise, Vec d)
{
    const Vec sun = normalise({0.55f, 0.5f, -0.67f});
    const Colour zenith = rgb(38, 92, 196), horizon = rgb(176, 210, 242);
    float e = d.y;
    float hill = hills(noise, d, 0.1f);
    if (e < hill) {
        // Blue far hills above farmland.
        if (e > 0)
            return mix(rgb(112, 142, 160), rgb(92, 124, 130), e / 0.1f);
        return fields(noise, d);
    }
    Colour c = mix(horizon, zenith, std::pow(std::max(e, 0.0f), 0.5f));
    float cover = clouds(noise, d, 0.9f, -0.02f);
    float under = 0.5f + 0.5f * noise.fractal3(d.x * 6, d.y * 6, d.z * 6, 2);
    c = mix(c, mix(rgb(255, 255, 255), rgb(196, 204, 218), under), cover * 0.9f);
    return c + glow(d, sun, 900, 1.5f, 12, 0.3f);
}

Colour sunsetAbove(const Noise& noise, Vec d)
{
    const Vec sun = normalise({-0.8f, 0.06f, 0.6f});
    float e = d.y;
    float toSun = std::max(0.0f, dot(d, sun));
    Colour c;
    float up = std::pow(std::max(e, 0.0f), 0.45f);
    if (up < 0.5f)
        c = mix(rgb(255, 160, 70), rgb(214, 86, 96), up / 0.5f);
    else
        c = mix(rgb(214, 86, 96), rgb(40, 30, 92), (up - 0.5f) / 0.5f);
    c = mix(c, rgb(255, 200, 110), std::pow(toSun, 6.0f) * 0.6f);
    float cover = clouds(noise, d, 0.7f, 0.02f);
    Colour cloud = mix(rgb(84, 46, 90), rgb(255, 150, 80), std::pow(toSun, 3.0f) * 0.9f + 0.1f);
    c = mix(c, cloud, cover * 0.85f);
    return c + glow(d, sun, 1500, 1.6f, 30, 0.5f);
}

Colour sunsetSky(const Noise& noise, Vec d)
{
    if (d.y >= 0)
        return sunsetAbove(noise, d);
    return sea(noise, d, sunsetAbove, rgb(40, 26, 64));
}

Colour nightAbove(const Noise& noise, Vec d)
{
    const Vec moon = normalise({0.3f, 0.55f, 0.78f});
    const Vec galaxy = normalise({0.35f, 0.6f, -0.72f}); // normal of the milky way's plane
    float e = d.y;
    Colour c = mix(rgb(24, 34, 66), rgb(4, 6, 20), std::pow(std::max(e, 0.0f), 0.4f));
    float band = std::exp(-std::pow(dot(d, galaxy) / 0.2f, 2.0f));
    float dust = 0.5f + 0.5f * noise.fractal3(d.x * 5, d.y * 5, d.z * 5, 4);
    c = c + Colour{0.16f, 0.17f, 0.22f, 0} * (band * dust * dust);
    // Stars: at most one per cell of a 3D grid over the directions.
    const float grid = 90;
    Vec q{d.x * grid, d.y * grid, d.z * grid};
    int cx = static_cast<int>(std::floor(q.x)), cy = static_cast<int>(std::floor(q.y)), cz = static_cast<int>(std::floor(q.z));
    float star = 0;
    for (int k = -1; k <= 1; ++k)
        for (int j = -1; j <= 1; ++j)
            for (int i = -1; i <= 1; ++i) {
                int x = cx + i, y = cy + j, z = cz + k;
                float chance = noise.random(x * 131 + z, y, 40);
                if (chance > 0.12f + 0.25f * band)
                    continue;
                Vec p{x + noise.random(x, y * 17 + z, 41), y + noise.random(x, y * 17 + z, 42),
                      z + noise.random(x, y * 17 + z, 43)};
                float dist = std::sqrt((q.x - p.x) * (q.x - p.x) + (q.y - p.y) * (q.y - p.y) + (q.z - p.z) * (q.z - p.z));
                float bright = std::pow(noise.random(x, y * 17 + z, 44), 3.0f);
                float radius = 0.1f + 0.18f * bright;
                star = std::max(star, (0.3f + 0.7f * bright) * std::exp(-(dist * dist) / (radius * radius)));
            }
    c = c + Colour{star, star, star * 0.95f, 0} * smoothstep(0.0f, 0.08f, e);
    // The moon, with darker seas, and its halo.
    float m = dot(d, moon);
    float angle = std::acos(std::clamp(m, -1.0f, 1.0f));
    if (angle < 0.07f) {
        float sea = noise.fractal3(d.x * 40, d.y * 40, d.z * 40, 3);
        Colour surface = rgb(236, 234, 220).shade(0.82f + 0.18f * smoothstep(0.1f, -0.2f, sea));
        return mix(surface, c, smoothstep(0.064f, 0.07f, angle));
    }
    return c + Colour{0.3f, 0.32f, 0.4f, 0} * std::exp(-angle * 9);
}

Colour nightSky(const Noise& noise, Vec d)
{
    if (d.y >= 0)
        return nightAbove(noise, d);
    return sea(noise, d, nightAbove, rgb(8, 12, 28));
}

struct Sky {
    const char* baseName; // as a level names it, relative to data/
    unsigned seed;
    int size;
    bool png;
    Colour (*colour)(const Noise&, Vec);
};

const Sky skies[] = {
    {"CubeMaps/Special/default.png", 201, 512, true, daySky},
    {"CubeMaps/Sunset/sunset.jpg", 202, 512, false, sunsetSky},
    {"CubeMaps/Night/night.jpg", 203, 512, false, nightSky},
};

const char* const faceSuffixes[6] = {"_negx", "_posx", "_negy", "_posy", "_negz", "_posz"};

} // namespace

bool writeSkyBoxes(const std::filesystem::path& root)
{
    for (const Sky& sky : skies) {
        Noise noise(sky.seed);
        std::string base = std::string("data/") + sky.baseName;
        std::size_t dot = base.rfind('.');
        for (int face = 0; face < 6; ++face) {
            Image image(sky.size, sky.size);
            for (int y = 0; y < sky.size; ++y)
                for (int x = 0; x < sky.size; ++x) {
                    Vec d = faceDirection(face, (x + 0.5f) / sky.size, (y + 0.5f) / sky.size);
                    image.at(x, y) = sky.colour(noise, d);
                }
            std::filesystem::path path = root / (base.substr(0, dot) + faceSuffixes[face] + base.substr(dot));
            if (!makeParent(path) || !(sky.png ? image.savePng(path) : image.saveJpeg(path, 90)))
                return false;
        }
    }
    return true;
}

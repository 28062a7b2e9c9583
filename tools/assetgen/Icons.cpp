#include "Generators.h"
#include "Image.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace {

constexpr float pi = std::numbers::pi_v<float>;

// Source-over of c (with its alpha scaled by cover) onto p.
Colour over(const Colour& p, Colour c, float cover)
{
    c.a *= std::clamp(cover, 0.0f, 1.0f);
    float a = c.a + p.a * (1 - c.a);
    if (a <= 0)
        return {0, 0, 0, 0};
    auto blend = [&](float cc, float pc) { return (cc * c.a + pc * p.a * (1 - c.a)) / a; };
    return {blend(c.r, p.r), blend(c.g, p.g), blend(c.b, p.b), a};
}

// Distance from (x, y) to the rounded square of half-size h and corner radius r
// centred on the origin (negative inside).
float roundedSquare(float x, float y, float h, float r)
{
    float qx = std::abs(x) - (h - r), qy = std::abs(y) - (h - r);
    float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - r;
}

// The coiled snake: a spiral tube r = a + b * theta from theta0 to theta1 (the
// head's end), seen from above. Returns the distance to the tube's centre line
// and, through along, how far along the body (0 tail, 1 head) the nearest point is.
float spiral(float x, float y, float& along)
{
    const float a = 0.05f, b = 0.052f, theta0 = 1.2f, theta1 = 4.6f * pi;
    float r = std::hypot(x, y), phi = std::atan2(y, x);
    float best = 1e9f;
    along = 0;
    for (int k = -1; k < 4; ++k) {
        float theta = phi + 2 * pi * float(k);
        if (theta < theta0 || theta > theta1)
            continue;
        float d = std::abs(r - (a + b * theta));
        if (d < best) {
            best = d;
            along = (theta - theta0) / (theta1 - theta0);
        }
    }
    return best;
}

// One icon pixel at (u, v) in -1..1, v up; editor icons get a plan grid and a pencil.
Colour iconColour(float u, float v, bool editor)
{
    Colour p{0, 0, 0, 0};
    float box = roundedSquare(u, v, 0.94f, 0.22f);
    if (box < 0.02f) {
        Colour top = editor ? rgb(40, 52, 70) : rgb(24, 40, 78), bottom = editor ? rgb(18, 24, 34) : rgb(8, 14, 34);
        Colour bg = mix(bottom, top, (v + 1) / 2);
        if (editor) {
            float gx = std::abs(std::fmod(u + 2.0f, 0.25f) - 0.125f), gy = std::abs(std::fmod(v + 2.0f, 0.25f) - 0.125f);
            if (std::min(gx, gy) > 0.112f)
                bg = mix(bg, rgb(90, 140, 190), 0.5f);
        }
        p = over(p, bg, (0.02f - box) / 0.03f);
    }
    float along = 0;
    float d = spiral(u * 1.05f, v * 1.05f, along);
    const float radius = 0.05f + 0.035f * along; // thin tail, thick neck
    if (d < radius + 0.02f) {
        float shade = std::sqrt(std::max(0.0f, 1 - (d / radius) * (d / radius)));
        Colour skin = mix(rgb(30, 110, 40), rgb(120, 215, 90), shade);
        // Yellow bands along the body.
        if (std::fmod(along * 14.0f, 1.0f) < 0.18f)
            skin = mix(skin, rgb(230, 210, 60), 0.6f * shade);
        p = over(p, rgb(10, 40, 15), (radius + 0.02f - d) / 0.02f);
        p = over(p, skin, (radius - d) / 0.015f);
    }
    // The head at the outer end of the coil, with an eye.
    const float a = 0.05f, b = 0.052f, theta1 = 4.6f * pi;
    float rh = (a + b * theta1) / 1.05f;
    float hx = rh * std::cos(theta1), hy = rh * std::sin(theta1);
    float dh = std::hypot(u - hx, v - hy);
    if (dh < 0.14f) {
        float shade = std::sqrt(std::max(0.0f, 1 - (dh / 0.12f) * (dh / 0.12f)));
        p = over(p, rgb(10, 40, 15), (0.14f - dh) / 0.02f);
        p = over(p, mix(rgb(40, 130, 50), rgb(140, 230, 100), shade), (0.12f - dh) / 0.015f);
        float de = std::hypot(u - (hx + 0.03f), v - (hy + 0.05f));
        p = over(p, rgb(250, 240, 120), (0.035f - de) / 0.012f);
        p = over(p, rgb(10, 10, 10), (0.016f - de) / 0.008f);
    }
    if (editor) {
        // A pencil across the lower right corner, its tip towards the centre.
        float s = (u - v) / std::sqrt(2.0f), t = (u + v) / std::sqrt(2.0f); // s along the pencil
        float half = 0.085f;
        if (s > 0.25f && s < 1.1f && std::abs(t) < half) {
            Colour body = s > 0.95f ? rgb(230, 120, 140) : s > 0.88f ? rgb(190, 190, 200) : rgb(245, 190, 40);
            if (std::abs(t) > half * 0.6f && s <= 0.88f)
                body = body.shade(0.8f);
            p = over(p, rgb(20, 20, 20), (half + 0.015f - std::abs(t)) / 0.015f);
            p = over(p, body, (half - std::abs(t)) / 0.012f);
        } else if (s > 0.05f && s <= 0.25f && std::abs(t) < half * (s - 0.05f) / 0.2f + 0.01f) {
            Colour wood = s < 0.11f ? rgb(30, 30, 30) : rgb(235, 205, 160);
            p = over(p, wood, 1);
        }
    }
    return p;
}

bool writeIcon(const std::filesystem::path& path, int size, bool editor)
{
    Image image(size, size);
    const int samples = 4; // 4 x 4 per pixel, for smooth edges at 16 pixels too
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            Colour sum{0, 0, 0, 0};
            for (int sy = 0; sy < samples; ++sy)
                for (int sx = 0; sx < samples; ++sx) {
                    float u = ((x + (sx + 0.5f) / samples) / size) * 2 - 1;
                    float v = 1 - ((y + (sy + 0.5f) / samples) / size) * 2;
                    Colour c = iconColour(u, v, editor);
                    sum = sum + Colour{c.r * c.a, c.g * c.a, c.b * c.a, c.a};
                }
            float a = sum.a / (samples * samples);
            image.at(x, y) = a > 0 ? Colour{sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, a} : Colour{0, 0, 0, 0};
        }
    return makeParent(path) && image.savePng(path, true);
}

} // namespace

bool writeIcons(const std::filesystem::path& root)
{
    bool ok = true;
    for (int size : iconSizes) {
        std::filesystem::path dir = root / "data" / "Icons" / (std::to_string(size) + "x" + std::to_string(size));
        ok = writeIcon(dir / "coilrun.png", size, false) && ok;
        ok = writeIcon(dir / "coilrun-editor.png", size, true) && ok;
    }
    return ok;
}

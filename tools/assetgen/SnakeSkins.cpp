#include "Generators.h"
#include "Image.h"
#include "Noise.h"

#include <algorithm>
#include <cmath>

// Both skins are laid out as the snake's meshes map them: s (image x) runs
// along the body towards the tail, t (image y) once around the tube with the
// back at the middle row and the belly at the top and bottom edges. Both are
// symmetric about the middle row, so the image's vertical orientation does not
// matter.

namespace {

float smoothstep(float a, float b, float x)
{
    float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

float fract(float x)
{
    return x - std::floor(x);
}

// The nearest scale of a staggered grid of along by around scales over the
// unit square (around must be even for the stagger to tile).
struct Scale {
    float u = 0, v = 0;     // its centre
    float dx = 0, dy = 0;   // the point's offset from the centre, in scale widths
    float edge = 0;         // second-nearest minus nearest distance: small near the rim
    int i = 0, j = 0;       // its grid cell
};

Scale nearestScale(float u, float v, int along, int around)
{
    Scale best;
    float f1 = 1e9f, f2 = 1e9f;
    int j0 = static_cast<int>(std::floor(v * around));
    int i0 = static_cast<int>(std::floor(u * along));
    for (int j = j0 - 1; j <= j0 + 1; ++j)
        for (int i = i0 - 1; i <= i0 + 1; ++i) {
            float cu = (i + 0.5f + ((j & 1) ? 0.5f : 0.0f)) / along;
            float cv = (j + 0.5f) / around;
            float dx = (u - cu) * along, dy = (v - cv) * around;
            float d = std::sqrt(dx * dx + dy * dy * 1.3f);
            if (d < f1) {
                f2 = f1;
                f1 = d;
                best.u = cu;
                best.v = cv;
                best.dx = dx;
                best.dy = dy;
                best.i = i;
                best.j = j;
            } else if (d < f2) {
                f2 = d;
            }
        }
    best.edge = f2 - f1;
    return best;
}

// Light on one scale: the back of each scale stands out over the next one, the
// rim sinks into a dark groove.
float scaleShade(const Scale& s)
{
    float raised = 0.78f + 0.32f * smoothstep(-0.6f, 0.5f, s.dx) - 0.12f * std::abs(s.dy);
    float groove = smoothstep(0.0f, 0.22f, s.edge);
    return raised * (0.45f + 0.55f * groove);
}

int wrapIndex(int i, int n)
{
    i %= n;
    return i < 0 ? i + n : i;
}

// The body's colours at a scale centre: green flanks, a chain of dark diamonds
// edged in yellow along the back, a cream belly.
Colour bodyColour(float u, float v)
{
    float side = std::abs(v - 0.5f) * 2; // 0 on the back, 1 on the belly
    Colour flank = mix(rgb(64, 132, 44), rgb(150, 176, 62), smoothstep(0.45f, 0.7f, side));
    Colour c = mix(flank, rgb(238, 222, 160), smoothstep(0.7f, 0.78f, side));
    float p = std::abs(fract(u * 3) - 0.5f) * 2; // 0 at a diamond's middle
    float diamond = p + side / 0.42f;
    if (diamond < 0.72f)
        c = rgb(30, 58, 24);
    else if (diamond < 0.98f)
        c = rgb(214, 196, 70);
    // Dark spots low on the flanks between the diamonds.
    float spot = std::hypot((fract(u * 3 + 0.5f) - 0.5f) * 3.0f, (side - 0.58f) * 5.0f);
    if (spot < 0.35f)
        c = rgb(36, 66, 28);
    return c;
}

Image makeBody(const Noise& noise)
{
    const int size = 256, along = 16, around = 20;
    Image image(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float u = (x + 0.5f) / size, v = (y + 0.5f) / size;
            Scale s = nearestScale(u, v, along, around);
            Colour c = bodyColour(s.u, s.v);
            float vary = 0.92f + 0.16f * noise.random(wrapIndex(s.i, along), wrapIndex(s.j, around));
            float grain = 1 + 0.06f * noise.fractal(u, v, 32, 2);
            image.at(x, y) = c.shade(scaleShade(s) * vary * grain);
        }
    return image;
}

// Adds an elliptic mark of radii ru by rv at (cu, cv) in colour c, soft edged.
void mark(Colour& pixel, float u, float v, float cu, float cv, float ru, float rv, const Colour& c)
{
    float d = std::hypot((u - cu) / ru, (v - cv) / rv);
    pixel = mix(pixel, c, 1 - smoothstep(0.85f, 1.0f, d));
}

Colour eye(const Colour& skin, float u, float v, float cu, float cv)
{
    const float ru = 0.055f, rv = 0.048f;
    float du = (u - cu) / ru, dv = (v - cv) / rv;
    float d = std::hypot(du, dv);
    if (d > 1.15f)
        return skin;
    Colour c = mix(rgb(20, 20, 10), skin, smoothstep(1.0f, 1.15f, d)); // dark lid ring
    if (d < 1.0f) {
        Colour iris = mix(rgb(250, 210, 60), rgb(170, 110, 10), d);
        c = mix(iris, rgb(20, 20, 10), smoothstep(0.85f, 1.0f, d));
        // A slit pupil across the body's axis.
        if (std::abs(du) < 0.2f * (1 - dv * dv) + 0.02f)
            c = rgb(8, 8, 8);
        // Highlight.
        float h = std::hypot(du + 0.35f, dv - 0.35f);
        c = mix(c, rgb(255, 255, 240), 1 - smoothstep(0.1f, 0.2f, h));
    }
    return c;
}

Image makeHead(const Noise& noise)
{
    const int size = 256;
    Image image(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // u: 0 at the tip of the snout, 1 at the neck.
            float u = (x + 0.5f) / size, v = (y + 0.5f) / size;
            float side = std::abs(v - 0.5f) * 2;
            bool plates = side < 0.5f && u > 0.04f && u < 0.8f;
            Scale s = plates ? nearestScale(u, v, 7, 10) : nearestScale(u, v, 18, 24);
            Colour top = mix(rgb(40, 90, 32), rgb(60, 124, 42), smoothstep(0.0f, 0.5f, side));
            Colour c = mix(top, rgb(150, 176, 62), smoothstep(0.5f, 0.62f, side));
            // Yellow lips and a cream chin.
            c = mix(c, rgb(218, 200, 92), smoothstep(0.6f, 0.64f, side) * (1 - smoothstep(0.5f, 0.7f, u)));
            c = mix(c, rgb(238, 222, 160), smoothstep(0.7f, 0.76f, side));
            // The back's diamond chain begins behind the eyes.
            float scaleSide = std::abs(s.v - 0.5f) * 2;
            float chevron = std::abs(s.u - 0.86f + scaleSide * 0.3f);
            if (scaleSide < 0.4f && chevron < 0.05f)
                c = rgb(30, 58, 24);
            c = c.shade(scaleShade(s) * (0.94f + 0.12f * noise.random(s.i, s.j, 9)));
            // The mouth line along each side.
            float mouth = std::abs(side - (0.66f - 0.05f * u));
            if (u < 0.55f)
                c = mix(c, rgb(25, 30, 15), 1 - smoothstep(0.008f, 0.02f, mouth));
            // Nostrils near the tip.
            mark(c, u, v, 0.07f, 0.43f, 0.014f, 0.014f, rgb(15, 20, 10));
            mark(c, u, v, 0.07f, 0.57f, 0.014f, 0.014f, rgb(15, 20, 10));
            c = eye(c, u, v, 0.33f, 0.29f);
            c = eye(c, u, v, 0.33f, 0.71f);
            image.at(x, y) = c;
        }
    return image;
}

} // namespace

bool writeSnakeSkins(const std::filesystem::path& root)
{
    Noise noise(31);
    std::filesystem::path body = root / "data/snake_skin/skin_1.jpg";
    std::filesystem::path head = root / "data/snake_skin/snake_head.jpg";
    return makeParent(body) && makeBody(noise).saveJpeg(body, 90) && makeHead(noise).saveJpeg(head, 90);
}

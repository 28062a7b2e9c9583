/*
 * Builds repeatable noise by hashing integer lattice points together with the seed, the only
 * state, so calls may come in any order. The hash picks the corner gradients for the gradient
 * functions and, through random, places the feature points of cellular. The fractal functions sum
 * scaled calls of their gradient function. The 2D functions wrap coordinates before hashing, while
 * the 3D ones hash them as they are.
 */
#include "Noise.h"

#include <cmath>

namespace {

std::uint32_t mixBits(std::uint32_t h)
{
    h ^= h >> 16;
    h *= 0x7feb352dU;
    h ^= h >> 15;
    h *= 0x846ca68bU;
    h ^= h >> 16;
    return h;
}

int wrap(int i, int period)
{
    // % keeps the sign of i, so with period 4 an i of -1 gives -1 and then 3. The period must be
    // positive.
    i %= period;
    return i < 0 ? i + period : i;
}

float fade(float t)
{
    // Slope and curvature are zero at t = 0 and t = 1, so neighbouring cells join without visible
    // creases.
    return t * t * t * (t * (t * 6 - 15) + 10);
}

float lerp(float a, float b, float t)
{
    return a + (b - a) * t;
}

// One of eight unit-ish gradient directions.
float dot2(std::uint32_t h, float x, float y)
{
    static const float gx[8] = {1, -1, 0, 0, 0.7071f, -0.7071f, 0.7071f, -0.7071f};
    static const float gy[8] = {0, 0, 1, -1, 0.7071f, 0.7071f, -0.7071f, -0.7071f};
    return gx[h & 7] * x + gy[h & 7] * y;
}

float dot3(std::uint32_t h, float x, float y, float z)
{
    switch (h % 12) {
    case 0: return x + y;
    case 1: return -x + y;
    case 2: return x - y;
    case 3: return -x - y;
    case 4: return x + z;
    case 5: return -x + z;
    case 6: return x - z;
    case 7: return -x - z;
    case 8: return y + z;
    case 9: return -y + z;
    case 10: return y - z;
    default: return -y - z;
    }
}

} // namespace

std::uint32_t Noise::hash(int x, int y, int salt) const
{
    // Unsigned arithmetic wraps, so negative coordinates hash predictably; mixing between
    // coordinates makes their order matter.
    std::uint32_t h = seed_ * 0x9e3779b9U;
    h = mixBits(h ^ static_cast<std::uint32_t>(x) * 0x85ebca6bU);
    h = mixBits(h ^ static_cast<std::uint32_t>(y) * 0xc2b2ae35U);
    return mixBits(h ^ static_cast<std::uint32_t>(salt) * 0x27d4eb2fU);
}

std::uint32_t Noise::hash3(int x, int y, int z) const
{
    return hash(x, y, z * 7919 + 13);
}

float Noise::random(int x, int y, int salt) const
{
    // Keeps 24 bits, which a float holds exactly; all 32 could round up to 1.0.
    return static_cast<float>(hash(x, y, salt) >> 8) / 16777216.0f;
}

float Noise::gradient(float x, float y, int periodX, int periodY) const
{
    int x0 = static_cast<int>(std::floor(x));
    int y0 = static_cast<int>(std::floor(y));
    float fx = x - static_cast<float>(x0);
    float fy = y - static_cast<float>(y0);
    // At period 4, x = 3.5 blends columns 3 and 0, so the last cell runs into the first.
    int xa = wrap(x0, periodX), xb = wrap(x0 + 1, periodX);
    int ya = wrap(y0, periodY), yb = wrap(y0 + 1, periodY);
    float n00 = dot2(hash(xa, ya), fx, fy);
    float n10 = dot2(hash(xb, ya), fx - 1, fy);
    float n01 = dot2(hash(xa, yb), fx, fy - 1);
    float n11 = dot2(hash(xb, yb), fx - 1, fy - 1);
    float u = fade(fx), v = fade(fy);
    // Unit gradients peak near 0.707 at a cell's centre; 1.4 stretches that to about 0.99.
    return lerp(lerp(n00, n10, u), lerp(n01, n11, u), v) * 1.4f;
}

float Noise::fractal(float u, float v, int period, int octaves, float gain) const
{
    float sum = 0, amplitude = 1, total = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += gradient(u * period, v * period, period, period) * amplitude;
        total += amplitude;
        amplitude *= gain;
        // Doubling keeps the period whole, so finer octaves still tile.
        period *= 2;
    }
    // Needs at least one octave, or this divides zero by zero.
    return sum / total;
}

Noise::Cells Noise::cellular(float u, float v, int period, float jitter) const
{
    float x = u * period, y = v * period;
    int cx = static_cast<int>(std::floor(x));
    int cy = static_cast<int>(std::floor(y));
    Cells best;
    best.f1 = best.f2 = 1e9f;
    for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i) {
            int gx = cx + i, gy = cy + j;
            // Only the hash uses wrapped cells; the position keeps gx and gy, so distances stay
            // right across the seam. At period 24, cell 24 hashes as 0 but its point lies near
            // 24.5.
            int wx = wrap(gx, period), wy = wrap(gy, period);
            float px = static_cast<float>(gx) + 0.5f + (random(wx, wy, 1) - 0.5f) * jitter;
            float py = static_cast<float>(gy) + 0.5f + (random(wx, wy, 2) - 0.5f) * jitter;
            float dx = x - px, dy = y - py;
            float d = std::sqrt(dx * dx + dy * dy);
            if (d < best.f1) {
                // The old nearest point becomes the second nearest.
                best.f2 = best.f1;
                best.f1 = d;
                best.id = hash(wx, wy, 3);
                best.dx = dx;
                best.dy = dy;
            } else if (d < best.f2) {
                best.f2 = d;
            }
        }
    return best;
}

float Noise::gradient3(float x, float y, float z) const
{
    int x0 = static_cast<int>(std::floor(x));
    int y0 = static_cast<int>(std::floor(y));
    int z0 = static_cast<int>(std::floor(z));
    float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0), fz = z - static_cast<float>(z0);
    float u = fade(fx), v = fade(fy), w = fade(fz);
    float c[2][2][2];
    for (int k = 0; k < 2; ++k)
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 2; ++i)
                c[k][j][i] = dot3(hash3(x0 + i, y0 + j, z0 + k), fx - i, fy - j, fz - k);
    float a = lerp(lerp(c[0][0][0], c[0][0][1], u), lerp(c[0][1][0], c[0][1][1], u), v);
    float b = lerp(lerp(c[1][0][0], c[1][0][1], u), lerp(c[1][1][0], c[1][1][1], u), v);
    return lerp(a, b, w);
}

float Noise::fractal3(float x, float y, float z, int octaves, float gain) const
{
    float sum = 0, amplitude = 1, total = 0, scale = 1;
    for (int o = 0; o < octaves; ++o) {
        sum += gradient3(x * scale, y * scale, z * scale) * amplitude;
        total += amplitude;
        amplitude *= gain;
        // Gradient noise is zero at lattice points; a factor slightly off 2 keeps those zeros from
        // lining up across octaves.
        scale *= 2.03f;
    }
    return sum / total;
}

#pragma once

#include <cstdint>

// Deterministic noise from integer hashing (no platform random generator), so
// that every run and every machine makes the same images. The 2D functions are
// periodic: with period p (in lattice cells) they repeat every p units, which
// makes textures tile.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : seed_(seed) {}

    // A hash of the lattice point and salt.
    std::uint32_t hash(int x, int y, int salt = 0) const;
    // A number in [0, 1) from the lattice point and salt.
    float random(int x, int y, int salt = 0) const;

    // Gradient noise, roughly in [-1, 1], periodic over periodX by periodY cells.
    float gradient(float x, float y, int periodX, int periodY) const;
    // Octaves of gradient noise over the unit square (u, v from 0 to 1), the first
    // with period by period cells, each next one twice as fine and gain times as
    // strong; normalised to roughly [-1, 1]. Repeats every whole unit in u and v.
    float fractal(float u, float v, int period, int octaves, float gain = 0.5f) const;

    // Nearest and second-nearest jittered feature points of a periodic grid of
    // period by period cells over the unit square (u, v in 0..1).
    struct Cells {
        float f1 = 0, f2 = 0;      // distances in cell units
        std::uint32_t id = 0;      // hash of the nearest cell
        float dx = 0, dy = 0;      // offset from the nearest feature point, cell units
    };
    Cells cellular(float u, float v, int period, float jitter = 0.8f) const;

    // Gradient noise in three dimensions (not periodic), roughly in [-1, 1].
    float gradient3(float x, float y, float z) const;
    // Octaves of gradient3, normalised to roughly [-1, 1].
    float fractal3(float x, float y, float z, int octaves, float gain = 0.5f) const;

private:
    std::uint32_t seed_;
    std::uint32_t hash3(int x, int y, int z) const;
};

/*
 * Builds the head as stacked elliptical rings ending in a point, then joins and lights them
 * through Mesh. Both radii, the centre height, z and u carry over from ring to ring, so the order
 * of the loops shapes the head.
 */
#include "SnakeHead.h"

#include <GL/gl.h>

#include <cmath>
#include <numbers>

SnakeHead::SnakeHead(float tubeRadius)
    : radius(tubeRadius), length(4 * tubeRadius)
{
}

void SnakeHead::build()
{
    const float R = radius;
    const int N = rings;
    const int S = sides;
    mesh.clear();
    // Chosen so that the tip, a third of a step beyond the last ring, lands at z = length.
    const float dz = length * 3 * N / float(3 * (N - 1) + 1);
    float rx = R, ry = R, y0 = 0, z = 0, u = 1;
    // Emits one ring from the running values, then steps u from 1 towards 0.
    auto ring = [&] {
        for (int j = 0; j < S; ++j) {
            float phi = float(j) * 2 * std::numbers::pi_v<float> / float(S);
            mesh.addVertex(rx * std::cos(phi), ry * std::sin(phi) + y0, z, u, 0.25f - float(j) / float(S));
        }
        u -= 1.0f / float(N);
    };
    for (int i = 0; i <= 4; ++i) {
        if (i > 0) {
            rx += R / float((i + 1) * 5);
            ry += R / float(i * i * 40);
            z += dz / float(N);
            y0 -= 0.085f * R;
        }
        ring();
    }
    // The steps suit 11 rings: ry ends near 0.30 R at i = 10, and one more step would make it
    // negative.
    for (int i = 5; i <= N - 1; ++i) {
        rx -= float(i * i) * R * 0.0022f;
        ry -= float(i * i * i) * R * 0.00025f;
        z += dz / float(N);
        y0 += 0.09f * R;
        ring();
    }
    // The tip repeats one point per side to keep the ring layout that the band indices expect.
    for (int j = 0; j < S; ++j)
        mesh.addVertex(0, y0 - 0.166f * R, z + dz / float(3 * N), u, 0.25f - float(j) / float(S));
    mesh.addBandsPatternB(N, S);
    mesh.computeFaceNormals();
    mesh.accumulateVertexNormals();
}

void SnakeHead::draw() const
{
    glColor3f(1, 1, 1);
    mesh.drawTube(sides);
}

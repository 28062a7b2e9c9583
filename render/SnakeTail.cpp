/*
 * Builds a tail whose rings shrink slowly at first and then evenly to a point. Mesh joins the
 * rings and sums the normals, and draw hands the result to drawTube.
 */
#include "SnakeTail.h"

#include <GL/gl.h>

#include <cmath>
#include <numbers>

SnakeTail::SnakeTail(const float pos[3], float angleDeg, float tubeRadius, float texFactor)
    : radius(tubeRadius), length(3 * tubeRadius), angle(angleDeg), textureFactor(texFactor),
      position{pos[0], pos[1], pos[2]}
{
}

void SnakeTail::build()
{
    const float R = radius;
    const int N = rings;
    const int S = sides;
    mesh.clear();
    float u = 0;
    float rho = R;
    float delta = 0;
    for (int i = 0; i <= N; ++i) {
        if (i <= 2) {
            rho = R - 0.025f * float(i * i);
            // Spreads the remaining radius over the rings left: with 5 rings, a third of it goes
            // at each of rings 3, 4 and 5.
            if (i == 2)
                delta = rho / float(N - 2);
        } else {
            rho -= delta;
        }
        if (i == N)
            rho = 0; // exact point, whatever the rounding of the steps
        float z = float(i) * length / float(N);
        for (int j = 0; j < S; ++j) {
            float phi = float(j) * 2 * std::numbers::pi_v<float> / float(S);
            // The centre drops by R - rho as the ring shrinks, so at sin(phi) = 1 the height is
            // (rho - R) - rho = -R for every ring.
            mesh.addVertex(rho * std::cos(phi), (rho - R) - rho * std::sin(phi), z, u, -float(j) / float(S));
        }
        u += textureFactor * length / float(N);
    }
    mesh.addBandsPatternA(N, S);
    mesh.computeFaceNormals();
    mesh.accumulateVertexNormals();
}

void SnakeTail::draw() const
{
    glColor3f(1, 1, 1);
    mesh.drawTube(sides);
}

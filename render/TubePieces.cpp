/*
 * Generates the vertex rings of straight and curved body pieces and leaves triangles and normals
 * to Mesh. Each build starts from an empty mesh, lays rings of equal side count and then runs the
 * band, face normal and vertex normal steps in that order. A straight piece can later be
 * lengthened in place without a rebuild.
 */
#include "TubePieces.h"

#include <cmath>
#include <numbers>

namespace {

constexpr float degToRad = std::numbers::pi_v<float> / 180.0f;

} // namespace

void buildStraightTube(Mesh& mesh, float radius, float length, float textureFactor, int sides)
{
    mesh.clear();
    for (int ring = 0; ring < 2; ++ring) {
        float z = ring == 0 ? 0 : length;
        float u = ring == 0 ? 0 : textureFactor * length;
        for (int j = 0; j < sides; ++j) {
            float phi = float(j) * 360.0f / float(sides) * degToRad;
            mesh.addVertex(radius * std::cos(phi), -radius * std::sin(phi), z, u, -float(j) / float(sides));
        }
    }
    mesh.addBandsPatternA(1, sides);
    mesh.computeFaceNormals();
    mesh.accumulateVertexNormals();
}

void stretchStraightTube(Mesh& mesh, float length, float textureFactor, int sides)
{
    // The far ring is vertices sides to 2 * sides - 1; the size test makes an empty mesh a no-op.
    // Moving it along z keeps the normals' directions, provided the tube was built with a length
    // above 0.
    for (std::size_t k = std::size_t(sides); k < mesh.vertices.size() && k < std::size_t(2 * sides); ++k) {
        mesh.vertices[k].position[2] = length;
        mesh.vertices[k].u = textureFactor * length;
    }
}

void buildCurveTube(Mesh& mesh, float radius, float bendRadius, float turnedAngle, float length,
                    float textureFactor, int sides)
{
    mesh.clear();
    if (turnedAngle == 0)
        return;
    const float magnitude = std::fabs(turnedAngle);
    const float sign = turnedAngle < 0 ? -1.0f : 1.0f;
    int bands = 0;
    // Rounds up to whole bands: 45 degrees gives 3, with rings at 0, 18, 36 and 45, while 90 gives
    // exactly 5.
    while (float(bands) * 18.0f < magnitude)
        ++bands;
    for (int k = 0; k <= bands; ++k) {
        // The last ring takes the exact angle, so the arc ends where the turn does even when the
        // last band is narrower.
        float psi = (k == bands ? turnedAngle : sign * 18.0f * float(k)) * degToRad;
        float u = k == bands ? textureFactor * length : float(k) * textureFactor * length / float(bands);
        for (int j = 0; j < sides; ++j) {
            float phi, radial, v;
            // For a negative turn both radial and sin(psi) are negative when the bend is wider
            // than the tube, so z still grows forward, as it does for a positive turn.
            if (turnedAngle < 0) {
                phi = float(j) * 360.0f / float(sides) * degToRad;
                radial = radius * std::cos(phi) - bendRadius;
                v = -float(j) / float(sides);
            } else {
                // Columns run the other way round, offset by half a turn, so that the
                // skin lines up with the straight pieces on both sides.
                phi = (360.0f - float(j) * 360.0f / float(sides)) * degToRad;
                radial = bendRadius - radius * std::cos(phi);
                v = 0.5f - float(j) / float(sides);
            }
            mesh.addVertex(std::cos(psi) * radial, -radius * std::sin(phi), std::sin(psi) * radial, u, v);
        }
    }
    mesh.addBandsPatternA(bands, sides);
    mesh.computeFaceNormals();
    mesh.accumulateVertexNormals();
}

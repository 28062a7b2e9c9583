#pragma once

#include "Mesh.h"

// The snake's tail: a tube tapering to a point along +Z from z = 0 to z = length,
// its lowest line at y = -radius so that it rests on the floor when drawn one
// radius above it. Position and angle are set by the snake on every move.
class SnakeTail {
public:
    float radius;
    float length;
    float angle;
    float textureFactor;
    float position[3];
    int rings = 5;
    int sides = 10;
    Mesh mesh;

    // Stores the fields; the length is three radii. The mesh stays empty until build.
    SnakeTail(const float pos[3], float angleDeg, float tubeRadius, float texFactor);
    // Fills the mesh: rings + 1 rings (the last of radius 0), rings bands.
    void build();
    // Draws the mesh in white at the current matrix. Needs a current GL context.
    void draw() const;
};

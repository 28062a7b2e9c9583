#pragma once

#include "Mesh.h"

// The snake's head: a tube of rings swelling behind the neck and narrowing to a
// point, lying along +Z from the neck (z = 0) to the tip (z = length).
class SnakeHead {
public:
    float radius;
    float length;
    int rings = 11;
    int sides = 10;
    Mesh mesh;

    // Stores the tube radius; the length is four radii. The mesh stays empty until build.
    explicit SnakeHead(float tubeRadius);
    // Fills the mesh: rings + 1 rings (the last a point), rings bands.
    void build();
    // Draws the mesh in white at the current matrix. Needs a current GL context.
    void draw() const;
};

#pragma once

#include <vector>

// One corner of a mesh. The normal is the sum of the face normals around the
// vertex and is left unnormalised (drawing relies on GL_NORMALIZE).
struct MeshVertex {
    float position[3];
    float normal[3];
    float u, v;
};

// Three vertex indices, counter-clockwise seen from outside, and the
// unnormalised face normal (B - A) x (C - A).
struct MeshTriangle {
    int corners[3];
    float faceNormal[3];
};

// A triangle mesh with vertex normals and texture coordinates, drawn in
// immediate mode. Tubes lay out ring i, column j at vertex i * sides + j and
// join consecutive rings by bands of 2 * sides triangles, the last two of a
// band closing the tube across column 0.
class Mesh {
public:
    std::vector<MeshVertex> vertices;
    std::vector<MeshTriangle> triangles;

    // Empties both arrays.
    void clear();
    // Appends a vertex with a zero normal; returns its index.
    int addVertex(float x, float y, float z, float u, float v);
    // Appends a triangle over three existing vertex indices.
    void addTriangle(int a, int b, int c);
    // Sets every triangle's face normal from its corners.
    void computeFaceNormals();
    // Adds each face normal to its three corners' normals.
    void accumulateVertexNormals();

    // Triangles joining ring i - 1 to ring i for i = 1..bands, in the winding
    // used by the body pieces and the tail.
    void addBandsPatternA(int bands, int sides);
    // The same bands in the opposite winding (the head, which is drawn turned over).
    void addBandsPatternB(int bands, int sides);

    // Draws the triangles as tube bands of the given side count. In each band's two
    // closing triangles a corner in column 0 gets v - 1, so the texture wraps once
    // around the tube. Needs a current GL context.
    void drawTube(int sides) const;
};

/*
 * Stores indexed triangles, derives smooth normals from them and draws them as a tube. A builder
 * adds vertices ring by ring, joins them with one of the band patterns, then calls
 * computeFaceNormals before accumulateVertexNormals. Drawing depends on the triangle order the
 * band methods produce, since it finds the seam by counting triangles.
 */
#include "Mesh.h"

#include <GL/gl.h>

void Mesh::clear()
{
    vertices.clear();
    triangles.clear();
}

int Mesh::addVertex(float x, float y, float z, float u, float v)
{
    vertices.push_back(MeshVertex{{x, y, z}, {0, 0, 0}, u, v});
    return int(vertices.size()) - 1;
}

void Mesh::addTriangle(int a, int b, int c)
{
    triangles.push_back(MeshTriangle{{a, b, c}, {0, 0, 0}});
}

void Mesh::computeFaceNormals()
{
    for (MeshTriangle& t : triangles) {
        const float* a = vertices[t.corners[0]].position;
        const float* b = vertices[t.corners[1]].position;
        const float* c = vertices[t.corners[2]].position;
        float e1[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        float e2[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        // The cross product's length is twice the triangle's area, so larger faces weigh more in
        // the vertex sums, and a triangle collapsed at a tip adds nothing.
        t.faceNormal[0] = e1[1] * e2[2] - e1[2] * e2[1];
        t.faceNormal[1] = e1[2] * e2[0] - e1[0] * e2[2];
        t.faceNormal[2] = e1[0] * e2[1] - e1[1] * e2[0];
    }
}

void Mesh::accumulateVertexNormals()
{
    // Adds to what is there, so a second run without a rebuild would count each face twice.
    for (const MeshTriangle& t : triangles)
        for (int corner : t.corners)
            for (int k = 0; k < 3; ++k)
                vertices[corner].normal[k] += t.faceNormal[k];
}

void Mesh::addBandsPatternA(int bands, int sides)
{
    for (int i = 1; i <= bands; ++i) {
        int a = (i - 1) * sides;
        int b = i * sides;
        for (int k = 0; k <= sides - 2; ++k) {
            addTriangle(a + k, b + k + 1, a + k + 1);
            addTriangle(a + k, b + k, b + k + 1);
        }
        // The seam joins the last column to column 0. With 10 sides and i = 1, a is 0 and b is 10,
        // giving triangles 9, 10, 0 and 9, 19, 10.
        addTriangle(b - 1, b, a);
        addTriangle(b - 1, b + sides - 1, b);
    }
}

void Mesh::addBandsPatternB(int bands, int sides)
{
    for (int i = 1; i <= bands; ++i) {
        int a = (i - 1) * sides;
        int b = i * sides;
        for (int k = 0; k <= sides - 2; ++k) {
            addTriangle(a + k, a + k + 1, b + k + 1);
            addTriangle(a + k, b + k + 1, b + k);
        }
        addTriangle(b - 1, a, b);
        addTriangle(b - 1, b, b + sides - 1);
    }
}

void Mesh::drawTube(int sides) const
{
    if (sides <= 0 || triangles.empty())
        return;
    const std::size_t perBand = std::size_t(2 * sides);
    glBegin(GL_TRIANGLES);
    for (std::size_t t = 0; t < triangles.size(); ++t) {
        // With 10 sides a band has 20 triangles, and numbers 18 and 19 close it.
        bool closing = t % perBand >= perBand - 2;
        for (int corner : triangles[t].corners) {
            const MeshVertex& vertex = vertices[corner];
            float v = vertex.v;
            if (closing && corner % sides == 0)
                v -= 1.0f;
            glNormal3fv(vertex.normal);
            glTexCoord2f(vertex.u, v);
            glVertex3fv(vertex.position);
        }
    }
    glEnd();
}

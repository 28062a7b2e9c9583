#include "GlContext.h"
#include "Mesh.h"
#include "SnakeHead.h"
#include "SnakeTail.h"
#include "TubePieces.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr float R = 0.5f;
constexpr float F = 0.3f;

struct CurveCase {
    float turnedAngle;
    std::size_t rings;
};

TEST(TubeMesh, CurveRingsFollowTheTurnedAngle)
{
    const CurveCase cases[] = {{90, 6}, {-90, 6}, {100, 7}, {10, 2}, {18, 2}, {-36.5f, 4}, {0, 0}};
    for (const CurveCase& c : cases) {
        Mesh mesh;
        float length = R * std::fabs(c.turnedAngle) * 3.14159265f / 180;
        buildCurveTube(mesh, R, R, c.turnedAngle, length, F, 10);
        EXPECT_EQ(mesh.vertices.size(), c.rings * 10) << c.turnedAngle;
        std::size_t bands = c.rings ? c.rings - 1 : 0;
        EXPECT_EQ(mesh.triangles.size(), bands * 20) << c.turnedAngle;
        if (!mesh.vertices.empty()) { // the last ring carries the whole length of skin
            EXPECT_FLOAT_EQ(mesh.vertices.back().u, F * length);
        }
    }
    Mesh quarter;
    buildCurveTube(quarter, R, R, 90, R * 1.5707964f, F, 10);
    EXPECT_EQ(quarter.vertices.size(), 60u);
    EXPECT_EQ(quarter.triangles.size(), 100u);
}

TEST(TubeMesh, HeadEndsInItsTipAndTailInAPointOnTheFloor)
{
    SnakeHead head(R);
    head.build();
    ASSERT_EQ(head.mesh.vertices.size(), 12u * 10);
    EXPECT_EQ(head.mesh.triangles.size(), 11u * 20);
    for (int j = 0; j < 10; ++j) {
        const MeshVertex& tip = head.mesh.vertices[110 + j];
        EXPECT_NEAR(tip.position[2], 4 * R, 1e-5);
        EXPECT_FLOAT_EQ(tip.position[0], 0);
        EXPECT_NEAR(tip.u, 0, 1e-5);
    }

    const float at[3] = {0, 0, 0};
    SnakeTail tail(at, 0, R, F);
    tail.build();
    ASSERT_EQ(tail.mesh.vertices.size(), 6u * 10);
    for (int j = 0; j < 10; ++j) {
        const MeshVertex& end = tail.mesh.vertices[50 + j];
        EXPECT_NEAR(end.position[0], 0, 1e-6);
        EXPECT_NEAR(end.position[1], -R, 1e-6);
        EXPECT_NEAR(end.position[2], 3 * R, 1e-6);
    }
    // No ring reaches below the floor line y = -R.
    for (const MeshVertex& v : tail.mesh.vertices)
        EXPECT_GE(v.position[1], -R - 1e-6f);
}

// The outward side of a tube vertex: away from the centre line through (cx, cy) in the ring's plane.
float outwardness(const MeshVertex& v, float cx, float cy)
{
    return v.normal[0] * (v.position[0] - cx) + v.normal[1] * (v.position[1] - cy);
}

TEST(TubeMesh, NormalsPointAwayFromTheCentreLine)
{
    Mesh straight;
    buildStraightTube(straight, R, 2, F, 10);
    for (const MeshTriangle& t : straight.triangles) {
        float mid[2] = {0, 0};
        for (int c : t.corners) {
            mid[0] += straight.vertices[c].position[0] / 3;
            mid[1] += straight.vertices[c].position[1] / 3;
        }
        EXPECT_GT(t.faceNormal[0] * mid[0] + t.faceNormal[1] * mid[1], 0);
    }
    for (const MeshVertex& v : straight.vertices)
        EXPECT_GT(outwardness(v, 0, 0), 0);

    for (float angle : {60.0f, -60.0f}) {
        Mesh curve;
        buildCurveTube(curve, R, R, angle, R * std::fabs(angle) * 3.14159265f / 180, F, 10);
        // Each ring lies in a vertical plane through the bend centre at the origin.
        for (const MeshVertex& v : curve.vertices) {
            float radial = std::sqrt(v.position[0] * v.position[0] + v.position[2] * v.position[2]);
            if (radial < 1e-4f)
                continue; // the inner line of a bend as tight as the tube lies on the bend centre
            float centreX = v.position[0] / radial * R;
            float centreZ = v.position[2] / radial * R;
            float out = v.normal[0] * (v.position[0] - centreX) + v.normal[1] * v.position[1]
                + v.normal[2] * (v.position[2] - centreZ);
            EXPECT_GT(out, 0) << angle;
        }
    }
}

TEST(TubeMesh, StretchingAStraightPieceMovesOnlyItsFarRing)
{
    Mesh mesh;
    buildStraightTube(mesh, R, 1, F, 10);
    std::vector<MeshTriangle> triangles = mesh.triangles;
    stretchStraightTube(mesh, 3, F, 10);
    for (int j = 0; j < 10; ++j) {
        EXPECT_FLOAT_EQ(mesh.vertices[j].position[2], 0);
        EXPECT_FLOAT_EQ(mesh.vertices[j].u, 0);
        EXPECT_FLOAT_EQ(mesh.vertices[10 + j].position[2], 3);
        EXPECT_FLOAT_EQ(mesh.vertices[10 + j].u, F * 3);
    }
    ASSERT_EQ(mesh.triangles.size(), triangles.size());
    EXPECT_FLOAT_EQ(mesh.triangles[0].faceNormal[1], triangles[0].faceNormal[1]);
}

// Drawing, captured through GL's feedback mode: every triangle reaches GL with
// its texture coordinates, and the two closing triangles of a band wrap column 0.
class TubeDrawing : public GlTest {};

TEST_F(TubeDrawing, ClosingTrianglesWrapColumnZero)
{
    ortho(-5, 5, -5, 5);
    std::vector<GLfloat> buffer(4096);
    glFeedbackBuffer(GLsizei(buffer.size()), GL_3D_COLOR_TEXTURE, buffer.data());
    glRenderMode(GL_FEEDBACK);
    Mesh mesh;
    buildStraightTube(mesh, R, 2, F, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotatef(90, 1, 0, 0); // the tube's axis across the view volume's depth range
    mesh.drawTube(10);
    GLint count = glRenderMode(GL_RENDER);
    ASSERT_GT(count, 0);

    // Each polygon: token, vertex count, then per vertex x y z, r g b a, s t r q.
    std::vector<std::vector<float>> polygonsT;
    for (GLint i = 0; i < count;) {
        ASSERT_EQ(buffer[i], GLfloat(GL_POLYGON_TOKEN));
        int n = int(buffer[i + 1]);
        std::vector<float> t;
        for (int k = 0; k < n; ++k)
            t.push_back(buffer[i + 2 + k * 11 + 8]);
        polygonsT.push_back(t);
        i += 2 + n * 11;
    }
    ASSERT_EQ(polygonsT.size(), 20u);
    // (b - 1, b, a) and (b - 1, b + S - 1, b): columns 9, 0, 0 and 9, 9, 0.
    EXPECT_NEAR(polygonsT[18][0], -0.9f, 1e-5);
    EXPECT_NEAR(polygonsT[18][1], -1.0f, 1e-5);
    EXPECT_NEAR(polygonsT[18][2], -1.0f, 1e-5);
    EXPECT_NEAR(polygonsT[19][2], -1.0f, 1e-5);
    // Elsewhere column 0 keeps its own v.
    EXPECT_NEAR(polygonsT[0][0], 0.0f, 1e-5);
}

} // namespace

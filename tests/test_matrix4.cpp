// The 4 x 4 matrix arithmetic the sky box and the cameras use.
#include "Matrix4.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Checks in-place inversion and transposition of 4 x 4 matrices held as 16 floats, row after row.
// One inverse is compared with its values written out; the other is multiplied by its source and
// must give the identity.
void multiply(const float a[16], const float b[16], float out[16])
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            // The cell is cleared while a and b are still being read, so out must be a separate
            // array.
            out[4 * r + c] = 0;
            for (int k = 0; k < 4; ++k)
                out[4 * r + c] += a[4 * r + k] * b[4 * k + c];
        }
}

} // namespace

TEST(Matrix4, InverseByCofactors)
{
    // Rotation, scale and translation together, row by row.
    const float m[16] = {0, -2, 0, 3, 2, 0, 0, -1, 0, 0, 4, 5, 0, 0, 0, 1};
    // m maps x' = -2y + 3, y' = 2x - 1, z' = 4z + 5; solved back, x = 0.5y' + 0.5, y = -0.5x' +
    // 1.5, z = 0.25z' - 1.25.
    const float expected[16] = {0, 0.5f, 0, 0.5f, -0.5f, 0, 0, 1.5f, 0, 0, 0.25f, -1.25f, 0, 0, 0, 1};
    float inv[16];
    std::copy(m, m + 16, inv);
    invertMatrix4(inv);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(inv[i], expected[i], 1e-6f) << i;

    // A full matrix: m * inverse is the identity.
    const float full[16] = {2, 1, 0, 3, 1, 3, 1, 0, 0, 1, 4, 1, 5, 0, 2, 1};
    float fullInv[16], product[16];
    std::copy(full, full + 16, fullInv);
    invertMatrix4(fullInv);
    multiply(full, fullInv, product);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(product[i], i % 5 == 0 ? 1.0f : 0.0f, 1e-5f) << i;
}

TEST(Matrix4, SingularBecomesIdentity)
{
    float zero[16] = {};
    invertMatrix4(zero);
    // Two equal rows make the determinant zero though the entries are not.
    float twoEqualRows[16] = {1, 2, 3, 4, 1, 2, 3, 4, 0, 1, 0, 0, 0, 0, 1, 0};
    invertMatrix4(twoEqualRows);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(zero[i], i % 5 == 0 ? 1.0f : 0.0f) << i;
        EXPECT_EQ(twoEqualRows[i], i % 5 == 0 ? 1.0f : 0.0f) << i;
    }
}

TEST(Matrix4, TransposeSwapsRowsAndColumns)
{
    float m[16];
    // Each cell holds its index, so cell 1 must end up as 4.
    for (int i = 0; i < 16; ++i)
        m[i] = static_cast<float>(i);
    transposeMatrix4(m);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(m[4 * r + c], static_cast<float>(4 * c + r));
}

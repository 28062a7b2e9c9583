/*
 * Inverts and transposes a 4x4 matrix in the caller's own array. Inversion takes sixteen signed
 * 3x3 determinants from minor3, expands the determinant along row 0 and writes back the transposed
 * cofactors divided by it.
 */
#include "Matrix4.h"

#include <utility>

namespace {

// The 3x3 determinant of m without row skipRow and column skipCol.
float minor3(const float m[16], int skipRow, int skipCol)
{
    int rows[3], cols[3];
    for (int i = 0, r = 0, c = 0; i < 4; ++i) {
        if (i != skipRow)
            rows[r++] = i;
        if (i != skipCol)
            cols[c++] = i;
    }
    auto at = [&](int r, int c) { return m[4 * rows[r] + cols[c]]; };
    return at(0, 0) * (at(1, 1) * at(2, 2) - at(1, 2) * at(2, 1)) -
           at(0, 1) * (at(1, 0) * at(2, 2) - at(1, 2) * at(2, 0)) +
           at(0, 2) * (at(1, 0) * at(2, 1) - at(1, 1) * at(2, 0));
}

} // namespace

void invertMatrix4(float m[16])
{
    // Kept apart from m because every minor still reads the original entries.
    float cofactor[16];
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            cofactor[4 * row + col] = ((row + col) % 2 == 0 ? 1.0f : -1.0f) * minor3(m, row, col);

    float det = m[0] * cofactor[0] + m[1] * cofactor[1] + m[2] * cofactor[2] + m[3] * cofactor[3];
    if (det == 0.0f) {
        // Indices 0, 5, 10 and 15 are the diagonal, the multiples of 5.
        for (int i = 0; i < 16; ++i)
            m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
        return;
    }
    float inv = 1.0f / det;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            m[4 * row + col] = cofactor[4 * col + row] * inv;
}

void transposeMatrix4(float m[16])
{
    // Starting at row + 1 swaps each pair once; a full loop would swap it back.
    for (int row = 0; row < 4; ++row)
        for (int col = row + 1; col < 4; ++col)
            std::swap(m[4 * row + col], m[4 * col + row]);
}

#pragma once

// 4x4 float matrices stored row by row.

// Replaces m by its inverse, computed by cofactors; a matrix whose determinant
// is exactly 0 becomes the identity.
void invertMatrix4(float m[16]);

// Replaces m by its transpose: turns a row-by-row matrix into the column order
// that glLoadMatrixf and glMultMatrixf expect, and back.
void transposeMatrix4(float m[16]);

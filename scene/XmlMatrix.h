#pragma once

#include "XmlElement.h"

#include <array>
#include <cstdio>

// Reads a Matrix element into matrix (16 floats, row by row); absent entries
// read as 0. Returns false, leaving matrix unchanged, when its Label differs
// from expectedLabel.
bool xmlMatrixRead(const XmlElement& element, const char* expectedLabel, float matrix[16]);
// The entries a00 ... a33 of a Matrix element, row by row, bound to matrix.
std::array<XmlField, 16> xmlMatrixFields(float matrix[16]);
// Writes matrix as a Matrix element with the given label.
void xmlMatrixWrite(std::FILE* file, const char* label, const float matrix[16]);

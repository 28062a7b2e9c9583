#pragma once

#include "Mesh.h"

// Mesh builders for the snake's body pieces, ten sides around a tube of the
// given radius, texture u running along the piece at textureFactor per unit.

// A straight tube from z = 0 to z = length: two rings, one band.
void buildStraightTube(Mesh& mesh, float radius, float length, float textureFactor, int sides);
// Moves the far ring of a straight tube to z = length with the matching u;
// triangles and normals stay as built.
void stretchStraightTube(Mesh& mesh, float length, float textureFactor, int sides);
// An arc of turnedAngle degrees (positive: a left turn) around a bend centre at
// the origin, a ring every 18 degrees plus one at the end. Empty for angle 0.
void buildCurveTube(Mesh& mesh, float radius, float bendRadius, float turnedAngle, float length,
                    float textureFactor, int sides);

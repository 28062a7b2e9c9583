#pragma once

#include "EditViewMath.h"

#include <array>
#include <optional>
#include <vector>

// Snapping onto other walls while drawing and dragging: a point close enough
// to a wall's corner (its end) goes there, else one close enough to a side
// goes onto the side. Plain arithmetic, so that it is checked without a window.

// A wall's footprint corners in order round it (as HandlesOf gives them).
using WallCorners = std::array<WorldXZ, 4>;

WallCorners CornersOf(double x, double z, double width, double depth, double degrees);

// The move that puts one of points onto the walls: onto the corner nearest to
// any of them when one lies within reach, else onto the nearest point of a
// side within reach; none when nothing is that near. reach is in world units.
std::optional<WorldXZ> SnapOntoWalls(const std::vector<WorldXZ>& points, const std::vector<WallCorners>& walls,
                                     double reach);

// Where a drawn corner or a dragged point goes: onto the walls when it is
// near one of them (onWalls), else on the grid by gridSnap (the grid's rule
// for that gesture) when the grid snaps, else where it is.
WorldXZ SnapPoint(WorldXZ point, const std::vector<WallCorners>& walls, double reach, bool onWalls,
                  double (*gridSnap)(double, double), double grid, bool onGrid);

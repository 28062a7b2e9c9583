#pragma once

#include <algorithm>

// How far the preview's eye stands up and back, at (0, d, d): the larger side
// of the floor, at least 1, so that a floor of 0 x 0 (or a negative size read
// from a file) still gives a camera with a direction.
inline float PreviewEyeDistance(int floorWidth, int floorHeight)
{
    return std::max({float(floorWidth), float(floorHeight), 1.0f});
}

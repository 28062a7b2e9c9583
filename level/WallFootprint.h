#pragma once

#include "Contact.h"

class Wall;

// A wall's footprint on the floor as a rectangle in its own frame: u along
// the left direction n (half width hw), v along the forward direction d (half
// depth hd), with its bounding box in floor coordinates.
struct WallFootprint {
    // Beyond this a coordinate is either a mistake the check reports elsewhere or
    // too far for the floor's grid; such objects are compared with everything.
    static constexpr float farCoordinate = 1e6f;

    Point2 centre, n, d;
    float hw = 0, hd = 0;
    float minX = 0, maxX = 0, minZ = 0, maxZ = 0;

    explicit WallFootprint(const Wall& wall);
    // p in the rectangle's frame.
    Point2 local(Point2 p) const;
    // Whether the bounding box is finite (a wall with a number that is not has no place).
    bool finite() const;
    // Whether any side of the bounding box lies beyond farCoordinate.
    bool far() const;
    // Distance from the segment a-b to the rectangle, 0 when they meet.
    float distanceTo(Point2 a, Point2 b) const;
    // Whether the rectangle and the floor (centred on the origin, halfW by
    // halfH) share no area (touching edges share none).
    bool offFloor(float halfW, float halfH) const;
};

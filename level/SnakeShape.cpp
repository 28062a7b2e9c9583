#include "SnakeShape.h"

#include <cmath>

SnakeShape::Wrapped SnakeShape::wrap(Point2 p, float width, float depth)
{
    Wrapped out{p, p, false};
    Point2& at = out.position;
    if (at.x < -width / 2) {
        at.x += width;
        out.entry.x = width / 2;
    }
    if (at.x > width / 2) {
        at.x -= width;
        out.entry.x = -width / 2;
    }
    if (at.z < -depth / 2) {
        at.z += depth;
        out.entry.z = depth / 2;
    }
    if (at.z > depth / 2) {
        at.z -= depth;
        out.entry.z = -depth / 2;
    }
    if (width > 0 && std::fabs(at.x) > width / 2)
        at.x = std::remainder(at.x, width);
    if (depth > 0 && std::fabs(at.z) > depth / 2)
        at.z = std::remainder(at.z, depth);
    out.crossed = at.x != p.x || at.z != p.z;
    return out;
}

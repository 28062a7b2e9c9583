#include "SnakeShape.h"

#include <cmath>

namespace {

// One axis of the floor, size long: a coordinate past an edge comes back in at
// the other, and entry says where.
void wrapAxis(float& at, float& entry, float size)
{
    if (at < -size / 2) {
        at += size;
        entry = size / 2;
    }
    if (at > size / 2) {
        at -= size;
        entry = -size / 2;
    }
    if (size > 0 && std::fabs(at) > size / 2)
        at = std::remainder(at, size);
}

} // namespace

SnakeShape::Wrapped SnakeShape::wrap(Point2 p, float width, float depth)
{
    Wrapped out{p, p, false};
    wrapAxis(out.position.x, out.entry.x, width);
    wrapAxis(out.position.z, out.entry.z, depth);
    out.crossed = out.position.x != p.x || out.position.z != p.z;
    return out;
}

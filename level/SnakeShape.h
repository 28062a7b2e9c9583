#pragma once

#include "Contact.h"

// The snake's shape on the floor and the rule of the floor's edges, for the
// game's snake and for the level check's prediction of its first run.
namespace SnakeShape {

// The tube's radius; the head is four radii long, the tail three.
inline constexpr float radius = 0.5f;
constexpr float headLength(float tubeRadius) { return 4 * tubeRadius; }
constexpr float tailLength(float tubeRadius) { return 3 * tubeRadius; }

struct Wrapped {
    // Where the head is on the floor.
    Point2 position;
    // Where it came back in: on the edge opposite the one it crossed, and
    // where it was along the other axis; the position itself when it crossed none.
    Point2 entry;
    bool crossed = false;
};

// A head at p past an edge of the width x depth floor (centred on the origin)
// comes back in at the opposite edge; beyond the far edge as well (a step
// longer than the floor), where it would have after every crossing.
Wrapped wrap(Point2 p, float width, float depth);

} // namespace SnakeShape

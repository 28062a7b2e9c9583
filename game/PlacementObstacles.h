#pragma once

#include "Contact.h"

#include <vector>

class CSGGroup;
class Item;
class Wall;

// What lies in an item's way while it is placed: the walls, the other items and
// the snake of a level group, gathered once so that each drawn position tests
// plain shapes instead of walking the tree. A placement draws up to thousands of
// positions against a level that does not change meanwhile.
class PlacementObstacles {
public:
    // Takes the shapes in group as they are now; the item itself, and its size,
    // are those of every later test.
    PlacementObstacles(const CSGGroup& group, const Item& item);

    // Something in the group is in the way of the item with its centre at (x, z).
    bool inTheWay(float x, float z) const;

private:
    // Where a centre must lie for a test to be able to pass, a little wider than
    // exact, so that skipping the test outside it never changes an answer.
    struct Reach {
        float minX, maxX, minZ, maxZ;
        bool excludes(float x, float z) const { return x < minX || x > maxX || z < minZ || z > maxZ; }
    };
    struct Cross {
        Reach reach;
        CrossShape shape;
    };
    struct Round {
        Reach reach;
        Circle circle;
    };
    // The head is in the way when the item overlaps its first circle and one of the others.
    struct Head {
        Reach reach;
        Circle circles[3];
    };

    Reach crossReach(const CrossShape& shape) const;
    Reach roundReach(const Circle& circle) const;

    float radius;
    std::vector<Cross> crosses; // walls and the snake's straight pieces
    std::vector<Round> rounds;  // other items and the snake's curves
    std::vector<Head> heads;
};

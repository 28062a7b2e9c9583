#pragma once

#include "CSGNode.h"

// Base of the placeable level nodes: a position and the editor's selection flag.
class LevelObject : public CSGNode {
public:
    float x = 0, y = 0, z = 0;
    // The editor's current selection; drawn in red.
    bool selected = false;
};

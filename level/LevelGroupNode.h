#pragma once

#include "CSGGroup.h"

// The group that holds the level's objects: floor, walls, items, and at run
// time the game's snake and normal items. A CSGGroup under its own element name.
class LevelGroupNode : public CSGGroup {
public:
    void Write(std::FILE* file) override { WriteGroup(file, "LevelGroupNode"); }
};

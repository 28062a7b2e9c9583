#pragma once

#include "CSGNode.h"

// What a left click does in the plan view.
enum EditMode : short {
    MODE_SELECT = 1,
    MODE_CREATE_WALL = 2,
    MODE_INSERT_ITEM = 3,
    // A drag reads a distance and an angle; nothing changes.
    MODE_MEASURE = 4,
    // A drag draws a wall along the line it gives, lineWallDepth thick.
    MODE_DRAW_WALL_LINE = 5,
};

// The plan view's editing settings. The main window's commands change them
// (mode, grid size, snapping) and show them as check marks; the plan view
// reads them and falls back to MODE_SELECT after inserting an item. None of
// them is part of the level.
struct EditSettings {
    EditMode mode = MODE_SELECT;
    // Grid spacing in units: 0.25, 0.5, 1, 2, 5 or 10.
    double gridSize = 1;
    bool snapToGrid = true;
    // Whether drawn corners and dragged objects go onto other walls' ends
    // and sides near them.
    bool snapToWalls = true;
    // How thick a wall drawn along a line is: the depth of the last one so drawn.
    float lineWallDepth = 1;
    // The kind MODE_INSERT_ITEM places, and whether the mode stays after a
    // placement (chosen from the item palette) until Escape, or falls back to
    // MODE_SELECT after one (the Insert command).
    int itemType = ITEM_LIFE_EXTRA;
    bool keepInserting = false;
    // Kinds the plan view leaves out (hidden: not drawn, not picked) or
    // draws but never picks (locked).
    bool hideWalls = false, hideItems = false;
    bool lockWalls = false, lockItems = false;
    // Whether the plan view draws the snake's start, its straight run and its turning circles.
    bool showSnakePath = false;
};

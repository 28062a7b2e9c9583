#pragma once

#include "CLevelMapDoc.h"
#include "Wall.h"

// A width x depth wall centred on (x, z), drawn as the plan view draws one
// (begun, pulled open, ended: one undo step), with nothing selected after.
inline Wall* AddWall(CLevelMapDoc& doc, float x, float z, float width = 1, float depth = 1)
{
    Wall* wall = doc.BeginWall(x, z);
    doc.SetWallGeometry(wall, x, z, width, depth);
    doc.EndWall(wall);
    // A selected surface is tinted red, which would hide a texture's colour.
    doc.Select(nullptr);
    return wall;
}

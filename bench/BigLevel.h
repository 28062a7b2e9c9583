#pragma once

#include "CLevelMapDoc.h"
#include "Wall.h"

// The editor benches' large level: 2,500 turned walls and 2,500 items over a
// 64 by 40 floor, the same every run.
inline void MakeBigLevel(CLevelMapDoc& doc, int wallCount = 2500, int itemCount = 2500)
{
    doc.NewLevel();
    doc.SetFloorSize(64, 40);
    unsigned seed = 12345;
    auto next = [&seed](float range) {
        seed = seed * 1103515245u + 12345u;
        return float((seed >> 8) % 100000) / 100000.0f * range;
    };
    for (int i = 0; i < wallCount; ++i) {
        float x = next(60) - 30, z = next(36) - 18;
        Wall* wall = doc.BeginWall(x, z);
        doc.SetWallGeometry(wall, x, z, 0.5f + next(3), 0.5f + next(3));
        doc.EndWall(wall);
        doc.SetWallAngle(wall, next(90));
    }
    for (int i = 0; i < itemCount; ++i)
        doc.InsertItem(next(60) - 30, next(36) - 18);
    doc.Select(nullptr);
}

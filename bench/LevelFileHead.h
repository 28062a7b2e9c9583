#pragma once

#include <cstdio>

// Writes the start of a plain level file for the game benches: settings with the
// snake at the origin heading -Z (turning 20 degrees, length 11, speed 2), an
// empty texture list, and an open LevelGroupNode holding a floor of width x
// height. The caller adds its walls and closes "</LevelGroupNode>\n</CSGGroup>\n".
inline void writeLevelFileHead(std::FILE* file, int normalItems, int width, int height)
{
    std::fprintf(file,
                 "<CSGGroup>\n<GameSettingsNode NormalItemsNumber=\"%d\" SnakeInitialPosX=\"0\" "
                 "SnakeInitialPosY=\"0\" SnakeInitialPosZ=\"0\" SnakeInitialOrientationAngle=\"0\" "
                 "SnakeTurningAngle=\"20\" SnakeInitialLength=\"11\" SnakeInitialVelocity=\"2\" />\n"
                 "<TexturesNode NumTextures=\"0\" />\n<LevelGroupNode>\n"
                 "<LevelFloor Width=\"%d\" Heigth=\"%d\" />\n",
                 normalItems, width, height);
}

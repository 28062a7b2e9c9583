#pragma once

#include "CSGNode.h"

#include <array>

// The numbers with which the game starts the snake and the item supply.
class GameSettingsNode : public CSGNode {
public:
    int NormalItemsNumber = 1;
    float SnakeInitialPosX = 0, SnakeInitialPosY = 0, SnakeInitialPosZ = 0;
    float SnakeInitialOrientationAngle = 0;
    float SnakeTurningAngle = 90;
    float SnakeInitialLength = 8;
    float SnakeInitialVelocity = 2;

    void Render(float) override {}
    void Write(std::FILE* file) override;
    // Reads the eight attributes; absent ones give 0.
    void Read(const XmlElement& element, SceneLoader& loader) override;
    void ForEachNumber(const NumberVisitor& visit) override { VisitNumbers("GameSettingsNode", Fields(), visit); }
    // The attributes of the file, in the order it writes them.
    std::array<NodeField, 8> Fields();
};

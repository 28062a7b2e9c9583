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
    // The level's goal in a campaign: eat this many normal items, or reach
    // this many points on the level (0: no such goal; with both, either one).
    // Written only when set, so that a level without a goal keeps the bytes
    // older versions wrote; older readers skip the attributes they do not know.
    int GoalItems = 0;
    int GoalScore = 0;

    void Render(float) override {}
    void Write(std::FILE* file) override;
    // Reads the eight attributes and the goal; absent ones give 0.
    void Read(const XmlElement& element, SceneLoader& loader) override;
    void ForEachNumber(const NumberVisitor& visit) override { VisitNumbers("GameSettingsNode", Fields(), visit); }
    // The attributes of the file, in the order it writes them (the goal's after them, when set).
    std::array<NodeField, 8> Fields();
    std::array<NodeField, 2> GoalFields();
    bool hasGoal() const { return GoalItems > 0 || GoalScore > 0; }
};

/*
 * Saves and loads the numbers of the game's start through tables that pair attribute names with
 * member addresses, so writing and reading share one list.
 */
#include "GameSettingsNode.h"

#include "XmlElement.h"

void GameSettingsNode::Write(std::FILE* file)
{
    std::fprintf(file, "<GameSettingsNode\n");
    WriteFields(file, Fields());
    // A negative goal is written too, although hasGoal() ignores it; one nonzero goal sends out
    // both fields.
    if (GoalItems != 0 || GoalScore != 0)
        WriteFields(file, GoalFields());
    std::fprintf(file, "/>\n");
}

void GameSettingsNode::Read(const XmlElement& element, SceneLoader&)
{
    ReadFields(element, Fields());
    ReadFields(element, GoalFields());
}

std::array<NodeField, 2> GameSettingsNode::GoalFields()
{
    return {{{{"GoalItems", &GoalItems}}, {{"GoalScore", &GoalScore}}}};
}

std::array<NodeField, 8> GameSettingsNode::Fields()
{
    // The pointers aim into this node, so the table must not outlive it.
    return {{{{"NormalItemsNumber", &NormalItemsNumber}},
             {{"SnakeInitialPosX", &SnakeInitialPosX}},
             {{"SnakeInitialPosY", &SnakeInitialPosY}},
             {{"SnakeInitialPosZ", &SnakeInitialPosZ}},
             {{"SnakeInitialOrientationAngle", &SnakeInitialOrientationAngle}},
             {{"SnakeTurningAngle", &SnakeTurningAngle}},
             {{"SnakeInitialLength", &SnakeInitialLength}},
             {{"SnakeInitialVelocity", &SnakeInitialVelocity}}}};
}

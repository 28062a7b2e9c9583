/*
 * Saves and loads the game's starting numbers through one table of attribute names and member
 * addresses, so that Write and Read cannot disagree on a name.
 */
#include "GameSettingsNode.h"

#include "XmlElement.h"

void GameSettingsNode::Write(std::FILE* file)
{
    std::fprintf(file, "<GameSettingsNode\n");
    WriteFields(file, Fields());
    std::fprintf(file, "/>\n");
}

void GameSettingsNode::Read(const XmlElement& element, SceneLoader&)
{
    ReadFields(element, Fields());
}

// The entries point into this node, so a table must not outlive it. A new attribute needs an entry
// here and a larger array size in both declaration and definition.
std::array<NodeField, 8> GameSettingsNode::Fields()
{
    return {{{{"NormalItemsNumber", &NormalItemsNumber}},
             {{"SnakeInitialPosX", &SnakeInitialPosX}},
             {{"SnakeInitialPosY", &SnakeInitialPosY}},
             {{"SnakeInitialPosZ", &SnakeInitialPosZ}},
             {{"SnakeInitialOrientationAngle", &SnakeInitialOrientationAngle}},
             {{"SnakeTurningAngle", &SnakeTurningAngle}},
             {{"SnakeInitialLength", &SnakeInitialLength}},
             {{"SnakeInitialVelocity", &SnakeInitialVelocity}}}};
}

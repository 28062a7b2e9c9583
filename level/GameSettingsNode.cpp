#include "GameSettingsNode.h"

#include "XmlElement.h"

void GameSettingsNode::Write(std::FILE* file)
{
    std::fprintf(file, "<GameSettingsNode\n");
    std::fprintf(file,
                 "  NormalItemsNumber = \"%i\" SnakeInitialPosX = \"%f\" SnakeInitialPosY = \"%f\" "
                 "SnakeInitialPosZ = \"%f\" SnakeInitialOrientationAngle = \"%f\" SnakeTurningAngle = \"%f\" "
                 "SnakeInitialLength = \"%f\" SnakeInitialVelocity = \"%f\"\n",
                 NormalItemsNumber, double(SnakeInitialPosX), double(SnakeInitialPosY), double(SnakeInitialPosZ),
                 double(SnakeInitialOrientationAngle), double(SnakeTurningAngle), double(SnakeInitialLength),
                 double(SnakeInitialVelocity));
    std::fprintf(file, "/>\n");
}

void GameSettingsNode::Read(const XmlElement& element, SceneLoader&)
{
    xmlReadFields(element, {{"NormalItemsNumber", &NormalItemsNumber},
                            {"SnakeInitialPosX", &SnakeInitialPosX},
                            {"SnakeInitialPosY", &SnakeInitialPosY},
                            {"SnakeInitialPosZ", &SnakeInitialPosZ},
                            {"SnakeInitialOrientationAngle", &SnakeInitialOrientationAngle},
                            {"SnakeTurningAngle", &SnakeTurningAngle},
                            {"SnakeInitialLength", &SnakeInitialLength},
                            {"SnakeInitialVelocity", &SnakeInitialVelocity}});
}

/*
 * Hands the node's place, heading and motion values to its snake.
 */
#include "SnakeNode.h"

SnakeNode::SnakeNode(float x, float y, float z, float orientationDeg, float turningAngleDeg, float length,
                     float velocity)
    : snake(Vec3{x, y, z}, orientationDeg, turningAngleDeg, length, velocity)
{
}

#pragma once

#include "CSGNode.h"
#include "Snake.h"

// The snake's place in the scene tree (type NODE_SNAKE). It is never written
// to a file and reads nothing.
class SnakeNode : public CSGNode {
public:
    Snake snake;
    // Off the floor: a snake whose player lost every life is neither drawn nor met.
    bool onFloor = true;

    // The snake at (x, y, z) with the given heading, turning angle, length and speed.
    SnakeNode(float x, float y, float z, float orientationDeg, float turningAngleDeg, float length, float velocity);

    int GetNodeType() const override { return NODE_SNAKE; }
    void Prepare() override {}
    // Draws the snake while it is on the floor; the time is not used.
    void Render(float) override
    {
        if (onFloor)
            snake.draw();
    }
    void Write(std::FILE*) override {}
    void Read(const XmlElement&, SceneLoader&) override {}
};

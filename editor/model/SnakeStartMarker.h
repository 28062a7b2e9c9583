#pragma once

#include "LevelObject.h"

struct GLUquadric;

// The snake's start position and heading, shown and moved in the editor. The
// file keeps these in GameSettingsNode: the document copies them there on
// saving and makes the marker from them on opening, so the marker itself is
// never written.
class SnakeStartMarker : public LevelObject {
public:
    // Start heading about the vertical axis, degrees.
    float angle = 0;

    SnakeStartMarker() = default;
    SnakeStartMarker(const SnakeStartMarker&) = delete;
    SnakeStartMarker& operator=(const SnakeStartMarker&) = delete;
    // Deletes the quadrics when they were made.
    ~SnakeStartMarker() override;

    int GetNodeType() const override { return SNAKE_START_POSITION; }
    const char* TypeName() const override { return "SNAKE_START_POSITION"; }
    const char* KindName() const override { return "Start Position"; }
    // A flat disk with a cone pointing along the heading, (1, 0.5, 0.5), red
    // when selected; the current colour and the matrix are restored after it.
    // Like every node's Render, called only by a view with its context current.
    void Render(float time) override;
    void Write(std::FILE*) override {}
    void Read(const XmlElement&, SceneLoader&) override {}

private:
    GLUquadric* disk_ = nullptr;
    GLUquadric* cone_ = nullptr;
};

#pragma once

#include "CSGNode.h"

#include <array>

// Switches on GL light GL_LIGHT0 + index and sets its colours and position in
// the coordinates in force where it stands. It never switches the light off:
// an enclosing group with saveLightState does that.
class CSGLight : public CSGNode {
public:
    // The fewest lights any OpenGL offers (GL_LIGHT0 to GL_LIGHT7).
    static constexpr int guaranteedLights = 8;

    // Given by the loader in creation order; not part of the file.
    int index;
    float position[4] = {0, 0, 1, 0};
    float ambient[4] = {0, 0, 0, 1};
    float diffuse[4] = {1, 1, 1, 1};
    float specular[4] = {1, 1, 1, 1};

    explicit CSGLight(int index) : index(index) {}
    // Does nothing when index is outside the lights GL offers (maxLights): past
    // that limit GL_LIGHT0 + index is some other enumerant, which GL would take
    // for a different switch altogether.
    void Render(float time) override;
    void Write(std::FILE* file) override;
    // Reads DC0..3, AC0..3, SC0..3, PT0..3 (absent: 0); the index is kept.
    void Read(const XmlElement& element, SceneLoader& loader) override;
    void ForEachNumber(const NumberVisitor& visit) override { VisitNumbers("CSGLight", Fields(), visit); }
    // The attributes of the file, in the order it writes them.
    std::array<NodeField, 16> Fields();

    // GL_MAX_LIGHTS of the current context, read once per process; without a
    // current context, guaranteedLights.
    static int maxLights();
};

#pragma once

#include "CSGNode.h"

#include <array>

// Rotates everything after it in its group by a fixed angle (degrees) about an axis.
class CSGRotation : public CSGNode {
public:
    float AxisX = 0, AxisY = 0, AxisZ = 0;
    float AngleDeg = 0;

    void Render(float time) override;
    void Write(std::FILE* file) override;
    // Reads the axis and AngleDeg; absent ones give 0.
    void Read(const XmlElement& element, SceneLoader& loader) override;
    void ForEachNumber(const NumberVisitor& visit) override { VisitNumbers("CSGRotation", Fields(), visit); }
    // The attributes of the file, in the order it writes them.
    std::array<NodeField, 4> Fields();
};

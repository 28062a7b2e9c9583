#pragma once

#include "CSGNode.h"

// Rotates everything after it in its group by a fixed angle (degrees) about an axis.
class CSGRotation : public CSGNode {
public:
    float AxisX = 0, AxisY = 0, AxisZ = 0;
    float AngleDeg = 0;

    void Render(float time) override;
    void Write(std::FILE* file) override;
    // Reads the axis and AngleDeg; absent ones give 0.
    void Read(const XmlElement& element, SceneLoader& loader) override;
};

#pragma once

#include "CSGNode.h"

#include <array>

// Rotates everything after it in its group by an angle that grows with the absolute time.
class CSGAnimRotation : public CSGNode {
public:
    float AxisX = 0, AxisY = 0, AxisZ = 0;
    float AngularSpeedDPS = 0;
    float StartAngleDeg = 0;

    // Rotates by time * AngularSpeedDPS + StartAngleDeg degrees.
    void Render(float time) override;
    void Write(std::FILE* file) override;
    void Read(const XmlElement& element, SceneLoader& loader) override;
    void ForEachNumber(const NumberVisitor& visit) override { VisitNumbers("CSGAnimRotation", Fields(), visit); }
    // The attributes of the file, in the order it writes them.
    std::array<NodeField, 5> Fields();
};

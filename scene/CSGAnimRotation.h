#pragma once

#include "CSGNode.h"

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
};

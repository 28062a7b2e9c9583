#pragma once

#include "CSGNode.h"

#include <array>

// Tilts everything after it in its group by DeclinationDeg about an axis in the
// X-Y plane that turns about Z with the absolute time.
class CSGAnimZPrecession : public CSGNode {
public:
    float DeclinationDeg = 30;
    float AngularSpeedDPS = 10;
    float StartAngleDeg = 0;

    void Render(float time) override;
    void Write(std::FILE* file) override;
    // Reads the three fields; absent ones give 0, not the values at creation.
    void Read(const XmlElement& element, SceneLoader& loader) override;
    void ForEachNumber(const NumberVisitor& visit) override { VisitNumbers("CSGAnimZPrecession", Fields(), visit); }
    // The attributes of the file, in the order it writes them.
    std::array<NodeField, 3> Fields();
};

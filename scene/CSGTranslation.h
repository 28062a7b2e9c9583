#pragma once

#include "CSGNode.h"

#include <array>

// Translates everything after it in its group (the group restores the matrix).
class CSGTranslation : public CSGNode {
public:
    float VX = 0, VY = 0, VZ = 0;

    void Render(float time) override;
    void Write(std::FILE* file) override;
    // Reads VX, VY, VZ; absent ones give 0.
    void Read(const XmlElement& element, SceneLoader& loader) override;
    void ForEachNumber(const NumberVisitor& visit) override { VisitNumbers("CSGTranslation", Fields(), visit); }
    // The attributes of the file, in the order it writes them.
    std::array<NodeField, 3> Fields();
};

#pragma once

#include "CSGNode.h"

// Multiplies a general 4x4 matrix onto the current one for everything after it in its group.
class CSGTransformation : public CSGNode {
public:
    // Row by row: entry 4*I + J is row I, column J; translation in a03, a13, a23.
    float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    void Render(float time) override;
    // Writes the matrix as a Matrix child labelled "M".
    void Write(std::FILE* file) override;
    // Reads every Matrix child in order (the last one labelled "M" wins); without
    // one the matrix stays the identity.
    void Read(const XmlElement& element, SceneLoader& loader) override;
    // The matrix's entries, under the element name "Matrix".
    void ForEachNumber(const NumberVisitor& visit) override;
};

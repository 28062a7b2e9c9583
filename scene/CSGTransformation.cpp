/*
 * Applies a stored 4x4 matrix to the current GL matrix and moves it to and from the scene file
 * through the xmlMatrix helpers, which share the label "M" for writing and reading.
 */
#include "CSGTransformation.h"

#include "SceneLoader.h"
#include "XmlElement.h"
#include "XmlMatrix.h"

#include <GL/gl.h>

void CSGTransformation::Render(float)
{
    // GL takes matrices column by column; ours is stored row by row.
    float columnMajor[16];
    // Swaps the indices: the X translation in matrix[3] (row 0, column 3) goes to columnMajor[12].
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            columnMajor[4 * col + row] = matrix[4 * row + col];
    glMultMatrixf(columnMajor);
}

void CSGTransformation::Write(std::FILE* file)
{
    std::fprintf(file, "<CSGTransformation>\n");
    xmlMatrixWrite(file, "M", matrix);
    std::fprintf(file, "</CSGTransformation>\n");
}

void CSGTransformation::Read(const XmlElement& element, SceneLoader& loader)
{
    // Children with other names are passed over silently; a Matrix that fails to read is reported
    // with its line, and the loop goes on.
    for (const XmlElement& child : element.children)
        if (child.name == "Matrix" && !xmlMatrixRead(child, "M", matrix))
            loader.ReportMisreadElement("Error in xmlMatrixRead, expected label 'M', but found '" +
                                            std::string(child.attribute("Label")) + "'",
                                        child.line);
}

void CSGTransformation::ForEachNumber(const NumberVisitor& visit)
{
    for (const XmlField& field : xmlMatrixFields(matrix))
        visit("Matrix", field.name.data(), *field.asFloat);
}

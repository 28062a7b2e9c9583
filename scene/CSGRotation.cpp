/*
 * Turns the current matrix by a fixed angle and keeps the axis and angle as attributes. The turn
 * lasts until the enclosing group pops its matrix.
 */
#include "CSGRotation.h"

#include "XmlElement.h"

#include <GL/gl.h>

void CSGRotation::Render(float)
{
    glRotatef(AngleDeg, AxisX, AxisY, AxisZ);
}

void CSGRotation::Write(std::FILE* file)
{
    std::fprintf(file, "<CSGRotation\n");
    WriteFields(file, Fields());
    std::fprintf(file, "/>\n");
}

void CSGRotation::Read(const XmlElement& element, SceneLoader&)
{
    ReadFields(element, Fields());
}

std::array<NodeField, 4> CSGRotation::Fields()
{
    return {{{{"AxisX", &AxisX}}, {{"AxisY", &AxisY}}, {{"AxisZ", &AxisZ}}, {{"AngleDeg", &AngleDeg}, true}}};
}

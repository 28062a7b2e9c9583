/*
 * Tilts the current GL matrix by a fixed angle about a circling horizontal axis, and reads and
 * writes its settings through one field list.
 */
#include "CSGAnimZPrecession.h"

#include "XmlElement.h"

#include <GL/gl.h>
#include <cmath>

void CSGAnimZPrecession::Render(float time)
{
    // Converts to radians for cos and sin; glRotated takes its angle in degrees. A phase of 90
    // degrees puts the axis along Y.
    double phi = (time * AngularSpeedDPS + StartAngleDeg) * 0.017453292;
    glRotated(DeclinationDeg, std::cos(phi), std::sin(phi), 0.0);
}

void CSGAnimZPrecession::Write(std::FILE* file)
{
    std::fprintf(file, "<CSGAnimZPrecession\n");
    WriteFields(file, Fields());
    std::fprintf(file, "/>\n");
}

void CSGAnimZPrecession::Read(const XmlElement& element, SceneLoader&)
{
    ReadFields(element, Fields());
}

std::array<NodeField, 3> CSGAnimZPrecession::Fields()
{
    return {{{{"DeclinationDeg", &DeclinationDeg}}, {{"AngularSpeedDPS", &AngularSpeedDPS}}, {{"StartAngleDeg", &StartAngleDeg}, true}}};
}

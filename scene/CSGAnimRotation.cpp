/*
 * Applies a time-driven rotation to the current GL matrix, with one field list serving both
 * reading and writing.
 */
#include "CSGAnimRotation.h"

#include "XmlElement.h"

#include <GL/gl.h>

void CSGAnimRotation::Render(float time)
{
    // At 90 degrees per second from a start of 30, time 2 gives 210 degrees.
    glRotatef(time * AngularSpeedDPS + StartAngleDeg, AxisX, AxisY, AxisZ);
}

void CSGAnimRotation::Write(std::FILE* file)
{
    std::fprintf(file, "<CSGAnimRotation\n");
    WriteFields(file, Fields());
    std::fprintf(file, "/>\n");
}

void CSGAnimRotation::Read(const XmlElement& element, SceneLoader&)
{
    ReadFields(element, Fields());
}

std::array<NodeField, 5> CSGAnimRotation::Fields()
{
    // The entries point into this node, so they must not outlive it.
    return {{{{"AxisX", &AxisX}},
             {{"AxisY", &AxisY}},
             {{"AxisZ", &AxisZ}},
             {{"AngularSpeedDPS", &AngularSpeedDPS}},
             {{"StartAngleDeg", &StartAngleDeg}, true}}};
}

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
    std::fprintf(file, "  AxisX = \"%f\" AxisY = \"%f\" AxisZ = \"%f\" AngleDeg= \"%f\"\n",
                 double(AxisX), double(AxisY), double(AxisZ), double(AngleDeg));
    std::fprintf(file, "/>\n");
}

void CSGRotation::Read(const XmlElement& element, SceneLoader&)
{
    xmlReadFields(element, {{"AxisX", &AxisX}, {"AxisY", &AxisY}, {"AxisZ", &AxisZ}, {"AngleDeg", &AngleDeg}});
}

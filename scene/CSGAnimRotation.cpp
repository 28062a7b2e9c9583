#include "CSGAnimRotation.h"

#include "XmlElement.h"

#include <GL/gl.h>

void CSGAnimRotation::Render(float time)
{
    glRotatef(time * AngularSpeedDPS + StartAngleDeg, AxisX, AxisY, AxisZ);
}

void CSGAnimRotation::Write(std::FILE* file)
{
    std::fprintf(file, "<CSGAnimRotation\n");
    std::fprintf(file, "  AxisX = \"%f\" AxisY = \"%f\" AxisZ = \"%f\" AngularSpeedDPS = \"%f\" StartAngleDeg= \"%f\"\n",
                 double(AxisX), double(AxisY), double(AxisZ), double(AngularSpeedDPS), double(StartAngleDeg));
    std::fprintf(file, "/>\n");
}

void CSGAnimRotation::Read(const XmlElement& element, SceneLoader&)
{
    xmlReadFields(element, {{"AxisX", &AxisX},
                            {"AxisY", &AxisY},
                            {"AxisZ", &AxisZ},
                            {"AngularSpeedDPS", &AngularSpeedDPS},
                            {"StartAngleDeg", &StartAngleDeg}});
}

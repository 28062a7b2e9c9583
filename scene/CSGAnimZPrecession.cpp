#include "CSGAnimZPrecession.h"

#include "XmlElement.h"

#include <GL/gl.h>
#include <cmath>

void CSGAnimZPrecession::Render(float time)
{
    double phi = (time * AngularSpeedDPS + StartAngleDeg) * 0.017453292;
    glRotated(DeclinationDeg, std::cos(phi), std::sin(phi), 0.0);
}

void CSGAnimZPrecession::Write(std::FILE* file)
{
    std::fprintf(file, "<CSGAnimZPrecession\n");
    std::fprintf(file, "  DeclinationDeg = \"%f\" AngularSpeedDPS = \"%f\" StartAngleDeg= \"%f\"\n",
                 double(DeclinationDeg), double(AngularSpeedDPS), double(StartAngleDeg));
    std::fprintf(file, "/>\n");
}

void CSGAnimZPrecession::Read(const XmlElement& element, SceneLoader&)
{
    xmlReadFields(element, {{"DeclinationDeg", &DeclinationDeg},
                            {"AngularSpeedDPS", &AngularSpeedDPS},
                            {"StartAngleDeg", &StartAngleDeg}});
}

#include "CSGTranslation.h"

#include "XmlElement.h"

#include <GL/gl.h>

void CSGTranslation::Render(float)
{
    glTranslatef(VX, VY, VZ);
}

void CSGTranslation::Write(std::FILE* file)
{
    std::fprintf(file, "<CSGTranslation\n");
    std::fprintf(file, "  VX = \"%f\" VY = \"%f\" VZ = \"%f\" \n", double(VX), double(VY), double(VZ));
    std::fprintf(file, "/>\n");
}

void CSGTranslation::Read(const XmlElement& element, SceneLoader&)
{
    xmlReadFields(element, {{"VX", &VX}, {"VY", &VY}, {"VZ", &VZ}});
}

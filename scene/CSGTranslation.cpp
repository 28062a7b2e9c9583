/*
 * Shifts the current matrix by a fixed vector and stores that vector as attributes. The shift adds
 * to earlier siblings' transformations instead of replacing them.
 */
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
    WriteFields(file, Fields(), FieldLine{"  ", " \n"});
    std::fprintf(file, "/>\n");
}

void CSGTranslation::Read(const XmlElement& element, SceneLoader&)
{
    ReadFields(element, Fields());
}

std::array<NodeField, 3> CSGTranslation::Fields()
{
    return {{{{"VX", &VX}}, {{"VY", &VY}}, {{"VZ", &VZ}}}};
}

/*
 * Applies one fixed-function light to the GL state and maps its sixteen numbers to file
 * attributes. Read, Write and the number visitor share the list from Fields, while the index that
 * selects the GL light comes from the constructor.
 */
#include "CSGLight.h"

#include "XmlElement.h"

#include <GL/gl.h>

int CSGLight::maxLights()
{
    static GLint limit = 0;
    // glGetString gives null without a current context; limit then stays 0, so a later call asks
    // again instead of keeping the fallback.
    if (limit == 0 && glGetString(GL_VERSION))
        glGetIntegerv(GL_MAX_LIGHTS, &limit);
    return limit > 0 ? limit : guaranteedLights;
}

void CSGLight::Render(float)
{
    if (index < 0 || index >= maxLights())
        return;
    GLenum light = GL_LIGHT0 + static_cast<GLenum>(index);
    glEnable(light);
    glLightfv(light, GL_DIFFUSE, diffuse);
    glLightfv(light, GL_AMBIENT, ambient);
    glLightfv(light, GL_SPECULAR, specular);
    glLightfv(light, GL_POSITION, position);
}

void CSGLight::Write(std::FILE* file)
{
    std::fprintf(file, "<CSGLight\n");
    // Four lines of four, unindented, each ending in a blank.
    const auto fields = Fields();
    for (std::size_t line = 0; line < 4; ++line)
        WriteFields(file, std::span(fields).subspan(4 * line, 4), FieldLine{"", " \n"});
    std::fprintf(file, "/>\n");
}

void CSGLight::Read(const XmlElement& element, SceneLoader&)
{
    ReadFields(element, Fields());
}

std::array<NodeField, 16> CSGLight::Fields()
{
    return {{{{"DC0", &diffuse[0]}, true},  {{"DC1", &diffuse[1]}, true},  {{"DC2", &diffuse[2]}, true},
             {{"DC3", &diffuse[3]}, true},  {{"AC0", &ambient[0]}, true},  {{"AC1", &ambient[1]}, true},
             {{"AC2", &ambient[2]}, true},  {{"AC3", &ambient[3]}, true},  {{"SC0", &specular[0]}, true},
             {{"SC1", &specular[1]}, true}, {{"SC2", &specular[2]}, true}, {{"SC3", &specular[3]}, true},
             {{"PT0", &position[0]}, true}, {{"PT1", &position[1]}, true}, {{"PT2", &position[2]}, true},
             {{"PT3", &position[3]}, true}}};
}

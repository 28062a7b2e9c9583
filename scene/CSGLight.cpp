#include "CSGLight.h"

#include "XmlElement.h"

#include <GL/gl.h>

int CSGLight::maxLights()
{
    static GLint limit = 0;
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

namespace {

void writeQuad(std::FILE* file, const char* prefix, const float v[4])
{
    std::fprintf(file, "%s0= \"%f\" %s1= \"%f\" %s2= \"%f\" %s3= \"%f\" \n",
                 prefix, double(v[0]), prefix, double(v[1]), prefix, double(v[2]), prefix, double(v[3]));
}

} // namespace

void CSGLight::Write(std::FILE* file)
{
    std::fprintf(file, "<CSGLight\n");
    writeQuad(file, "DC", diffuse);
    writeQuad(file, "AC", ambient);
    writeQuad(file, "SC", specular);
    writeQuad(file, "PT", position);
    std::fprintf(file, "/>\n");
}

void CSGLight::Read(const XmlElement& element, SceneLoader&)
{
    xmlReadFields(element, {{"DC0", &diffuse[0]},  {"DC1", &diffuse[1]},  {"DC2", &diffuse[2]},  {"DC3", &diffuse[3]},
                            {"AC0", &ambient[0]},  {"AC1", &ambient[1]},  {"AC2", &ambient[2]},  {"AC3", &ambient[3]},
                            {"SC0", &specular[0]}, {"SC1", &specular[1]}, {"SC2", &specular[2]}, {"SC3", &specular[3]},
                            {"PT0", &position[0]}, {"PT1", &position[1]}, {"PT2", &position[2]}, {"PT3", &position[3]}});
}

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

void readQuad(const XmlElement& element, const char* prefix, float v[4])
{
    std::string name = std::string(prefix) + "0";
    for (int i = 0; i < 4; ++i) {
        name.back() = static_cast<char>('0' + i);
        v[i] = element.floatAttribute(name);
    }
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
    readQuad(element, "DC", diffuse);
    readQuad(element, "AC", ambient);
    readQuad(element, "SC", specular);
    readQuad(element, "PT", position);
}

#include "Wall.h"

#include "XmlElement.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
const std::array<float, 4> planColour = {0.5f, 0.4f, 0.2f, 1};
}

Wall::Wall(float centerX, float centerZ, float width, float depth)
{
    SetGeometry(centerX, centerZ, width, depth);
}

void Wall::SetGeometry(float centerX, float centerZ, float width, float depth)
{
    x = centerX;
    y = 0;
    z = centerZ;
    Width = width;
    Depth = depth;
}

void Wall::Render(float time)
{
    bool tex = BeginSurface(time, selected, planColour.data());
    glPushMatrix();
    glTranslatef(x, 0, z);
    glRotatef(OrientationAngle, 0, 1, 0);
    float a = Width / 2;
    float b = Depth / 2;
    float h = height;
    glBegin(GL_QUADS);
    // top
    glNormal3f(0, 1, 0);
    TexCoord(tex, 0, 0); glVertex3f(-a, h, b);
    TexCoord(tex, a, 0); glVertex3f(a, h, b);
    TexCoord(tex, a, b); glVertex3f(a, h, -b);
    TexCoord(tex, 0, b); glVertex3f(-a, h, -b);
    // front
    glNormal3f(0, 0, 1);
    TexCoord(tex, 0, 0); glVertex3f(-a, h, b);
    TexCoord(tex, 0, -0.5f); glVertex3f(-a, 0, b);
    TexCoord(tex, a, -0.5f); glVertex3f(a, 0, b);
    TexCoord(tex, a, 0); glVertex3f(a, h, b);
    // back
    glNormal3f(0, 0, -1);
    TexCoord(tex, a, 0.5f); glVertex3f(-a, 0, -b);
    TexCoord(tex, a, 0); glVertex3f(-a, h, -b);
    TexCoord(tex, 0, 0); glVertex3f(a, h, -b);
    TexCoord(tex, 0, 0.5f); glVertex3f(a, 0, -b);
    // left
    glNormal3f(-1, 0, 0);
    TexCoord(tex, 0, 0.5f); glVertex3f(-a, h, -b);
    TexCoord(tex, 0, 0); glVertex3f(-a, 0, -b);
    TexCoord(tex, b, 0); glVertex3f(-a, 0, b);
    TexCoord(tex, b, 0.5f); glVertex3f(-a, h, b);
    // right
    glNormal3f(1, 0, 0);
    TexCoord(tex, 0, 0.5f); glVertex3f(a, h, b);
    TexCoord(tex, 0, 0); glVertex3f(a, 0, b);
    TexCoord(tex, b, 0); glVertex3f(a, 0, -b);
    TexCoord(tex, b, 0.5f); glVertex3f(a, h, -b);
    glEnd();
    // The texture is switched off before the matrix is restored, the colour last.
    if (tex) {
        glDisable(GL_TEXTURE_2D);
        glMatrixMode(GL_TEXTURE);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
    }
    glPopMatrix();
    EndSurface(false);
}

std::optional<LevelObject::Box> Wall::Bounds(float) const
{
    return BoxAround(*PlanView(), std::min(0.0f, height));
}

std::optional<LevelObject::PlanOutline> Wall::PlanView() const
{
    // The corners of the top face as Render turns and moves them.
    const double turn = double(OrientationAngle) * std::numbers::pi / 180.0;
    const float c = float(std::cos(turn)), s = float(std::sin(turn));
    const float a = Width / 2, b = Depth / 2;
    auto at = [&](float u, float v) { return std::array<float, 2>{x + u * c + v * s, z - u * s + v * c}; };
    return PlanOutline{{at(-a, b), at(a, b), at(a, -b), at(-a, -b)},
                       std::max(0.0f, height),
                       selected ? selectedColour : planColour};
}

void Wall::Write(std::FILE* file)
{
    std::fprintf(file, "<Wall\n");
    std::fprintf(file,
                 "  CenterX = \"%f\" CenterZ = \"%f\" Width = \"%f\" Depth = \"%f\" OrientationAngle = \"%f\" "
                 "TextureID = \"%i\" TexTX = \"%f\" TexTY = \"%f\" TexScaleX = \"%f\" TexScaleY = \"%f\" "
                 "TexRotationAngleDeg = \"%f\"\n",
                 double(x), double(z), double(Width), double(Depth), double(OrientationAngle), TextureID,
                 double(TexTX), double(TexTY), double(TexScaleX), double(TexScaleY), double(TexRotationAngleDeg));
    std::fprintf(file, "/>\n");
}

void Wall::Read(const XmlElement& element, SceneLoader&)
{
    ReadWithTexturePlacement(element, {{"CenterX", &x},
                                       {"CenterZ", &z},
                                       {"Width", &Width},
                                       {"Depth", &Depth},
                                       {"OrientationAngle", &OrientationAngle}});
}

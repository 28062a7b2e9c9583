#include "Wall.h"

#include "ColourAttribScope.h"
#include "XmlElement.h"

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
    static const float planColour[3] = {0.5f, 0.4f, 0.2f};
    ColourAttribScope colour;
    bool tex = BeginSurface(time, selected, planColour);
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
    glPopMatrix();
    EndSurface(tex);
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

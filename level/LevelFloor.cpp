/*
 * Draws the floor as a slab one unit thick, centred on its origin with the top at y = 0, and
 * derives its outline and bounds from the same half sizes. Write and Read share the table from
 * Fields, so an attribute name changed there changes for both at once.
 */
#include "LevelFloor.h"

#include "ColourAttribScope.h"
#include "XmlElement.h"

namespace {
const std::array<float, 4> planColour = {0.1f, 0.8f, 0.8f, 1};
}

void LevelFloor::Render(float time)
{
    ColourAttribScope colour;
    bool tex = BeginSurface(time, selected, planColour.data());
    float w = Width / 2.0f;
    float d = Heigth / 2.0f;
    glBegin(GL_QUADS);
    // top
    glNormal3f(0, 1, 0);
    // Texture coordinates advance by 0.5 per unit, so a Width of 10 runs from 0 to 5 and the
    // one-unit sides span 0.5. Each face lists its corners counter-clockwise as seen from outside,
    // which back-face culling would depend on.
    TexCoord(tex, 0, 0); glVertex3f(-w, 0, d);
    TexCoord(tex, w, 0); glVertex3f(w, 0, d);
    TexCoord(tex, w, d); glVertex3f(w, 0, -d);
    TexCoord(tex, 0, d); glVertex3f(-w, 0, -d);
    // bottom
    glNormal3f(0, -1, 0);
    TexCoord(tex, 0, d); glVertex3f(-w, -1, d);
    TexCoord(tex, 0, 0); glVertex3f(-w, -1, -d);
    TexCoord(tex, w, 0); glVertex3f(w, -1, -d);
    TexCoord(tex, w, d); glVertex3f(w, -1, d);
    // front
    glNormal3f(0, 0, 1);
    TexCoord(tex, 0, 0); glVertex3f(-w, 0, d);
    TexCoord(tex, 0, -0.5f); glVertex3f(-w, -1, d);
    TexCoord(tex, w, -0.5f); glVertex3f(w, -1, d);
    TexCoord(tex, w, 0); glVertex3f(w, 0, d);
    // back
    glNormal3f(0, 0, -1);
    TexCoord(tex, w, 0.5f); glVertex3f(-w, -1, -d);
    TexCoord(tex, w, 0); glVertex3f(-w, 0, -d);
    TexCoord(tex, 0, 0); glVertex3f(w, 0, -d);
    TexCoord(tex, 0, 0.5f); glVertex3f(w, -1, -d);
    // left
    glNormal3f(-1, 0, 0);
    TexCoord(tex, 0, 0.5f); glVertex3f(-w, 0, -d);
    TexCoord(tex, 0, 0); glVertex3f(-w, -1, -d);
    TexCoord(tex, d, 0); glVertex3f(-w, -1, d);
    TexCoord(tex, d, 0.5f); glVertex3f(-w, 0, d);
    // right
    glNormal3f(1, 0, 0);
    TexCoord(tex, 0, 0.5f); glVertex3f(w, 0, d);
    TexCoord(tex, 0, 0); glVertex3f(w, -1, d);
    TexCoord(tex, d, 0); glVertex3f(w, -1, -d);
    TexCoord(tex, d, 0.5f); glVertex3f(w, 0, -d);
    glEnd();
    EndSurface(tex);
}

std::optional<LevelObject::Box> LevelFloor::Bounds(float) const
{
    // PlanView below always returns an outline, so it is dereferenced untested; -1 matches the
    // underside drawn in Render.
    return BoxAround(*PlanView(), -1);
}

std::optional<LevelObject::PlanOutline> LevelFloor::PlanView() const
{
    const float w = float(Width) / 2.0f, d = float(Heigth) / 2.0f;
    return PlanOutline{{{{-w, d}, {w, d}, {w, -d}, {-w, -d}}}, 0, selected ? selectedColour : planColour};
}

void LevelFloor::Write(std::FILE* file)
{
    std::fprintf(file, "<LevelFloor\n");
    WriteFields(file, Fields());
    std::fprintf(file, "/>\n");
}

void LevelFloor::Read(const XmlElement& element, SceneLoader&)
{
    ReadFields(element, Fields());
}

std::array<NodeField, 8> LevelFloor::Fields()
{
    // The entries point at this object's members, so the table must not outlive it. WithPlacement
    // brings these two to eight.
    return WithPlacement(std::array<NodeField, 2>{{{{"Width", &Width}}, {{"Heigth", &Heigth}}}});
}

/*
 * Draws an item as a spinning sign built of scaled cubes inside a sphere-mapped ball, or as a
 * plain cube in the plan view, and saves and loads its settings. The game view calls two display
 * lists, which Render does not compile itself: Prepare or TakeSharedLists has to run first. Show
 * and Hide set the visibility that Render and PlanView obey. ItemTypeID selects colour, glyph and
 * name through ItemKinds.
 */
#include "Item.h"

#include "ColourAttribScope.h"
#include "ItemKinds.h"
#include "SphereMap.h"
#include "XmlElement.h"

#include <GL/glu.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <span>

namespace {

const std::array<float, 4> planColour = {0.5f, 0.4f, 0.2f, 1};
const std::array<float, 4> selectedItemColour = {1, 0, 0, 0.8f};

} // namespace

// Normal items start with a RespawnTime of 0, all other types with 20; Read can replace the value
// afterwards.
Item::Item(float px, float py, float pz, int type, bool isVisible)
    : ItemTypeID(type), RespawnTime(type == ITEM_NORMAL ? 0.0f : 20.0f), visible(isVisible)
{
    x = px;
    y = py;
    z = pz;
}

void Item::Show(float time)
{
    visible = true;
    shownAt = time;
}

void Item::Hide(float time)
{
    visible = false;
    hiddenAt = time;
}

// Four corners for each of six faces: a cube corner appears three times because each face needs
// its own normal. The corners run counter-clockwise seen from outside, which back-face culling
// relies on.
const std::array<Item::CubeCorner, 24>& Item::UnitCube()
{
    static const std::array<CubeCorner, 24> corners = {{
        {{0, 1, 0}, {-0.5f, 0.5f, 0.5f}}, {{0, 1, 0}, {0.5f, 0.5f, 0.5f}}, // top
        {{0, 1, 0}, {0.5f, 0.5f, -0.5f}}, {{0, 1, 0}, {-0.5f, 0.5f, -0.5f}},
        {{0, -1, 0}, {-0.5f, -0.5f, -0.5f}}, {{0, -1, 0}, {0.5f, -0.5f, -0.5f}}, // bottom
        {{0, -1, 0}, {0.5f, -0.5f, 0.5f}}, {{0, -1, 0}, {-0.5f, -0.5f, 0.5f}},
        {{0, 0, 1}, {-0.5f, -0.5f, 0.5f}}, {{0, 0, 1}, {0.5f, -0.5f, 0.5f}}, // front
        {{0, 0, 1}, {0.5f, 0.5f, 0.5f}}, {{0, 0, 1}, {-0.5f, 0.5f, 0.5f}},
        {{0, 0, -1}, {0.5f, -0.5f, -0.5f}}, {{0, 0, -1}, {-0.5f, -0.5f, -0.5f}}, // back
        {{0, 0, -1}, {-0.5f, 0.5f, -0.5f}}, {{0, 0, -1}, {0.5f, 0.5f, -0.5f}},
        {{-1, 0, 0}, {-0.5f, -0.5f, -0.5f}}, {{-1, 0, 0}, {-0.5f, -0.5f, 0.5f}}, // left
        {{-1, 0, 0}, {-0.5f, 0.5f, 0.5f}}, {{-1, 0, 0}, {-0.5f, 0.5f, -0.5f}},
        {{1, 0, 0}, {0.5f, -0.5f, 0.5f}}, {{1, 0, 0}, {0.5f, -0.5f, -0.5f}}, // right
        {{1, 0, 0}, {0.5f, 0.5f, -0.5f}}, {{1, 0, 0}, {0.5f, 0.5f, 0.5f}},
    }};
    return corners;
}

void Item::DrawUnitCube()
{
    glBegin(GL_QUADS);
    for (const CubeCorner& corner : UnitCube()) {
        // The normal has to precede its vertex, since glVertex takes the normal current at that
        // moment.
        glNormal3fv(corner.normal.data());
        glVertex3fv(corner.position.data());
    }
    glEnd();
}

// Returns three unit vectors per triangle, which serve as normals and, times the radius, as
// positions. With 8 slices and 4 stacks that is 8 * 3 * 2 = 48 triangles, or 144 vectors.
std::vector<std::array<float, 3>> Item::SphereNormals(int slices, int stacks)
{
    // GLU's sphere about the z axis, vertex by vertex.
    auto point = [&](int stack, int slice) {
        const double rho = std::numbers::pi * stack / stacks;
        // The last slice reuses angle 0, so the seam closes on exactly the same points; the sine
        // of a rounded 2 pi is not exactly 0.
        const double theta = slice == slices ? 0.0 : 2.0 * std::numbers::pi * slice / slices;
        return std::array<float, 3>{float(-std::sin(theta) * std::sin(rho)), float(std::cos(theta) * std::sin(rho)),
                                    float(std::cos(rho))};
    };
    std::vector<std::array<float, 3>> normals;
    for (int i = 0; i < stacks; ++i) {
        for (int j = 0; j < slices; ++j) {
            // Counter-clockwise seen from outside; the pole stacks lose their degenerate half.
            const auto a = point(i, j), b = point(i + 1, j), c = point(i + 1, j + 1), d = point(i, j + 1);
            if (i != stacks - 1)
                normals.insert(normals.end(), {a, b, c});
            if (i != 0)
                normals.insert(normals.end(), {a, c, d});
        }
    }
    return normals;
}

void Item::DrawSphere(float radius, int slices, int stacks)
{
    // The whole ball is one batch of triangles: a quadric's strips and fans
    // are a batch each, and on a software renderer every batch has a fixed
    // cost that a level of thousands of items pays thousands of times per frame.
    glBegin(GL_TRIANGLES);
    for (const auto& n : SphereNormals(slices, stacks)) {
        glNormal3f(n[0], n[1], n[2]);
        glVertex3f(radius * n[0], radius * n[1], radius * n[2]);
    }
    glEnd();
}

// Reserves two consecutive names, base for the ball and base + 1 for the cube, and returns 0 if GL
// grants none. The radius is fixed in the ball's list, so a later change of size needs a new list.
GLuint Item::CompileLists(float radius)
{
    GLuint base = glGenLists(2);
    if (base == 0)
        return 0;
    glNewList(base, GL_COMPILE);
    DrawSphere(radius, sphereSlices, sphereStacks);
    glEndList();
    glNewList(base + 1, GL_COMPILE);
    DrawUnitCube();
    glEndList();
    return base;
}

void Item::Prepare()
{
    GLuint base = CompileLists(size);
    // Without new names the previous ones stay in use; listsPending is cleared in both cases.
    if (base != 0) {
        sphereList = base;
        cubeList = base + 1;
    }
    listsPending = false;
}

// The first caller compiles the lists and stores their names in the shared variables, and later
// callers adopt them. Both names are checked because 0 or a deleted list is no list. Deleting a
// shared list affects every item that took it.
void Item::TakeSharedLists(GLuint& sharedSphereList, GLuint& sharedCubeList)
{
    if (glIsList(sharedSphereList) && glIsList(sharedCubeList)) {
        sphereList = sharedSphereList;
        cubeList = sharedCubeList;
        listsPending = false;
        return;
    }
    Prepare();
    sharedSphereList = sphereList;
    sharedCubeList = cubeList;
}

// Selection wins over the plan colour, and that over the kind's colour. An empty result makes
// Render keep the current GL colour.
std::optional<std::array<float, 4>> Item::Colour(float time) const
{
    if (selected)
        return selectedItemColour;
    if (time == PLAN_VIEW_TIME)
        return planColour;
    return GameColour();
}

std::optional<std::array<float, 4>> Item::GameColour() const
{
    if (const ItemKind* kind = ItemKinds::find(ItemTypeID))
        return kind->colour;
    return std::nullopt;
}

std::vector<Item::SignBar> Item::SignBars() const
{
    const ItemKind* kind = ItemKinds::find(ItemTypeID);
    const std::span<const ItemKind::Stroke> glyph = kind ? kind->glyph : ItemKinds::unknownKindGlyph();
    // The glyph's square spans the sign's width, the item's size.
    const float unit = 0.5f * size;
    const float width = (kind ? kind->strokeWidth : 0.8f) * unit, depth = 0.4f * size;
    std::vector<SignBar> bars;
    for (const ItemKind::Stroke& stroke : glyph) {
        const float dx = (stroke.x1 - stroke.x0) * unit, dy = (stroke.y1 - stroke.y0) * unit;
        // The added width extends the bar by half a width at each end, so strokes sharing an end
        // point overlap, and a stroke of length 0 becomes a square dot.
        const float length = std::hypot(dx, dy) + width;
        const float angle = dx == 0 && dy == 0 ? 0.0f : float(std::atan2(dy, dx) * 180.0 / std::numbers::pi);
        bars.push_back({{length, width, depth},
                        {0.5f * (stroke.x0 + stroke.x1) * unit, 0.5f * (stroke.y0 + stroke.y1) * unit},
                        angle});
    }
    return bars;
}

void Item::Render(float time)
{
    if (!visible)
        return;
    ColourAttribScope saved(GL_TEXTURE_BIT);
    if (auto colour = Colour(time))
        glColor4fv(colour->data());

    glPushMatrix();
    // Raises the centre by the radius, so y is the height of the ball's lowest point.
    glTranslatef(0, size, 0);
    glTranslatef(x, y, z);
    if (time == PLAN_VIEW_TIME) {
        DrawUnitCube();
    } else {
        glPushMatrix();
        // The angle follows from time alone, so no spin state is kept; the inner matrix keeps the
        // spin off the ball.
        glRotatef(time * spinDegreesPerSecond, 0, 1, 0);
        for (const SignBar& bar : SignBars()) {
            glPushMatrix();
            if (bar.centre[0] != 0 || bar.centre[1] != 0)
                glTranslatef(bar.centre[0], bar.centre[1], 0);
            if (bar.angleDegrees != 0)
                glRotatef(bar.angleDegrees, 0, 0, 1);
            // GL applies these to the cube in reverse: scale, then rotate, then move. Scaling
            // after the rotation would skew slanted bars.
            glScalef(bar.scale[0], bar.scale[1], bar.scale[2]);
            glCallList(cubeList);
            glPopMatrix();
        }
        glPopMatrix();
        beginSphereMap(sphereMapTexture);
        glCallList(sphereList);
        endSphereMap();
    }
    glPopMatrix();
}

// Hidden items get a box as well. At y 0, size 0.75 gives heights 0 to 1.5, while size 0.4 gives
// -0.1 to 0.9 because the cube is larger.
std::optional<LevelObject::Box> Item::Bounds(float) const
{
    // The plan view's unit cube, or the sphere with the sign inside it (the
    // sign's bars reach to 0.54 size from the centre). The shared sphere is
    // made with the size every item has.
    const float half = std::max(size, 0.5f);
    return Box{{x - half, y + size - half, z - half}, {x + half, y + size + half, z + half}};
}

// The outline is the top face of the cube that Render draws in the plan view, so the two have to
// change together.
std::optional<LevelObject::PlanOutline> Item::PlanView() const
{
    if (!visible)
        return std::nullopt;
    const float top = y + size + 0.5f;
    return PlanOutline{{{{x - 0.5f, z + 0.5f}, {x + 0.5f, z + 0.5f}, {x + 0.5f, z - 0.5f}, {x - 0.5f, z - 0.5f}}},
                       top,
                       selected ? selectedItemColour : planColour};
}

void Item::Write(std::FILE* file)
{
    std::fprintf(file, "<Item\n");
    WriteFields(file, Fields());
    std::fprintf(file, "/>\n");
}

void Item::Read(const XmlElement& element, SceneLoader&)
{
    ReadFields(element, Fields());
}

// Visibility, selection and the show and hide times are not in the table and so are not saved.
std::array<NodeField, 7> Item::Fields()
{
    return {{{{"ItemTypeID", &ItemTypeID}},
             {{"PosX", &x}},
             {{"PosY", &y}},
             {{"PosZ", &z}},
             {{"RespawnTime", &RespawnTime}},
             {{"TTLBeforePicked", &TTLBeforePicked}},
             {{"Amount", &Amount}}}};
}

const char* Item::TypeName() const
{
    // The editor lists special items only: normal food is the game's to place.
    return ItemKinds::isSpecial(ItemTypeID) ? ItemKinds::find(ItemTypeID)->name : "UNKNOWN";
}

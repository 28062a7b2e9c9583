/*
 * Draws a wall as a textured box standing on y = 0 and describes the same shape for picking and
 * the plan view. Faces gives the corners in the wall's own coordinates and Placement turns and
 * moves them into the group's; Render, PlanView and, through it, Bounds all build on these two, so
 * they agree. Fields ties the file attributes to the members for both reading and writing.
 */
#include "Wall.h"

#include "ColourAttribScope.h"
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

// Leaves the height, the orientation and the texture placement as they were.
void Wall::SetGeometry(float centerX, float centerZ, float width, float depth)
{
    x = centerX;
    y = 0;
    z = centerZ;
    Width = width;
    Depth = depth;
}

// Four corners per face, counterclockwise seen from outside; there is no bottom face. The top must
// stay first, since PlanView takes corners 0 to 3 as its outline. Texture coordinates grow by one
// per two units of length, so a Width of 4 spans 0 to 2 before the texture matrix applies, while
// up the sides they span 0.5 whatever the height.
std::array<TexturedSurface::SurfaceCorner, 20> Wall::Faces() const
{
    const float a = Width / 2, b = Depth / 2, h = height;
    return {{
        {{0, 1, 0}, {-a, h, b}, {0, 0}}, // top
        {{0, 1, 0}, {a, h, b}, {a, 0}},
        {{0, 1, 0}, {a, h, -b}, {a, b}},
        {{0, 1, 0}, {-a, h, -b}, {0, b}},
        {{0, 0, 1}, {-a, h, b}, {0, 0}}, // front
        {{0, 0, 1}, {-a, 0, b}, {0, -0.5f}},
        {{0, 0, 1}, {a, 0, b}, {a, -0.5f}},
        {{0, 0, 1}, {a, h, b}, {a, 0}},
        {{0, 0, -1}, {-a, 0, -b}, {a, 0.5f}}, // back
        {{0, 0, -1}, {-a, h, -b}, {a, 0}},
        {{0, 0, -1}, {a, h, -b}, {0, 0}},
        {{0, 0, -1}, {a, 0, -b}, {0, 0.5f}},
        {{-1, 0, 0}, {-a, h, -b}, {0, 0.5f}}, // left
        {{-1, 0, 0}, {-a, 0, -b}, {0, 0}},
        {{-1, 0, 0}, {-a, 0, b}, {b, 0}},
        {{-1, 0, 0}, {-a, h, b}, {b, 0.5f}},
        {{1, 0, 0}, {a, h, b}, {0, 0.5f}}, // right
        {{1, 0, 0}, {a, 0, b}, {0, 0}},
        {{1, 0, 0}, {a, 0, -b}, {b, 0}},
        {{1, 0, 0}, {a, h, -b}, {b, 0.5f}},
    }};
}

// A turn about the vertical axis, then a move to (x, z), column by column as OpenGL expects. y
// plays no part. At 90 degrees the local corner (2, h, 1) lands on (x + 1, h, z - 2).
std::array<float, 16> Wall::Placement() const
{
    const double turn = double(OrientationAngle) * std::numbers::pi / 180.0;
    const float c = float(std::cos(turn)), s = float(std::sin(turn));
    return {c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, x, 0, z, 1};
}

void Wall::Render(float time)
{
    // Declared first so that it is destroyed last, after EndSurface has run.
    ColourAttribScope colour;
    bool tex = BeginSurface(time, selected, planColour.data());
    glPushMatrix();
    glMultMatrixf(Placement().data());
    glBegin(GL_QUADS);
    for (const SurfaceCorner& corner : Faces()) {
        glNormal3fv(corner.normal.data());
        TexCoord(tex, corner.texCoord[0], corner.texCoord[1]);
        glVertex3fv(corner.position.data());
    }
    glEnd();
    glPopMatrix();
    EndSurface(tex);
}

std::optional<LevelObject::Box> Wall::Bounds(float) const
{
    // PlanView here always returns an outline. The box surrounds the turned corners, so it can be
    // wider than the wall: one of 4 by 2 at 45 degrees needs about 4.24 each way. The minimum
    // keeps low and high in order for a negative height.
    return BoxAround(*PlanView(), std::min(0.0f, height));
}

std::optional<LevelObject::PlanOutline> Wall::PlanView() const
{
    // The corners of the top face as Render places them.
    const std::array<float, 16> m = Placement();
    auto at = [&](const SurfaceCorner& corner) {
        const auto& [u, h, v] = corner.position;
        // Rows x and z of the matrix product; the corner's height is left out because Placement
        // does not change it.
        return std::array<float, 2>{m[0] * u + m[8] * v + m[12], m[2] * u + m[10] * v + m[14]};
    };
    const auto faces = Faces();
    return PlanOutline{{at(faces[0]), at(faces[1]), at(faces[2]), at(faces[3])},
                       std::max(0.0f, height),
                       selected ? selectedColour : planColour};
}

void Wall::Write(std::FILE* file)
{
    std::fprintf(file, "<Wall\n");
    WriteFields(file, Fields());
    std::fprintf(file, "/>\n");
}

void Wall::Read(const XmlElement& element, SceneLoader&)
{
    ReadFields(element, Fields());
}

// The entries point into this wall, so ReadFields stores straight into its members and the array
// must not outlive it. Five own attributes and six from WithPlacement make the 11; y and height
// are not among them.
std::array<NodeField, 11> Wall::Fields()
{
    return WithPlacement(std::array<NodeField, 5>{{{{"CenterX", &x}},
                                                   {{"CenterZ", &z}},
                                                   {{"Width", &Width}},
                                                   {{"Depth", &Depth}},
                                                   {{"OrientationAngle", &OrientationAngle}}}});
}

#include "LevelLoader.h"

#include "LevelGroupNode.h"
#include "LevelObject.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <utility>

namespace {

// The selection buffer is shared by all picks and grows when a pick overflows
// it, up to a bound that keeps a hostile level from taking all memory.
constexpr std::size_t initialSelectSize = 16384;
constexpr std::size_t maxSelectSize = std::size_t(1) << 24;
std::vector<GLuint> selectBuffer(initialSelectSize);

// A product of two GL matrices (column by column).
std::array<double, 16> multiply(const std::array<double, 16>& a, const std::array<double, 16>& b)
{
    std::array<double, 16> product{};
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row)
            for (int k = 0; k < 4; ++k)
                product[col * 4 + row] += a[k * 4 + row] * b[col * 4 + k];
    return product;
}

// Whether every corner of box, taken to clip coordinates by matrix, lies beyond
// one and the same side of the clip volume: then so does all the box holds,
// and none of it can be hit. A box that only just touches a side counts as
// inside, so that rounding never loses a hit.
bool outsideClipVolume(const std::array<double, 16>& matrix, const LevelObject::Box& box)
{
    unsigned sidesOfAll = 0x3f;
    for (int corner = 0; corner < 8 && sidesOfAll != 0; ++corner) {
        const double p[3] = {(corner & 1 ? box.high : box.low)[0], (corner & 2 ? box.high : box.low)[1],
                             (corner & 4 ? box.high : box.low)[2]};
        double clip[4];
        for (int row = 0; row < 4; ++row)
            clip[row] = matrix[row] * p[0] + matrix[4 + row] * p[1] + matrix[8 + row] * p[2] + matrix[12 + row];
        unsigned sides = 0;
        for (int axis = 0; axis < 3; ++axis) {
            const double slack = 1e-4 * (std::abs(clip[axis]) + std::abs(clip[3]));
            if (clip[axis] > clip[3] + slack)
                sides |= 1u << (2 * axis);
            if (clip[axis] < -clip[3] - slack)
                sides |= 2u << (2 * axis);
        }
        sidesOfAll &= sides;
    }
    return sidesOfAll != 0;
}

// Draws the level group in selection mode through the pick region; returns the
// hit count, or -1 when the buffer overflowed. Direct children whose bounds lie
// outside the pick region are passed over: they could not be hit, and on a
// software renderer drawing thousands of objects in selection mode is slow.
GLint renderForSelection(LevelGroupNode* group, int x, int y, float time)
{
    glSelectBuffer(GLsizei(selectBuffer.size()), selectBuffer.data());
    glRenderMode(GL_SELECT);
    glInitNames();
    glPushName(0);

    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLdouble projection[16];
    glMatrixMode(GL_PROJECTION);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glPushMatrix();
    glLoadIdentity();
    gluPickMatrix(x, viewport[3] - y, 4, 4, viewport);
    glMultMatrixd(projection);
    std::array<double, 16> pickProjection;
    glGetDoublev(GL_PROJECTION_MATRIX, pickProjection.data());
    glMatrixMode(GL_MODELVIEW);

    // Outlines would be all that a line polygon mode leaves to hit.
    glPushAttrib(GL_POLYGON_BIT);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    // The matrix is read again after a child that may have changed it.
    std::optional<std::array<double, 16>> toClip;
    group->RenderChildren(time, [&](std::size_t, CSGNode& child) {
        auto* object = dynamic_cast<LevelObject*>(&child);
        std::optional<LevelObject::Box> box = object ? object->Bounds(time) : std::nullopt;
        if (!box) {
            toClip.reset();
            return true;
        }
        if (!toClip) {
            std::array<double, 16> modelview;
            glGetDoublev(GL_MODELVIEW_MATRIX, modelview.data());
            toClip = multiply(pickProjection, modelview);
        }
        return !outsideClipVolume(*toClip, *box);
    });
    glPopAttrib();

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    return glRenderMode(GL_RENDER);
}

} // namespace

CSGNode* LevelLoader::NodeAtPath(const std::vector<int>& path) const
{
    if (path.empty() || path[0] != 0 || !levelGroup)
        return nullptr;
    CSGNode* node = levelGroup;
    for (std::size_t i = 1; i < path.size(); ++i) {
        auto* group = dynamic_cast<CSGGroup*>(node);
        if (!group || path[i] < 0)
            return nullptr;
        node = group->GetChild(std::size_t(path[i]));
        if (!node)
            return nullptr;
    }
    return node;
}

std::vector<int> LevelLoader::Pick(int x, int y, float time)
{
    if (!levelGroup)
        return {-1};
    GLint hits = renderForSelection(levelGroup, x, y, time);
    while (hits < 0 && selectBuffer.size() < maxSelectSize) {
        selectBuffer.resize(selectBuffer.size() * 2);
        hits = renderForSelection(levelGroup, x, y, time);
    }
    if (hits <= 0)
        return {-1};

    std::vector<std::pair<double, std::vector<int>>> found;
    std::size_t at = 0;
    for (GLint h = 0; h < hits && at + 3 <= selectBuffer.size(); ++h) {
        GLuint count = selectBuffer[at];
        double depth = double(selectBuffer[at + 1]) * 2.3283064370807974e-10;
        at += 3;
        if (at + count > selectBuffer.size())
            break;
        std::vector<int> names(selectBuffer.begin() + std::ptrdiff_t(at),
                               selectBuffer.begin() + std::ptrdiff_t(at + count));
        at += count;
        found.emplace_back(depth, std::move(names));
    }
    std::sort(found.begin(), found.end());
    for (auto& [depth, names] : found)
        if (dynamic_cast<LevelObject*>(NodeAtPath(names)))
            return std::move(names);
    return {-1};
}

#include "LevelLoader.h"

#include "LevelGroupNode.h"
#include "LevelObject.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <utility>

namespace {

// The selection buffer is shared by all picks and grows when a pick overflows
// it, up to a bound that keeps a hostile level from taking all memory.
constexpr std::size_t initialSelectSize = 16384;
constexpr std::size_t maxSelectSize = std::size_t(1) << 24;
std::vector<GLuint> selectBuffer(initialSelectSize);

// Draws the level group in selection mode through the pick region; returns the
// hit count, or -1 when the buffer overflowed.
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
    glMatrixMode(GL_MODELVIEW);

    // Outlines would be all that a line polygon mode leaves to hit.
    glPushAttrib(GL_POLYGON_BIT);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    group->Render(time);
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

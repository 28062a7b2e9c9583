#include "StillScene.h"

#include "CICubeMapNode.h"
#include "CSGAnimRotation.h"
#include "CSGAnimZPrecession.h"
#include "CSGGroup.h"
#include "CSGLight.h"
#include "CSGRotation.h"
#include "CSGTransformation.h"
#include "CSGTranslation.h"
#include "GameSettingsNode.h"
#include "Item.h"
#include "LevelFloor.h"
#include "TexturesNode.h"
#include "Wall.h"

#include <GL/glext.h>

namespace {

// What a node does to the frame, by its C++ type.
enum class Role {
    Group,
    Fixed,   // a fixed transformation, or a node that draws nothing
    Motion,  // an animated transformation
    Light,
    Sky,
    Surface, // a floor or a wall: opaque, and the same at every time
    Other,   // an item, the snake, or a kind unknown here
};

Role roleOf(const CSGNode& node)
{
    if (node.GetNodeType() == NODE_GROUP && dynamic_cast<const CSGGroup*>(&node))
        return Role::Group;
    if (dynamic_cast<const CSGTranslation*>(&node) || dynamic_cast<const CSGRotation*>(&node) ||
        dynamic_cast<const CSGTransformation*>(&node) || dynamic_cast<const GameSettingsNode*>(&node) ||
        dynamic_cast<const TexturesNode*>(&node))
        return Role::Fixed;
    if (dynamic_cast<const CSGAnimRotation*>(&node) || dynamic_cast<const CSGAnimZPrecession*>(&node))
        return Role::Motion;
    if (dynamic_cast<const CSGLight*>(&node))
        return Role::Light;
    if (dynamic_cast<const CICubeMapNode*>(&node))
        return Role::Sky;
    if (dynamic_cast<const LevelFloor*>(&node) || dynamic_cast<const Wall*>(&node))
        return Role::Surface;
    return Role::Other;
}

// The walk of stillNodes, in the order the tree draws.
struct StillWalk {
    std::unordered_set<const CSGNode*> still;
    bool surfaces = false;
    // Something that moves has drawn.
    bool movingDrawn = false;
    bool lightMoves = false;
    // Everything from here on moves.
    bool ended = false;

    // moved: an animated transformation earlier in this group or above it.
    void group(const CSGGroup& group, bool moved)
    {
        for (const auto& child : group.children) {
            const CSGNode* node = child.get();
            if (!node)
                continue;
            switch (roleOf(*node)) {
            case Role::Group: this->group(static_cast<const CSGGroup&>(*node), moved); break;
            case Role::Fixed: break;
            case Role::Motion: moved = true; break;
            case Role::Light: lightMoves = lightMoves || moved; break;
            case Role::Sky:
                if (ended || movingDrawn || moved)
                    ended = true;
                else
                    still.insert(node);
                break;
            case Role::Surface:
                if (ended || moved || lightMoves) {
                    movingDrawn = true;
                } else {
                    still.insert(node);
                    surfaces = true;
                }
                break;
            case Role::Other: ended = true; break;
            }
        }
    }
};

bool drawsNothing(const CSGNode& node)
{
    const Role role = roleOf(node);
    return role == Role::Fixed || role == Role::Motion || role == Role::Light;
}

} // namespace

std::unordered_set<const CSGNode*> StillScene::stillNodes(const CSGGroup& root)
{
    StillWalk walk;
    walk.group(root, false);
    if (!walk.surfaces)
        return {};
    return std::move(walk.still);
}

const CSGNode* StillScene::skyDrawnFirst(const CSGGroup& root)
{
    const CSGNode* first = root.children.empty() ? nullptr : root.children.front().get();
    return first && roleOf(*first) == Role::Sky ? first : nullptr;
}

bool StillScene::moves(const CSGGroup& root)
{
    for (const auto& child : root.children) {
        const CSGNode* node = child.get();
        if (!node)
            continue;
        if (roleOf(*node) == Role::Group) {
            if (moves(static_cast<const CSGGroup&>(*node)))
                return true;
        } else if (roleOf(*node) == Role::Motion) {
            return true;
        } else if (auto* item = dynamic_cast<const Item*>(node); item && item->visible) {
            return true;
        }
    }
    return false;
}

void StillScene::forget()
{
    steady_.forget();
    still_.clear();
    firstSky_ = nullptr;
    looked_ = false;
    picture_.forget();
    failed_ = false;
}

void StillScene::drawPart(CSGGroup& group, float time, Part part)
{
    // Called for every node of every frame: a hash lookup at most, and a cast
    // only for what reports itself a group.
    group.RenderChildren(time, [&](std::size_t, CSGNode& child) {
        if (child.GetNodeType() == NODE_GROUP)
            if (auto* subgroup = dynamic_cast<CSGGroup*>(&child)) {
                drawPart(*subgroup, time, part);
                return false;
            }
        if (&child == firstSky_ && part != Part::Rest) {
            glPushAttrib(GL_ENABLE_BIT);
            glDisable(GL_DEPTH_TEST);
            child.Render(time);
            glPopAttrib();
            glClear(GL_DEPTH_BUFFER_BIT);
            return false;
        }
        // Every part sets the transformations and lights, so that each node
        // draws under the state the whole tree would give it.
        switch (part) {
        case Part::Whole: return true;
        case Part::Still: return still_.contains(&child) || drawsNothing(child);
        case Part::Rest: return !still_.contains(&child);
        }
        return true;
    });
}

void StillScene::render(CSGGroup& root, float time)
{
    if (!looked_) {
        still_ = stillNodes(root);
        firstSky_ = skyDrawnFirst(root);
        looked_ = true;
    }
    if (!enabled || still_.empty() || !KeptPicture::possible()) {
        drawPart(root, time, Part::Whole);
        return;
    }
    View view;
    glGetFloatv(GL_MODELVIEW_MATRIX, view.modelview.data());
    glGetFloatv(GL_PROJECTION_MATRIX, view.projection.data());
    glGetIntegerv(GL_VIEWPORT, view.viewport.data());
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &view.framebuffer);
    const bool steady = steady_.steady(view);
    if (view == view_ && failed_) {
        drawPart(root, time, Part::Whole);
        return;
    }
    if (view == view_ && picture_.kept()) {
        picture_.restore();
    } else if (steady) {
        drawPart(root, time, Part::Still);
        failed_ = !picture_.keep(view.viewport, true);
        view_ = view;
    } else {
        // A view that has just changed may change again in the next frame: no picture is kept of it.
        drawPart(root, time, Part::Whole);
        return;
    }
    drawPart(root, time, Part::Rest);
}

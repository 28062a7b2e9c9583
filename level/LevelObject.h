#pragma once

#include "CSGNode.h"

#include <algorithm>
#include <array>
#include <optional>

// Base of the placeable level nodes: a position and the editor's selection flag.
class LevelObject : public CSGNode {
public:
    // An axis-aligned box in the coordinates of the object's group.
    struct Box {
        std::array<float, 3> low, high;
    };
    // What the plan view shows of an object: the edges of the closed polygon
    // through corners (x, z), at height top, in colour (RGBA). Nothing else
    // of the object shows from above, since the rest lies under those edges.
    struct PlanOutline {
        std::array<std::array<float, 2>, 4> corners;
        float top;
        std::array<float, 4> colour;
    };

    // The selection's colour in the plan view.
    static constexpr std::array<float, 4> selectedColour = {1, 0, 0, 1};

    // What kind of object this is, answered here once for every walk and form.
    // The editor's name of the kind ("LEVEL_FLOOR", "WALL", "ITEM_NO_GROWTH");
    // "UNKNOWN" for a kind the editor has no name for.
    virtual const char* TypeName() const { return "UNKNOWN"; }
    // The kind as the Edit menu's "Undo ..." entries name it ("Wall", "Item").
    virtual const char* KindName() const { return "Object"; }
    // Whether Cut, Copy and Duplicate take it (a level has one floor and one start).
    virtual bool IsCopyable() const { return false; }

    float x = 0, y = 0, z = 0;
    // The editor's current selection; drawn in red.
    bool selected = false;

    // A box that holds everything Render(time) draws, or nothing when the
    // object cannot tell. A pick passes over the objects whose box lies away
    // from the pick point.
    virtual std::optional<Box> Bounds(float /*time*/) const { return std::nullopt; }
    // What Render(PLAN_VIEW_TIME) draws, as an outline in the group's
    // coordinates, so that the plan view can draw many objects at once;
    // nothing when the object draws otherwise.
    virtual std::optional<PlanOutline> PlanView() const { return std::nullopt; }

protected:
    // The box over the outline's corners, from bottom up to its top.
    static Box BoxAround(const PlanOutline& outline, float bottom)
    {
        Box box{{outline.corners[0][0], std::min(bottom, outline.top), outline.corners[0][1]},
                {outline.corners[0][0], std::max(bottom, outline.top), outline.corners[0][1]}};
        for (const auto& [cornerX, cornerZ] : outline.corners) {
            box.low[0] = std::min(box.low[0], cornerX);
            box.high[0] = std::max(box.high[0], cornerX);
            box.low[2] = std::min(box.low[2], cornerZ);
            box.high[2] = std::max(box.high[2], cornerZ);
        }
        return box;
    }
};

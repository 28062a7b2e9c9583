#pragma once

#include <functional>

#include "EditViewMath.h"
#include "LevelObject.h"

#include <array>
#include <vector>

class CSGGroup;

// The plan view's drawing of a level group, apart from the widget so that it
// also runs on a window-less context. Needs the view's context current.
class PlanDrawing {
public:
    // The plan view's fixed state: outlines, depth test, flat shading; no
    // culling, lighting or texture.
    static void SetupState();
    // glOrtho(-aspect, aspect, -1, 1, -100, 100), then the camera's zoom, its
    // centre of projection and a quarter turn about x, so that the camera
    // looks down. The viewport must already be set.
    static void LoadCamera(const PlanCamera& camera);

    // Draws group at PLAN_VIEW_TIME, looking as the group's own Render does,
    // but with the outlines of the direct children that can give theirs
    // (LevelObject::PlanView) gathered into few line batches: on a software
    // renderer, an object that draws itself costs a flush of its own, and a
    // level of thousands of objects pays that thousands of times per frame.
    // The other children draw themselves in their turn, so that a transform
    // among them still moves the later ones. An item also shows its kind: its
    // sign (plus or minus) in the colour the game gives it, edged in black so
    // that white shows on the white background. The current colour is kept.
    void Draw(CSGGroup& group);

    // Whether items show their signs (off: exactly what the nodes draw themselves).
    bool itemSigns = true;
    // Whether an object is drawn; all are when unset.
    std::function<bool(const LevelObject&)> shown;

private:
    struct LineVertex {
        std::array<float, 3> position;
        std::array<float, 4> colour;
    };
    void AddOutline(const LevelObject::PlanOutline& outline);
    void AddSign(const LevelObject& object, const LevelObject::PlanOutline& outline);
    void DrawLines();

    // Kept between frames, so that its memory is reused.
    std::vector<LineVertex> lines_;
    // The items' signs, drawn over the outlines with the same matrix.
    std::vector<LineVertex> signs_;
    // The modelview matrix the lines are drawn with.
    std::array<float, 16> linesMatrix_{};
};

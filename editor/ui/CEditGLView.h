#pragma once

#include "CGLView.h"
#include "DocumentListener.h"
#include "EditSettings.h"
#include "EditViewMath.h"
#include "PlanDrawing.h"

#include <QCursor>

class LevelObject;
class Wall;

// The plan view: the level seen from above in an orthographic projection,
// drawn as outlines over a grid, where levels are edited with the mouse.
// A left click selects and drags (MODE_SELECT), drags out walls
// (MODE_CREATE_WALL) or inserts a special item (MODE_INSERT_ITEM, after which
// the mode falls back to MODE_SELECT); the middle button pans, the wheel zooms.
// Every change of the level goes through the document's operations.
//
// At most one gesture (pan, drag, wall creation) runs at a time: a press of
// the other button meanwhile is ignored. A gesture whose node is destroyed,
// or whose level is replaced, ends there. While a side of the drawing area is
// below one pixel nothing draws, pans or drags.
class CEditGLView : public CGLView {
    Q_OBJECT
public:
    // settings belong to the main window and outlive the view, as does doc.
    CEditGLView(CLevelMapDoc& doc, EditSettings& settings, QWidget* parent = nullptr);
    ~CEditGLView() override;

    // Centre of projection: the centre of the view is the world point (copX, -copY).
    float copX = 0;
    float copY = 0;

    // The camera as it is now (device pixels).
    PlanCamera Camera() const;
    // The world point (x, z) under a widget point (logical pixels, y down).
    WorldXZ WindowToWorld(QPoint widgetPoint) const;

    bool IsPanning() const { return panning_; }
    bool IsDragging() const { return dragging_; }
    bool IsCreatingWall() const { return newWall_ != nullptr; }

public slots:
    // Shows the cursor of the settings' current mode. The view takes it up
    // itself at its next paint, which a change of mode asks for.
    void ApplySettings();

signals:
    // The view changed the settings itself (back to MODE_SELECT after an item
    // was inserted): check marks that show the mode need refreshing.
    void settingsChanged();

protected:
    // Outlines, depth test, flat shading; no culling, no lighting.
    void SetupGLState() override;
    // glOrtho(-aspect, aspect, -1, 1, -100, 100), then zoom, the centre of
    // projection and a quarter turn about x, so that the camera looks down.
    void SetupCamera() override;
    void paintGL() override;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void DrawGrid();
    int GridSize() const;
    // The mouse's world point, snapped by snap when the settings say so.
    WorldXZ MouseWorld(QPoint widgetPoint, double (*snap)(double, int)) const;

    void BeginSelectOrDrag(QPoint p);
    void BeginWallAt(QPoint p);
    void InsertItemAt(QPoint p);
    void EndLeftGesture();

    // The document's notifications: a change repaints, a node or level about
    // to go ends the gestures that hold it.
    void DocumentChanged(DocChange change);
    void NodeAboutToBeDestroyed(CSGNode* node);
    void LevelAboutToBeReplaced();

    EditSettings& settings_;
    PlanDrawing planDrawing_;
    QCursor itemCursor_;
    bool hasItemCursor_ = false;
    // The cursor's mode as last shown, so that a mode changed behind the
    // view's back is caught at the next paint.
    int cursorMode_ = -1;

    // Wall creation: the wall being dragged out and its start corner.
    Wall* newWall_ = nullptr;
    double wallStartX_ = 0, wallStartZ_ = 0;

    // Dragging the selection.
    bool dragging_ = false;
    LevelObject* dragNode_ = nullptr;
    double dragStartX_ = 0, dragStartZ_ = 0;
    double dragOffsetX_ = 0, dragOffsetZ_ = 0;

    // Panning with the middle button.
    bool panning_ = false;
    QPoint lastMouse_;
};

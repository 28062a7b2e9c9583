#pragma once

#include "CGLView.h"
#include "DocumentListener.h"
#include "EditSettings.h"
#include "EditViewMath.h"
#include "PlanDrawing.h"
#include "SnakePath.h"
#include "WallSnap.h"

#include <QCursor>

#include <optional>
#include <vector>

class LevelObject;
class Wall;

// The plan view: the level seen from above in an orthographic projection,
// drawn as outlines over a grid, where levels are edited with the mouse.
// A wall selected alone shows handles: a side's drags that side (the opposite
// side stays), a corner's turns the wall about its centre (15 degree steps
// while snapping, free with Shift).
// A left click selects and drags (MODE_SELECT; Ctrl+click adds or removes an
// object, a drag from empty space or the floor draws a selection rectangle,
// a press on an object selects it when it is not and the same drag moves
// every selected one, snapped onto the grid point nearest the mouse), drags out walls
// (MODE_CREATE_WALL), measures (MODE_MEASURE) or inserts a special item (MODE_INSERT_ITEM, after which
// the mode falls back to MODE_SELECT); the middle button pans, the wheel zooms.
// Every change of the level goes through the document's operations.
//
// The arrow keys move the selection by one grid step (with Shift, a tenth of
// a unit), a run of presses one undo step; Escape ends a drag, a wall being
// drawn or a rectangle with everything as it was before it and nothing to undo.
//
// Any question the editor puts, and the view losing the focus, ends a gesture
// as Escape does.
//
// At most one gesture (pan, drag, wall creation, rectangle) runs at a time: a press of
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
    bool IsBanding() const { return banding_; }
    bool IsDraggingHandle() const { return handleWall_ != nullptr; }
    bool IsMeasuring() const { return measuring_; }
    // "Distance 5.00, angle 36.9 degrees (from (0.00, 0.00) to (4.00, -3.00))":
    // the last measure, the angle as a wall's OrientationAngle turns.
    QString MeasureText() const;
    // "Snake runs clear for 2.0 s" or "Snake runs into the wall at (0, -5.5)
    // after 1.5 s": what the snake's path shows, as the level is now.
    QString SnakePathText();

    // Shows the floor and every object whole (Home, View > Fit Level, and on
    // each new or opened level once the view has an area).
    void FitLevel();
    // Puts world (x, z) in the middle of the view, the zoom as it is.
    void CentreOn(double x, double z);
    // The status bar's one-line hint of what the mouse does in the current mode.
    QString ModeHint() const;

    // Moves the selection by a grid step (fine: 0.1) towards the arrow key's
    // side of the view; returns false for any other key.
    bool Nudge(int key, bool fine);
    // Ends the gesture under way (drag, wall, rectangle) leaving the level as
    // it was before it, with no undo step; returns whether there was one.
    bool CancelGesture();

public slots:
    // Shows the cursor of the settings' current mode. The view takes it up
    // itself at its next paint, which a change of mode asks for.
    void ApplySettings();

signals:
    // The world point under the mouse as it moves over the view.
    void cursorWorld(double x, double z);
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
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // Zooms about the point under the mouse.
    void wheelEvent(QWheelEvent* event) override;

private:
    void DrawGrid();
    // Runs draw with the matrices in device pixels, y down.
    template <typename Draw>
    void InPixels(Draw&& draw);
    // Whether a press or a rectangle may take object: its kind is neither
    // hidden nor locked.
    bool Pickable(const LevelObject& object) const;
    // The wall whose handles show: a wall selected alone, while selecting.
    Wall* HandledWall() const;
    // Its handles' window points (device pixels): the sides, then the corners;
    // NaN for a handle left out, too near the centre to be told from it.
    std::vector<WorldXZ> HandlePoints(const Wall& wall) const;
    void DrawHandles();
    void DrawMeasure();
    // The path as the level is now, traced again after a change.
    const std::optional<SnakePath>& CurrentSnakePath();
    void DrawSnakePath();
    // A press on a handle of the handled wall starts its drag.
    bool BeginHandleDrag(QPoint p);
    // A side follows the mouse (snapped to the grid); a corner turns the
    // wall about its centre (in angleStep steps while snapping, unless free).
    void DragHandle(QPoint p, bool free);
    double GridSize() const;
    // How near, in world units, a point must come to a wall to go onto it.
    double SnapReach() const;
    // The walls a gesture starting now snaps onto (none when that is off).
    void GatherSnapWalls();
    // An end of a wall drawn along a line: onto another wall near it, else
    // on the nearest grid point.
    WorldXZ LineEnd(QPoint widgetPoint) const;
    // A corner of a wall being drawn: onto another wall near it, else on the grid.
    WorldXZ DrawnCorner(QPoint widgetPoint) const;
    // The mouse's world point, snapped by snap when the settings say so.
    WorldXZ MouseWorld(QPoint widgetPoint, double (*snap)(double, double)) const;

    void BeginSelectOrDrag(QPoint p, bool toggle);
    void DrawBand();
    void BeginWallAt(QPoint p);
    void InsertItemAt(QPoint p);
    void EndLeftGesture();
    // Back to MODE_SELECT, told to the window.
    void EndMode();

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
    // Whether it is drawn along a line from the start; the last wall so
    // drawn, whose depth the next one takes.
    bool alongLine_ = false;
    Wall* lastLineWall_ = nullptr;

    // The other walls' corners, gathered as a drawing or a drag starts.
    std::vector<WallCorners> snapWalls_;

    // Dragging the selection.
    bool dragging_ = false;
    LevelObject* dragNode_ = nullptr;
    double dragOffsetX_ = 0, dragOffsetZ_ = 0;

    // A press on empty space or the floor: a click selects what was there
    // (toggle: leaves the selection alone), a drag past a few pixels draws the
    // selection rectangle instead (toggle: adds to the selection).
    bool bandPending_ = false;
    bool banding_ = false;
    bool bandAdds_ = false;
    LevelObject* bandClickNode_ = nullptr;
    QPoint bandStart_, bandEnd_;
    // A press on an object of a multiple selection: a click without a move
    // makes it the selection alone.
    bool dragMoved_ = false;
    bool dragClickSelectsAlone_ = false;
    // A level came while the view had no area: fit once it has.
    bool fitPending_ = false;
    // A run of arrow keys is one undo step, ended when the keys are let go.
    bool nudging_ = false;

    // A handle drag: the wall, the handle (0-3 sides, 4-7 corners), and for a
    // turn the mouse's heading about the centre and the wall's angle at the press.
    Wall* handleWall_ = nullptr;
    int handle_ = -1;
    double turnStart_ = 0, wallAngleStart_ = 0;

    // MODE_MEASURE: a drag under way, and the ends of the last one.
    bool measuring_ = false;
    WorldXZ measureFrom_{0, 0}, measureTo_{0, 0};

    // The snake's path, kept until the level changes.
    std::optional<SnakePath> snakePath_;
    bool snakePathStale_ = true;

    // Panning with the middle button.
    bool panning_ = false;
    QPoint lastMouse_;
};

/*
 * Shows the level from above and turns mouse and keyboard input into edits of the document. A left
 * press starts a gesture chosen by the current mode, mouse moves feed it, and the release
 * completes it, while Escape, a dialog or a lost focus cancels it. Fields such as newWall_,
 * dragging_, handleWall_ and bandPending_ say which gesture runs, so that one excludes the next.
 * The document carries out the edits and its signals bring the repaint and drop pointers to nodes
 * that are going away. Painting draws the grid and the plan first, then the overlays in window
 * pixels.
 */
#include "CEditGLView.h"

#include "CLevelMapDoc.h"
#include "CSGGroup.h"
#include "Item.h"
#include "LevelFloor.h"
#include "LevelGroupNode.h"
#include "LevelLoader.h"
#include "LevelObject.h"
#include "SnakeStartMarker.h"
#include "UserDialogs.h"
#include "Wall.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QPixmap>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace {

// Relative to the working directory, like the level and data paths.
const char* const itemCursorFile = "res/Item_insert.cur";
// How far the mouse moves before a press on empty space becomes a rectangle.
constexpr int bandThreshold = 4;
// The arrow keys' fine step, with Shift.
constexpr float fineNudge = 0.1f;
// How near a press must come to a handle to take it (logical pixels).
constexpr double handleRadius = 6;
// How near (logical pixels) a point must come to another wall to go onto it.
constexpr double snapReachPixels = 8;
// A handle's turn while snapping goes in these steps (degrees); Shift turns freely.
constexpr double angleStep = 15;

// Whether node is target or holds it somewhere below.
bool Contains(CSGNode* node, const CSGNode* target)
{
    if (node == target)
        return true;
    // A node that is no group has nothing below it. The search is needed because a node pointed to
    // by this view can go together with a group above it.
    auto* group = dynamic_cast<CSGGroup*>(node);
    return group && group->FindParent(target).has_value();
}

} // namespace

CEditGLView::CEditGLView(CLevelMapDoc& doc, EditSettings& settings, QWidget* parent)
    : CGLView(doc, 0.05f, parent), settings_(settings)
{
    // Without a readable image hasItemCursor_ keeps its value, and ApplySettings shows the arrow
    // in insert mode.
    QPixmap cursorImage(itemCursorFile);
    if (!cursorImage.isNull()) {
        itemCursor_ = QCursor(cursorImage, 16, 16);
        hasItemCursor_ = true;
    }
    connect(&documentSignals(), &DocumentSignals::changed, this,
            [this](DocChange change, CSGNode*) { DocumentChanged(change); });
    connect(&documentSignals(), &DocumentSignals::nodeAboutToBeDestroyed, this,
            &CEditGLView::NodeAboutToBeDestroyed);
    connect(&documentSignals(), &DocumentSignals::levelAboutToBeReplaced, this,
            &CEditGLView::LevelAboutToBeReplaced);
    // Moves must arrive with no button held too, so that cursorWorld keeps reporting the position
    // under the mouse.
    setMouseTracking(true);
    // Hides objects from the drawing only; Pickable applies the same two settings to clicks,
    // rectangles and handles, and both must agree or the user could grab what is not drawn.
    planDrawing_.shown = [this](const LevelObject& object) {
        return !(settings_.hideWalls && dynamic_cast<const Wall*>(&object)) &&
               !(settings_.hideItems && dynamic_cast<const Item*>(&object));
    };
    // A dialog takes the mouse: the release would never come.
    UserDialogs::beforeEachQuestion(this, [this] { CancelGesture(); });
    ApplySettings();
}

CEditGLView::~CEditGLView() = default;

PlanCamera CEditGLView::Camera() const
{
    return PlanCamera{zoom, aspect, copX, copY, PixelWidth(), PixelHeight()};
}

// Qt counts mouse positions in logical pixels, the camera in device pixels. At a pixel ratio of 2
// the widget point (100, 50) is looked up at (200, 100).
WorldXZ CEditGLView::WindowToWorld(QPoint widgetPoint) const
{
    qreal ratio = devicePixelRatioF();
    return ::WindowToWorld(Camera(), widgetPoint.x() * ratio, widgetPoint.y() * ratio);
}

double CEditGLView::GridSize() const
{
    // A step the settings cannot mean (0, negative, not finite) is one unit.
    const double g = settings_.gridSize;
    // A step below 0.25 is not raised to 0.25 but replaced as well: 0.25 stays, 0.1 becomes 1.
    // Callers can therefore divide by the result.
    return std::isfinite(g) && g >= 0.25 ? g : 1.0;
}

// Measures the world distance between two window points snapReachPixels apart, so that the reach
// feels the same on screen at every zoom: it shrinks in world units as the view zooms in.
double CEditGLView::SnapReach() const
{
    const PlanCamera camera = Camera();
    const double pixels = snapReachPixels * devicePixelRatioF();
    const WorldXZ a = ::WindowToWorld(camera, 0, 0), b = ::WindowToWorld(camera, pixels, 0);
    return std::hypot(b.x - a.x, b.z - a.z);
}

// Collects the footprints once, when a drag or a new wall begins, instead of on each mouse move.
// They are copies of corners, not pointers, so they outlast a change to the walls. The list stays
// empty when snapping is off or walls are hidden, and SnapOntoWalls then finds nothing. Only
// direct children of the level group are considered.
void CEditGLView::GatherSnapWalls()
{
    snapWalls_.clear();
    const LevelLoader* loader = document().loader();
    if (!settings_.snapToWalls || settings_.hideWalls || !loader || !loader->levelGroup)
        return;
    // What moves or is being drawn is no target.
    for (const auto& child : loader->levelGroup->children)
        if (auto* wall = dynamic_cast<const Wall*>(child.get()); wall && !wall->selected && wall != newWall_)
            snapWalls_.push_back(CornersOf(wall->x, wall->z, wall->Width, wall->Depth, wall->OrientationAngle));
}

// A wall in reach wins over the grid, so the corner may come to lie off the grid lines. Relies on
// GatherSnapWalls having run at the start of the gesture.
WorldXZ CEditGLView::DrawnCorner(QPoint widgetPoint) const
{
    return SnapPoint(WindowToWorld(widgetPoint), snapWalls_, SnapReach(), settings_.snapToWalls, SnapToLine,
                     GridSize(), settings_.snapToGrid);
}

WorldXZ CEditGLView::LineEnd(QPoint widgetPoint) const
{
    return SnapPoint(WindowToWorld(widgetPoint), snapWalls_, SnapReach(), settings_.snapToWalls, SnapToNearest,
                     GridSize(), settings_.snapToGrid);
}

// Knows the grid only, not the walls; measuring and inserting items use it, each with its own grid
// rule.
WorldXZ CEditGLView::MouseWorld(QPoint widgetPoint, double (*snap)(double, double)) const
{
    WorldXZ w = WindowToWorld(widgetPoint);
    if (settings_.snapToGrid)
        w = {snap(w.x, GridSize()), snap(w.z, GridSize())};
    return w;
}

// --- Drawing ------------------------------------------------------------------------

void CEditGLView::SetupGLState()
{
    PlanDrawing::SetupState();
}

void CEditGLView::SetupCamera()
{
    PlanDrawing::LoadCamera(Camera());
}

void CEditGLView::paintGL()
{
    // The mode may have changed since ApplySettings last ran; the cursor catches up at the next
    // paint.
    if (cursorMode_ != settings_.mode)
        ApplySettings();
    // Fitting needs the window's real size, so a level opened while the pane is collapsed is
    // fitted at the first paint that has an area.
    if (fitPending_ && HasArea())
        FitLevel();
    glClearColor(1, 1, 1, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    LevelLoader* loader = document().loader();
    // Checked after the clear, so that a view without a level is left white and not with its
    // former picture.
    if (!HasArea() || !loader || !loader->levelGroup)
        return;
    SetupGLState();
    SetupCamera();
    DrawGrid();
    planDrawing_.Draw(*loader->levelGroup);
    // The overlays from here on are drawn after the plan and with the depth test off, so they stay
    // on top of it; among themselves the later one covers the earlier.
    DrawSnakePath();
    DrawHandles();
    DrawMeasure();
    if (banding_)
        DrawBand();
}

// Runs draw with one unit per device pixel, the origin at the top left and y downwards, which is
// how WorldToWindow and scaled mouse positions count. Matrices and attributes are put back
// afterwards. The caller must have an area, since glOrtho accepts no empty range.
template <typename Draw>
void CEditGLView::InPixels(Draw&& draw)
{
    const double w = PixelWidth(), h = PixelHeight();
    // Colour, enabled states, line width and stipple are all covered, so draw may change them
    // without restoring them.
    glPushAttrib(GL_CURRENT_BIT | GL_ENABLE_BIT | GL_LINE_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, w, h, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    draw();
    // Pops the modelview stack only as long as draw leaves the matrix mode as it found it.
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
}

void CEditGLView::DrawBand()
{
    const qreal ratio = devicePixelRatioF();
    InPixels([&] {
        // Half a pixel more puts the lines on pixel centres: logical 100 at a ratio of 2 becomes
        // 200.5.
        const double x0 = bandStart_.x() * ratio + 0.5, y0 = bandStart_.y() * ratio + 0.5;
        const double x1 = bandEnd_.x() * ratio + 0.5, y1 = bandEnd_.y() * ratio + 0.5;
        glLineStipple(1, 0x0F0F);
        glEnable(GL_LINE_STIPPLE);
        glColor3f(0.1f, 0.3f, 0.9f);
        glBegin(GL_LINE_LOOP);
        glVertex2d(x0, y0);
        glVertex2d(x1, y0);
        glVertex2d(x1, y1);
        glVertex2d(x0, y1);
        glEnd();
    });
}

// Hiding and locking both keep an object from being picked. An object that is neither a wall nor
// an item, such as the start marker, is always pickable.
bool CEditGLView::Pickable(const LevelObject& object) const
{
    const bool wall = dynamic_cast<const Wall*>(&object) != nullptr;
    const bool item = dynamic_cast<const Item*>(&object) != nullptr;
    return !(wall && (settings_.hideWalls || settings_.lockWalls)) &&
           !(item && (settings_.hideItems || settings_.lockItems));
}

// Handles need exactly one selected wall. DragHandle turns the wall through TurnSelection, which
// acts on the selection, so with more objects selected the turn would not be this wall's alone.
Wall* CEditGLView::HandledWall() const
{
    const auto& selected = document().selectedObjects();
    if (settings_.mode != MODE_SELECT || selected.size() != 1)
        return nullptr;
    auto* wall = dynamic_cast<Wall*>(selected.front());
    return wall && Pickable(*wall) ? wall : nullptr;
}

// The result is in device pixels, with the window's y in z. Sides come first, so an index below 4
// means a side and one from 4 a corner; DrawHandles and DragHandle depend on this. A handle left
// out keeps its place as NaN, so that the others keep their numbers.
std::vector<WorldXZ> CEditGLView::HandlePoints(const Wall& wall) const
{
    WallHandles h = HandlesOf(wall.x, wall.z, wall.Width, wall.Depth, wall.OrientationAngle);
    std::vector<WorldXZ> points;
    for (const WorldXZ& p : h.sides)
        points.push_back(WorldToWindow(Camera(), p.x, p.z));
    for (const WorldXZ& p : h.corners)
        points.push_back(WorldToWindow(Camera(), p.x, p.z));
    // On a wall thin or small on screen, a handle near the centre would take
    // the press that means to drag the wall: such a handle is left out.
    const WorldXZ centre = WorldToWindow(Camera(), wall.x, wall.z);
    // Nine logical pixels, or 18 device pixels at a ratio of 2.
    const double nearest = 1.5 * handleRadius * devicePixelRatioF();
    for (WorldXZ& p : points)
        if (std::hypot(p.x - centre.x, p.z - centre.z) < nearest)
            p = {NAN, NAN};
    return points;
}

void CEditGLView::DrawHandles()
{
    Wall* wall = HandledWall();
    if (!wall)
        return;
    const std::vector<WorldXZ> points = HandlePoints(*wall);
    // Half a side is 4.2 logical pixels. Even the square's corners, about 5.9 from its middle,
    // thus lie within the 6 pixels at which BeginHandleDrag takes a press.
    const double r = handleRadius * devicePixelRatioF() * 0.7;
    InPixels([&] {
        for (std::size_t k = 0; k < points.size(); ++k) {
            // Sides square and blue (resize), corners round-ish and orange (turn).
            if (std::isnan(points[k].x))
                continue;
            const bool corner = k >= 4;
            const double x = points[k].x + 0.5, y = points[k].z + 0.5;
            glColor3f(corner ? 0.95f : 0.1f, corner ? 0.55f : 0.35f, corner ? 0.1f : 0.9f);
            glBegin(GL_QUADS);
            glVertex2d(x - r, y - r);
            glVertex2d(x + r, y - r);
            glVertex2d(x + r, y + r);
            glVertex2d(x - r, y + r);
            glEnd();
        }
    });
}

// Takes the first handle in reach, not the nearest, so a side goes before a corner where they
// overlap. Returning false lets the same press go on to select or drag.
bool CEditGLView::BeginHandleDrag(QPoint p)
{
    Wall* wall = HandledWall();
    if (!wall)
        return false;
    const qreal ratio = devicePixelRatioF();
    const std::vector<WorldXZ> points = HandlePoints(*wall);
    for (std::size_t k = 0; k < points.size(); ++k) {
        if (std::isnan(points[k].x) ||
            std::hypot(points[k].x - p.x() * ratio, points[k].z - p.y() * ratio) > handleRadius * ratio)
            continue;
        // Closes any edit still open, so that this drag becomes an undo step of its own.
        document().EndGesture();
        handleWall_ = wall;
        handle_ = int(k);
        WorldXZ w = WindowToWorld(p);
        // The heading under the mouse and the wall's angle at the press are kept together, so that
        // the wall turns by what the mouse has turned and does not jump when the handle is taken
        // off its middle.
        turnStart_ = HeadingOf(wall->x, wall->z, w.x, w.z);
        wallAngleStart_ = wall->OrientationAngle;
        return true;
    }
    return false;
}

void CEditGLView::DragHandle(QPoint p, bool free)
{
    WorldXZ w = WindowToWorld(p);
    const bool snap = settings_.snapToGrid;
    if (handle_ < 4) {
        const double g = GridSize();
        if (snap)
            w = {SnapToNearest(w.x, g), SnapToNearest(w.z, g)};
        // A side's index is used directly as the WallSide value, so the order of HandlesOf's sides
        // and of that enumeration must stay the same.
        document().ResizeWallSide(handleWall_, CLevelMapDoc::WallSide(handle_), float(w.x), float(w.z));
        return;
    }
    // Taking a wall at 10 degrees with the mouse at heading 45 and moving it to heading 83 gives
    // 10 + 83 - 45 = 48.
    double target = wallAngleStart_ + HeadingOf(handleWall_->x, handleWall_->z, w.x, w.z) - turnStart_;
    if (snap && !free)
        target = SnapAngle(target, angleStep);
    // The turn still missing, taken the short way: from 10 to a target of 350 it is -20, not 340.
    // It starts from the wall's present angle, so rounding in earlier steps is made good by later
    // ones.
    const double delta = std::remainder(target - double(handleWall_->OrientationAngle), 360.0);
    // Leaves out turns too small to matter, which would otherwise reach the document as edits on
    // each mouse move.
    if (std::fabs(delta) > 1e-6)
        document().TurnSelection(delta);
}

void CEditGLView::DrawGrid()
{
    const double a = aspect, z = zoom;
    const double g = GridSize();
    // The view spans aspect / zoom to either side of the centre and 1 / zoom up and down: at
    // aspect 2 and zoom 0.05 that is 40 and 20 units. Only lines in that range are asked for.
    GridLineRange columns = GridLines(copX - a / z, copX + a / z, g);
    GridLineRange rows = GridLines(copY - 1 / z, copY + 1 / z, g);
    const double left = copX - a / z, right = copX + a / z;
    const double bottom = copY - 1 / z, top = copY + 1 / z;

    glPushAttrib(GL_CURRENT_BIT | GL_ENABLE_BIT);
    // With the depth test off OpenGL writes no depth either, so the grid cannot hide any of the
    // plan drawn after it.
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(-a, a, -1, 1, 1, -1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glScalef(zoom, zoom, zoom);
    glTranslatef(-copX, -copY, 0);

    // Grid coordinates are world (x, -z): no quarter turn here.
    glBegin(GL_LINES);
    for (int i = 0; i < rows.count; ++i) {
        // Worked out from the index rather than by adding the step again and again, which would
        // let rounding build up across the grid.
        double gy = rows.first + double(i) * rows.step;
        float grey = GridLineGrey(gy);
        glColor3f(grey, grey, grey);
        glVertex2d(left, gy);
        glVertex2d(right, gy);
    }
    for (int j = 0; j < columns.count; ++j) {
        double gx = columns.first + double(j) * columns.step;
        float grey = GridLineGrey(gx);
        glColor3f(grey, grey, grey);
        glVertex2d(gx, bottom);
        glVertex2d(gx, top);
    }
    glEnd();

    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
}

void CEditGLView::FitLevel()
{
    // Cleared before the extent is known, so that a level with nothing to fit does not try again
    // at each paint. In that case the camera stays where it is.
    fitPending_ = false;
    auto extent = document().LevelExtent();
    if (!extent)
        return;
    PlanCamera fitted = FitCamera(Camera(), extent->minX, extent->maxX, extent->minZ, extent->maxZ);
    zoom = fitted.zoom;
    copX = fitted.copX;
    copY = fitted.copY;
    update();
}

void CEditGLView::CentreOn(double x, double z)
{
    // A value that is not finite would get into the camera and spoil every later conversion
    // between window and world.
    if (!std::isfinite(x) || !std::isfinite(z))
        return;
    copX = float(x);
    // The camera's vertical axis is -z: centring on (5, 3) sets copX to 5 and copY to -3.
    copY = float(-z);
    update();
}

void CEditGLView::wheelEvent(QWheelEvent* event)
{
    QPoint p = event->position().toPoint();
    // Must be read before the base class changes the zoom, as the correction below is the
    // difference between the two readings.
    WorldXZ before = WindowToWorld(p);
    CGLView::wheelEvent(event);
    if (!HasArea())
        return;
    // The point under the mouse stays under it: the view's centre, world
    // (copX, -copY), moves by what the zoom moved the point.
    WorldXZ after = WindowToWorld(p);
    // If the point under the mouse was (10, 4) and is (8, 3) after the zoom, copX grows by 2 and
    // copY falls by 1, which moves the centre by (2, 1) in world x and z.
    copX += float(before.x - after.x);
    copY -= float(before.z - after.z);
}

QString CEditGLView::ModeHint() const
{
    switch (settings_.mode) {
    case MODE_CREATE_WALL:
        return "Drag to draw a wall. Esc cancels.";
    case MODE_DRAW_WALL_LINE:
        return QString("Drag along a wall's middle to draw it %1 thick. Esc cancels.")
            .arg(double(settings_.lineWallDepth));
    case MODE_MEASURE:
        return "Drag to measure a distance and an angle. Esc ends.";
    case MODE_INSERT_ITEM:
        // The two texts follow InsertItemAt, which leaves the mode after one item unless
        // keepInserting is set.
        return settings_.keepInserting ? "Click to place the item chosen in the palette; Esc ends." :
                                         "Click to place a special item.";
    default:
        return "Click to select, Ctrl+click to add or remove, drag on empty space to select an area; "
               "arrows nudge. Home fits the level.";
    }
}

// --- Settings and cursors -----------------------------------------------------------------

void CEditGLView::ApplySettings()
{
    // Noted even during a pan, or paintGL would call this again at each paint until the pan ended.
    // The release of the middle button calls it once more to show the cursor of the mode then in
    // force.
    cursorMode_ = settings_.mode;
    if (panning_)
        return; // the pan's cursor stays until the pan ends
    switch (settings_.mode) {
    case MODE_CREATE_WALL:
    case MODE_DRAW_WALL_LINE:
    case MODE_MEASURE:
        setCursor(Qt::CrossCursor);
        break;
    case MODE_INSERT_ITEM:
        if (hasItemCursor_)
            setCursor(itemCursor_);
        else
            setCursor(Qt::ArrowCursor);
        break;
    default:
        setCursor(Qt::ArrowCursor);
        break;
    }
}

// --- Mouse --------------------------------------------------------------------------------

void CEditGLView::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    // One gesture at a time: another button pressed meanwhile is ignored, because mouseMoveEvent
    // serves only the first gesture it finds active.
    if (panning_ || dragging_ || newWall_ || bandPending_ || handleWall_ || measuring_ || !HasArea() ||
        !document().loader())
        return;
    QPoint p = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        switch (settings_.mode) {
        case MODE_CREATE_WALL:
        case MODE_DRAW_WALL_LINE:
            BeginWallAt(p);
            break;
        case MODE_INSERT_ITEM:
            InsertItemAt(p);
            break;
        case MODE_MEASURE:
            measuring_ = true;
            // Equal ends mean no measure yet, and DrawMeasure shows nothing until the mouse has
            // moved to another point.
            measureFrom_ = measureTo_ = MouseWorld(p, SnapToNearest);
            update();
            break;
        default:
            // Ctrl passes over the handles, so that Ctrl+click can still take a wall out of the
            // selection where a handle covers it.
            if ((event->modifiers() & Qt::ControlModifier) || !BeginHandleDrag(p))
                BeginSelectOrDrag(p, event->modifiers() & Qt::ControlModifier);
            break;
        }
    } else if (event->button() == Qt::MiddleButton) {
        panning_ = true;
        lastMouse_ = p;
        emit statusText("Panning enabled");
        setCursor(Qt::SizeAllCursor);
    }
}

// Decides what a plain or Ctrl press in select mode becomes: a possible rectangle, a change of the
// selection, or a drag. For the first and last of these, whether it was only a click is settled in
// EndLeftGesture.
void CEditGLView::BeginSelectOrDrag(QPoint p, bool toggle)
{
    CLevelMapDoc& doc = document();
    // A gesture starts a step of its own, whatever came before it.
    doc.EndGesture();
    std::vector<int> path;
    LevelObject* node = NodeAt(p.x(), p.y(), PLAN_VIEW_TIME, &path);
    // A locked or hidden object counts as empty space, so a rectangle can be started on top of it.
    if (node && !Pickable(*node))
        node = nullptr;
    // The floor lies under everything, so a press on it must be able to open a rectangle. It is
    // remembered in bandClickNode_ and selected only if the press turns out to be a click.
    const bool placed = node && !dynamic_cast<LevelFloor*>(node);
    if (!placed) {
        bandPending_ = true;
        bandAdds_ = toggle;
        bandClickNode_ = node;
        bandStart_ = bandEnd_ = p;
        return;
    }
    // The toggle is complete with the press; no drag follows, and the release finds nothing to
    // end.
    if (toggle) {
        doc.ToggleSelected(node);
        update();
        return;
    }
    // A press on an object not selected selects it, and the same press drags it.
    const bool wasSelected = node->selected;
    if (!wasSelected) {
        doc.Select(node);
        ShowPickedPath(path);
    }
    dragging_ = true;
    dragMoved_ = false;
    // A press on one of several selected objects may mean to drag them all or to select that one
    // alone. The selection is kept for now, and EndLeftGesture reduces it if nothing moved.
    dragClickSelectsAlone_ = wasSelected && doc.selectedObjects().size() > 1;
    dragNode_ = node;
    // Runs after the selection is settled, because selected walls, which will move, are left out
    // of the targets.
    GatherSnapWalls();
    WorldXZ w = WindowToWorld(p);
    // Keeps the object from jumping its centre to the mouse: an object at x 10 pressed at 10.4 has
    // the offset -0.4, and with no snapping a mouse at 13.4 puts it at 13.
    dragOffsetX_ = dragNode_->x - w.x;
    dragOffsetZ_ = dragNode_->z - w.z;
    update();
}

// Starts a wall of either kind. The first point stays fixed in wallStartX_ and wallStartZ_, and
// each mouse move rebuilds the wall between it and the mouse.
void CEditGLView::BeginWallAt(QPoint p)
{
    // Comes before BeginWall, so that the wall about to be made is not among its own targets.
    GatherSnapWalls();
    alongLine_ = settings_.mode == MODE_DRAW_WALL_LINE;
    // If the last wall drawn by its line has been given another thickness since, the next one
    // takes it over. A depth that is not finite and positive leaves the setting alone.
    if (alongLine_ && lastLineWall_ && std::isfinite(lastLineWall_->Depth) && lastLineWall_->Depth > 0)
        settings_.lineWallDepth = lastLineWall_->Depth;
    WorldXZ w = alongLine_ ? LineEnd(p) : DrawnCorner(p);
    newWall_ = document().BeginWall(float(w.x), float(w.z));
    wallStartX_ = w.x;
    wallStartZ_ = w.z;
    emit statusText(QString::asprintf("Creazione WALL: start creation point = (%f, %f)", w.x, w.z));
    update();
}

// The item is placed at the press itself and no gesture stays open.
void CEditGLView::InsertItemAt(QPoint p)
{
    WorldXZ w = MouseWorld(p, SnapToCell);
    document().InsertItem(float(w.x), float(w.z), settings_.itemType);
    emit statusText(QString::asprintf("Item inserted on position = (%f, %f)", w.x, w.z));
    // One item per use of the command; a kind chosen from the palette stays.
    if (!settings_.keepInserting)
        EndMode();
    update();
}

void CEditGLView::EndMode()
{
    settings_.mode = MODE_SELECT;
    // Cleared with the mode, so that a later single insertion does not inherit the palette's
    // repeated one.
    settings_.keepInserting = false;
    ApplySettings();
    emit settingsChanged();
}

void CEditGLView::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    if (!HasArea())
        return;
    QPoint p = event->position().toPoint();
    // The position reported is the bare one, without any snapping, whichever gesture is running.
    WorldXZ under = WindowToWorld(p);
    emit cursorWorld(under.x, under.z);
    if (panning_) {
        PlanCamera moved = Pan(Camera(), p.x() - lastMouse_.x(), p.y() - lastMouse_.y());
        lastMouse_ = p;
        copX = moved.copX;
        copY = moved.copY;
        emit statusText(QString::asprintf("Panning enabled: COP = (%f, %f)", double(copX), double(copY)));
        update();
    } else if (handleWall_) {
        DragHandle(p, event->modifiers() & Qt::ShiftModifier);
        update();
    } else if (measuring_) {
        measureTo_ = MouseWorld(p, SnapToNearest);
        emit statusText(MeasureText());
        update();
    } else if (dragging_) {
        WorldXZ w = WindowToWorld(p);
        const double g = GridSize();
        const bool snap = settings_.snapToGrid;
        // Found from the mouse and the offset kept at the press, not from the previous move, so
        // that errors do not add up over a long drag.
        double x = DragAxis(dragOffsetX_, w.x, g, snap);
        double z = DragAxis(dragOffsetZ_, w.z, g, snap);
        if (settings_.snapToWalls) {
            // The object as the mouse alone puts it: its corners (a wall's) or its point.
            const WorldXZ free{w.x + dragOffsetX_, w.z + dragOffsetZ_};
            std::vector<WorldXZ> points{free};
            if (auto* wall = dynamic_cast<Wall*>(dragNode_)) {
                const WallCorners corners = CornersOf(free.x, free.z, wall->Width, wall->Depth, wall->OrientationAngle);
                points.assign(corners.begin(), corners.end());
            }
            // A wall in reach replaces the grid's result on both axes. With the free position at
            // (4.8, 7.3) and a move of (0.2, 0) the object goes to (5, 7.3), whatever the grid
            // says.
            if (std::optional<WorldXZ> move = SnapOntoWalls(points, snapWalls_, SnapReach())) {
                x = free.x + move->x;
                z = free.z + move->z;
            }
        }
        // Every selected object moves as the one under the mouse does.
        float dx = float(x) - dragNode_->x, dz = float(z) - dragNode_->z;
        // Without a real change nothing reaches the document and dragMoved_ stays false, so that
        // small mouse movements within one grid step still count as a click.
        if (dx != 0 || dz != 0) {
            if (!dragMoved_)
                emit statusText("Dragging...");
            dragMoved_ = true;
            document().MoveSelection(dx, dz);
        }
        update();
    } else if (bandPending_) {
        bandEnd_ = p;
        // The distance is the sum of both axes: (3, 1) opens the rectangle, (2, 1) does not. Once
        // open it stays so, even if the mouse comes back to its start.
        if (!banding_ && (p - bandStart_).manhattanLength() >= bandThreshold)
            banding_ = true;
        update();
    } else if (newWall_ && alongLine_) {
        const WorldXZ w = LineEnd(p);
        document().SetWallLine(newWall_, wallStartX_, wallStartZ_, w.x, w.z, settings_.lineWallDepth);
        update();
    } else if (newWall_) {
        WorldXZ w = DrawnCorner(p);
        const double g = GridSize();
        // Each axis is worked out by itself from the fixed corner and the corner under the mouse,
        // which gives a centre and a length for the wall.
        WallBand across = WallBandAxis(wallStartX_, w.x, g);
        WallBand down = WallBandAxis(wallStartZ_, w.z, g);
        document().SetWallGeometry(newWall_, float(across.center), float(down.center), float(across.length),
                                   float(down.length));
        update();
    }
}

void CEditGLView::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() == Qt::LeftButton) {
        // Called whatever the mode is now, since the gesture's own fields and not the mode tell
        // what has to be ended.
        EndLeftGesture();
    } else if (event->button() == Qt::MiddleButton && panning_) {
        // Must be false before ApplySettings runs, which leaves the cursor alone during a pan.
        panning_ = false;
        emit statusText(ModeHint());
        ApplySettings();
    }
}

QString CEditGLView::MeasureText() const
{
    // From (0, 0) to (3, 4) the distance reads 5.00. Both ends are already snapped, so the text
    // gives the same points as the line drawn.
    const double dx = measureTo_.x - measureFrom_.x, dz = measureTo_.z - measureFrom_.z;
    return QString("Distance %1, angle %2 degrees (from (%3, %4) to (%5, %6))")
        .arg(std::hypot(dx, dz), 0, 'f', 2)
        .arg(HeadingOf(measureFrom_.x, measureFrom_.z, measureTo_.x, measureTo_.z), 0, 'f', 1)
        .arg(measureFrom_.x, 0, 'f', 2)
        .arg(measureFrom_.z, 0, 'f', 2)
        .arg(measureTo_.x, 0, 'f', 2)
        .arg(measureTo_.z, 0, 'f', 2);
}

void CEditGLView::DrawMeasure()
{
    // The ends are equal before the first move and after a cancel. Leaving the measure mode hides
    // the line as well.
    if (settings_.mode != MODE_MEASURE || (measureFrom_.x == measureTo_.x && measureFrom_.z == measureTo_.z))
        return;
    // The ends are kept in world coordinates and converted at each paint, so the line stays on its
    // place in the level while the view pans or zooms.
    const WorldXZ a = WorldToWindow(Camera(), measureFrom_.x, measureFrom_.z);
    const WorldXZ b = WorldToWindow(Camera(), measureTo_.x, measureTo_.z);
    InPixels([&] {
        glColor3f(0.0f, 0.55f, 0.2f);
        glLineWidth(2);
        glBegin(GL_LINES);
        glVertex2d(a.x + 0.5, a.z + 0.5);
        glVertex2d(b.x + 0.5, b.z + 0.5);
        glEnd();
    });
}

// Traces the path only when asked for after a change and keeps the result for painting and for the
// text. The reference is to the view's own field and its contents last until the next change.
const std::optional<SnakePath>& CEditGLView::CurrentSnakePath()
{
    if (snakePathStale_) {
        // Cleared before the attempt, so that an empty result is remembered too and not tried
        // again at each paint.
        snakePathStale_ = false;
        snakePath_.reset();
        const LevelLoader* loader = document().loader();
        const SnakeStartMarker* start = document().startMarker();
        if (loader && loader->gameSettings && loader->levelGroup && start)
            snakePath_ = TraceSnakePath(start->x, start->z, start->angle, *loader->gameSettings, *loader->levelGroup,
                                        loader->levelFloor);
    }
    return snakePath_;
}

QString CEditGLView::SnakePathText()
{
    const std::optional<SnakePath>& path = CurrentSnakePath();
    if (!path)
        return "The snake's start is not a number";
    // With no wall the seconds are the length of the run looked at, not the time of a collision.
    if (!path->wall)
        return QString("Snake runs clear for %1 s").arg(double(path->seconds), 0, 'f', 1);
    return QString("Snake runs into the wall at (%1, %2) after %3 s")
        .arg(double(path->wall->x))
        .arg(double(path->wall->z))
        .arg(double(path->seconds), 0, 'f', 1);
}

void CEditGLView::DrawSnakePath()
{
    if (!settings_.showSnakePath || !CurrentSnakePath())
        return;
    // CurrentSnakePath has just refreshed the field and found it filled, so it may be read
    // directly.
    const SnakePath& path = *snakePath_;
    const PlanCamera camera = Camera();
    // Converts world points to window pixels, so that line width and stipple do not change with
    // the zoom.
    auto strip = [&](const SnakePath::Line& line, GLenum mode = GL_LINE_STRIP) {
        glBegin(mode);
        for (const WorldXZ& p : line) {
            const WorldXZ w = WorldToWindow(camera, p.x, p.z);
            glVertex2d(w.x + 0.5, w.z + 0.5);
        }
        glEnd();
    };
    const double ratio = devicePixelRatioF();
    InPixels([&] {
        glColor3f(0.6f, 0.2f, 0.7f);
        // Widths are multiplied by the pixel ratio to look equally thick on screens of different
        // density.
        glLineWidth(float(ratio));
        glLineStipple(1, 0x3333);
        glEnable(GL_LINE_STIPPLE);
        strip(path.leftCircle);
        strip(path.rightCircle);
        glDisable(GL_LINE_STIPPLE);
        glLineWidth(float(2 * ratio));
        strip(path.leftTurn);
        strip(path.rightTurn);

        glColor3f(0.1f, 0.25f, 0.85f);
        for (const SnakePath::Line& piece : path.run)
            strip(piece);
        if (path.fullLength)
            strip(*path.fullLength);
        glColor3f(0.9f, 0.45f, 0.0f);
        strip(path.snake);

        // Where the run ends: a cross at a wall, a bar when it stays clear.
        if (!path.run.empty()) {
            const WorldXZ end = WorldToWindow(camera, path.end.x, path.end.z);
            // Five logical pixels to each side, the same at every zoom.
            const double r = 5 * ratio;
            glBegin(GL_LINES);
            if (path.wall) {
                glColor3f(0.85f, 0.0f, 0.0f);
                glVertex2d(end.x - r, end.z - r);
                glVertex2d(end.x + r, end.z + r);
                glVertex2d(end.x - r, end.z + r);
                glVertex2d(end.x + r, end.z - r);
            } else {
                glColor3f(0.1f, 0.25f, 0.85f);
                glVertex2d(end.x - r, end.z);
                glVertex2d(end.x + r, end.z);
                glVertex2d(end.x, end.z - r);
                glVertex2d(end.x, end.z + r);
            }
            glEnd();
        }
    });
}

// Completes whichever left-button gesture is active and does nothing when there is none. The
// fields are cleared before the document is called, because its signals come back into this view.
void CEditGLView::EndLeftGesture()
{
    // The line stays in view, with its reading, until the next measure.
    measuring_ = false;
    if (handleWall_) {
        handleWall_ = nullptr;
        // The whole handle drag is one step to undo.
        document().EndGesture();
        update();
    }
    if (dragging_) {
        dragging_ = false;
        // Kept aside for the selection below, as dragNode_ is already cleared by then.
        LevelObject* node = dragNode_;
        dragNode_ = nullptr;
        // The whole drag is one step to undo.
        document().EndGesture();
        // A click on one of several selected objects, with no movement, leaves that one alone
        // selected.
        if (!dragMoved_ && dragClickSelectsAlone_)
            document().Select(node);
        if (dragMoved_)
            emit statusText(ModeHint());
    }
    // A press that never grew into a rectangle is a click: without Ctrl it selects what was under
    // it, or nothing, and with Ctrl it leaves the selection as it was.
    if (bandPending_) {
        bandPending_ = false;
        CLevelMapDoc& doc = document();
        if (banding_) {
            banding_ = false;
            WorldXZ a = WindowToWorld(bandStart_), b = WindowToWorld(bandEnd_);
            std::vector<LevelObject*> found = doc.ObjectsWithin(float(a.x), float(a.z), float(b.x), float(b.z));
            // ObjectsWithin is given only the area, so locked and hidden objects have to be taken
            // out here.
            std::erase_if(found, [this](LevelObject* object) { return !Pickable(*object); });
            if (bandAdds_) {
                std::vector<LevelObject*> both = doc.selectedObjects();
                both.insert(both.end(), found.begin(), found.end());
                doc.SelectObjects(both);
            } else {
                doc.SelectObjects(found);
            }
            emit statusText(QString("%1 selected").arg(doc.selectedObjects().size()));
        } else if (!bandAdds_) {
            // A click: what Pick would have done (the floor, or nothing).
            doc.Select(bandClickNode_);
        }
        bandClickNode_ = nullptr;
        update();
    }
    if (newWall_) {
        Wall* wall = newWall_;
        newWall_ = nullptr;
    lastLineWall_ = nullptr;
        // Removes a wall the mouse never pulled open.
        document().EndWall(wall);
        // EndWall may have removed the wall, so it is remembered as the model for the next line's
        // thickness only if the tree still holds it.
        if (alongLine_ && document().loader() && document().loader()->root.FindParent(wall))
            lastLineWall_ = wall;
        update();
    }
}

// Abandons the active left-button gesture and takes its edits back, where EndLeftGesture would
// keep them. The result tells Escape whether there was anything to cancel; a pan is not counted
// and goes on.
bool CEditGLView::CancelGesture()
{
    if (measuring_) {
        measuring_ = false;
        // Equal ends make DrawMeasure drop the line.
        measureFrom_ = measureTo_;
        update();
        return true;
    }
    if (handleWall_) {
        handleWall_ = nullptr;
        document().CancelGesture();
        update();
        return true;
    }
    if (dragging_) {
        dragging_ = false;
        dragNode_ = nullptr;
        // A press that moved nothing made no edit, so there is none to take back; a selection made
        // by the press stays.
        if (dragMoved_) {
            document().CancelGesture();
            emit statusText(ModeHint());
        }
        update();
        return true;
    }
    if (newWall_) {
        Wall* wall = newWall_;
        newWall_ = nullptr;
        document().CancelWall(wall);
        update();
        return true;
    }
    if (bandPending_) {
        bandPending_ = banding_ = false;
        bandClickNode_ = nullptr;
        update();
        return true;
    }
    return false;
}

// Returns whether the key was an arrow, so that keyPressEvent hands the others to the base class.
bool CEditGLView::Nudge(int key, bool fine)
{
    // With Shift the step is 0.1 whatever the grid; otherwise it is one grid step, even when
    // snapping to the grid is off.
    const float step = fine ? fineNudge : float(GridSize());
    float dx = 0, dz = 0;
    // Screen up is world -z.
    switch (key) {
    case Qt::Key_Left: dx = -step; break;
    case Qt::Key_Right: dx = step; break;
    case Qt::Key_Up: dz = -step; break;
    case Qt::Key_Down: dz = step; break;
    default: return false;
    }
    // The key is swallowed, not passed on: moving the selection now would interfere with the
    // gesture in progress.
    if (dragging_ || newWall_ || bandPending_)
        return true;
    // Tells keyReleaseEvent that there is a run of nudges to close.
    nudging_ = true;
    document().NudgeSelection(dx, dz);
    return true;
}

void CEditGLView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Home) {
        FitLevel();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        // Escape works in stages: first it cancels a gesture, then it leaves the mode, and only
        // with neither to end does it go on to the parent widget, through ignore().
        if (CancelGesture())
            return;
        if (settings_.mode != MODE_SELECT) {
            EndMode();
            emit statusText(ModeHint());
            return;
        }
        event->ignore();
        return;
    }
    if (!Nudge(event->key(), event->modifiers() & Qt::ShiftModifier))
        CGLView::keyPressEvent(event);
}

void CEditGLView::focusOutEvent(QFocusEvent* event)
{
    // A window or menu that took the keyboard took the mouse too.
    CancelGesture();
    CGLView::focusOutEvent(event);
}

void CEditGLView::keyReleaseEvent(QKeyEvent* event)
{
    const int key = event->key();
    const bool arrow = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
    // A held key repeats as releases and presses: only a real release ends the run.
    if (arrow && !event->isAutoRepeat() && nudging_) {
        nudging_ = false;
        // Closes the run, so that the next arrow press begins a new step to undo.
        document().EndGesture();
        return;
    }
    CGLView::keyReleaseEvent(event);
}

// --- The document ---------------------------------------------------------------------------

void CEditGLView::DocumentChanged(DocChange change)
{
    // Only noted here, since the pane may have no size yet; paintGL does the fitting.
    if (change == DocChange::Level)
        fitPending_ = true;
    // Objects are picked in this view at the fixed PLAN_VIEW_TIME, and a tick of the animation
    // alters neither the plan nor the path, so it costs no repaint and no new trace.
    if (change != DocChange::Animation) {
        snakePathStale_ = true;
        update();
    }
}

// Runs while the node still exists, so that Contains can search below it. A gesture whose object
// goes is dropped without calling the document, as there is nothing left to edit.
void CEditGLView::NodeAboutToBeDestroyed(CSGNode* node)
{
    // The path points to the wall it ends at, which may be this one. It is dropped without a check
    // and traced again when next needed.
    snakePath_.reset();
    snakePathStale_ = true;
    if (newWall_ && Contains(node, newWall_))
        newWall_ = nullptr;
    if (lastLineWall_ && Contains(node, lastLineWall_))
        lastLineWall_ = nullptr;
    if (dragging_ && Contains(node, dragNode_)) {
        dragging_ = false;
        dragNode_ = nullptr;
    }
    // Only the click's target is forgotten; the rectangle itself goes on.
    if (bandClickNode_ && Contains(node, bandClickNode_))
        bandClickNode_ = nullptr;
    if (handleWall_ && Contains(node, handleWall_))
        handleWall_ = nullptr;
}

void CEditGLView::LevelAboutToBeReplaced()
{
    // The tree goes as a whole, so these fields are cleared without asking what they point to, and
    // no edit is ended or taken back in a level about to disappear.
    snakePath_.reset();
    snakePathStale_ = true;
    // A pan holds no pointer into the level: it may go on.
    newWall_ = nullptr;
    dragging_ = false;
    dragNode_ = nullptr;
    bandPending_ = banding_ = false;
    bandClickNode_ = nullptr;
    handleWall_ = nullptr;
}

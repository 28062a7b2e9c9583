#include "CEditGLView.h"

#include "CLevelMapDoc.h"
#include "CSGGroup.h"
#include "LevelGroupNode.h"
#include "LevelObject.h"
#include "Wall.h"

#include <QMouseEvent>
#include <QPixmap>

#include <GL/gl.h>

#include <algorithm>

namespace {

// Relative to the working directory, like the level and data paths.
const char* const itemCursorFile = "res/Item_insert.cur";

// Whether node is target or holds it somewhere below.
bool Contains(CSGNode* node, const CSGNode* target)
{
    if (node == target)
        return true;
    auto* group = dynamic_cast<CSGGroup*>(node);
    return group && group->FindParent(target).has_value();
}

} // namespace

CEditGLView::CEditGLView(CLevelMapDoc& doc, EditSettings& settings, QWidget* parent)
    : CGLView(doc, 0.05f, parent), settings_(settings)
{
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
    ApplySettings();
}

CEditGLView::~CEditGLView() = default;

PlanCamera CEditGLView::Camera() const
{
    return PlanCamera{zoom, aspect, copX, copY, PixelWidth(), PixelHeight()};
}

WorldXZ CEditGLView::WindowToWorld(QPoint widgetPoint) const
{
    qreal ratio = devicePixelRatioF();
    return ::WindowToWorld(Camera(), widgetPoint.x() * ratio, widgetPoint.y() * ratio);
}

int CEditGLView::GridSize() const
{
    return std::max(1, settings_.gridSize);
}

WorldXZ CEditGLView::MouseWorld(QPoint widgetPoint, double (*snap)(double, int)) const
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
    if (cursorMode_ != settings_.mode)
        ApplySettings();
    glClearColor(1, 1, 1, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    LevelLoader* loader = document().loader();
    if (!HasArea() || !loader || !loader->levelGroup)
        return;
    SetupGLState();
    SetupCamera();
    DrawGrid();
    planDrawing_.Draw(*loader->levelGroup);
}

void CEditGLView::DrawGrid()
{
    const double a = aspect, z = zoom;
    const int g = GridSize();
    GridLineRange columns = GridLines(copX - a / z, copX + a / z, g);
    GridLineRange rows = GridLines(copY - 1 / z, copY + 1 / z, g);
    const double left = copX - a / z, right = copX + a / z;
    const double bottom = copY - 1 / z, top = copY + 1 / z;

    glPushAttrib(GL_CURRENT_BIT | GL_ENABLE_BIT);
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

// --- Settings and cursors -----------------------------------------------------------------

void CEditGLView::ApplySettings()
{
    cursorMode_ = settings_.mode;
    if (panning_)
        return; // the pan's cursor stays until the pan ends
    switch (settings_.mode) {
    case MODE_CREATE_WALL:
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
    if (panning_ || dragging_ || newWall_ || !HasArea() || !document().loader())
        return;
    QPoint p = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        switch (settings_.mode) {
        case MODE_CREATE_WALL:
            BeginWallAt(p);
            break;
        case MODE_INSERT_ITEM:
            InsertItemAt(p);
            break;
        default:
            BeginSelectOrDrag(p);
            break;
        }
    } else if (event->button() == Qt::MiddleButton) {
        panning_ = true;
        lastMouse_ = p;
        emit statusText("Panning enabled");
        setCursor(Qt::SizeAllCursor);
    }
}

void CEditGLView::BeginSelectOrDrag(QPoint p)
{
    dragging_ = Pick(p.x(), p.y(), PLAN_VIEW_TIME);
    if (dragging_) {
        dragNode_ = document().selection();
        WorldXZ w = WindowToWorld(p);
        dragStartX_ = w.x;
        dragStartZ_ = w.z;
        dragOffsetX_ = dragNode_->x - w.x;
        dragOffsetZ_ = dragNode_->z - w.z;
        emit statusText("Dragging...");
    }
    update();
}

void CEditGLView::BeginWallAt(QPoint p)
{
    WorldXZ w = MouseWorld(p, SnapToLine);
    newWall_ = document().BeginWall(float(w.x), float(w.z));
    wallStartX_ = w.x;
    wallStartZ_ = w.z;
    emit statusText(QString::asprintf("Creazione WALL: start creation point = (%f, %f)", w.x, w.z));
    update();
}

void CEditGLView::InsertItemAt(QPoint p)
{
    WorldXZ w = MouseWorld(p, SnapToCell);
    document().InsertItem(float(w.x), float(w.z));
    emit statusText(QString::asprintf("Item inserted on position = (%f, %f)", w.x, w.z));
    // One item per use of the command.
    settings_.mode = MODE_SELECT;
    ApplySettings();
    emit settingsChanged();
    update();
}

void CEditGLView::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    if (!HasArea())
        return;
    QPoint p = event->position().toPoint();
    if (panning_) {
        PlanCamera moved = Pan(Camera(), p.x() - lastMouse_.x(), p.y() - lastMouse_.y());
        lastMouse_ = p;
        copX = moved.copX;
        copY = moved.copY;
        emit statusText(QString::asprintf("Panning enabled: COP = (%f, %f)", double(copX), double(copY)));
        update();
    } else if (dragging_) {
        WorldXZ w = WindowToWorld(p);
        int g = GridSize();
        bool snap = settings_.snapToGrid;
        double x = DragAxis(dragStartX_, dragOffsetX_, w.x, g, snap);
        double z = DragAxis(dragStartZ_, dragOffsetZ_, w.z, g, snap);
        document().MoveObject(dragNode_, float(x), float(z));
        update();
    } else if (newWall_) {
        WorldXZ w = MouseWorld(p, SnapToLine);
        int g = GridSize();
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
        EndLeftGesture();
    } else if (event->button() == Qt::MiddleButton && panning_) {
        panning_ = false;
        emit statusText("Ready");
        ApplySettings();
    }
}

void CEditGLView::EndLeftGesture()
{
    if (dragging_) {
        dragging_ = false;
        dragNode_ = nullptr;
        // The whole drag is one step to undo.
        document().EndGesture();
        emit statusText("Ready");
    }
    if (newWall_) {
        Wall* wall = newWall_;
        newWall_ = nullptr;
        // Removes a wall the mouse never pulled open.
        document().EndWall(wall);
        update();
    }
}


// --- The document ---------------------------------------------------------------------------

void CEditGLView::DocumentChanged(DocChange change)
{
    if (change != DocChange::Animation)
        update();
}

void CEditGLView::NodeAboutToBeDestroyed(CSGNode* node)
{
    if (newWall_ && Contains(node, newWall_))
        newWall_ = nullptr;
    if (dragging_ && Contains(node, dragNode_)) {
        dragging_ = false;
        dragNode_ = nullptr;
    }
}

void CEditGLView::LevelAboutToBeReplaced()
{
    // A pan holds no pointer into the level: it may go on.
    newWall_ = nullptr;
    dragging_ = false;
    dragNode_ = nullptr;
}

/*
 * Keeps the drawing area's size in device pixels, prepares each frame, zooms with the wheel and
 * turns a point of the widget into a level object. Painting and picking both refuse an empty area
 * and load the camera through the virtual SetupCamera, so a subclass's own projection serves for
 * both. NodeAt only looks an object up; Pick builds on it and changes the document's selection.
 */
#include "CGLView.h"

#include "BaseGLState.h"
#include "CLevelMapDoc.h"
#include "UserDialogs.h"
#include "LevelObject.h"

#include <QOpenGLContext>
#include <QResizeEvent>
#include <QWheelEvent>

#include <GL/gl.h>
#include <GL/glu.h>

CGLView::CGLView(CLevelMapDoc& doc, float initialZoom, QWidget* parent)
    : QOpenGLWidget(parent), zoom(initialZoom), doc_(doc), signals_(doc)
{
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(0, 0);
}

bool CGLView::MakeCurrent()
{
    makeCurrent();
    // makeCurrent returns nothing, so success shows only in which context is current afterwards.
    QOpenGLContext* own = context();
    if (own && own->isValid() && QOpenGLContext::currentContext() == own)
        return true;
    // The views repaint continuously: one message, not one per frame.
    if (!makeCurrentReported_) {
        makeCurrentReported_ = true;
        UserDialogs::current().warning(this, "GlMakeCurrent Error");
    }
    return false;
}

void CGLView::SetupGLState()
{
    SetupBaseGLState();
}

void CGLView::SetupCamera()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45, aspect, 1, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0, 2, 5, 0, 0, 0, 0, 1, 0);
}

void CGLView::resizeEvent(QResizeEvent* event)
{
    qreal ratio = devicePixelRatioF();
    // The product is cut to whole pixels: 801 logical pixels at a ratio of 1.5 give 1201.
    pixelWidth_ = int(event->size().width() * ratio);
    pixelHeight_ = int(event->size().height() * ratio);
    QOpenGLWidget::resizeEvent(event);
}

void CGLView::resizeGL(int w, int h)
{
    // Qt hands logical pixels; GL works in device pixels.
    qreal ratio = devicePixelRatioF();
    pixelWidth_ = int(w * ratio);
    pixelHeight_ = int(h * ratio);
    // Without this test a height of 0 would make the ratio infinite or not a number, and the
    // projection with it.
    if (HasArea())
        aspect = float(pixelWidth_) / float(pixelHeight_);
    glViewport(0, 0, pixelWidth_, pixelHeight_);
}

void CGLView::paintGL()
{
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!HasArea())
        return;
    SetupGLState();
    SetupCamera();
}

void CGLView::wheelEvent(QWheelEvent* event)
{
    // The sign of steps gives the direction and at most one of the loops runs, each round zooming
    // from the result of the one before.
    int steps = wheel_.Add(event->angleDelta().y());
    for (; steps > 0; --steps)
        zoom = WheelZoomStep(zoom, +1);
    for (; steps < 0; ++steps)
        zoom = WheelZoomStep(zoom, -1);
    update();
    event->accept();
}

LevelObject* CGLView::NodeAt(int x, int y, float time, std::vector<int>* path)
{
    LevelLoader* loader = doc_.loader();
    if (!loader || !HasArea() || !MakeCurrent())
        return nullptr;
    // The pick draws with this view's own camera, whatever the other view or
    // an earlier paint left current.
    glViewport(0, 0, pixelWidth_, pixelHeight_);
    SetupCamera();
    qreal ratio = devicePixelRatioF();
    std::vector<int> names = loader->Pick(int(x * ratio), int(y * ratio), time);
    // The cast gives null when the picked node is no LevelObject; path still receives the names
    // then. After the early return above, path stays as the caller passed it.
    auto* node = dynamic_cast<LevelObject*>(loader->NodeAtPath(names));
    doneCurrent();
    if (path)
        *path = std::move(names);
    return node;
}

void CGLView::ShowPickedPath(const std::vector<int>& path)
{
    // The names 2 and 5 read "2 -> 5 -> ", with an arrow after the last one too.
    QString text = "Path of picked object = ";
    for (int name : path)
        text += QString::asprintf("%i -> ", name);
    emit statusText(text);
}

bool CGLView::Pick(int x, int y, float time)
{
    std::vector<int> path;
    LevelObject* node = NodeAt(x, y, time, &path);
    if (!node) {
        doc_.Select(nullptr);
        return false;
    }
    // This must be compared before Select, after which any hit would be the selection.
    if (node == doc_.selection())
        return true;
    doc_.Select(node);
    ShowPickedPath(path);
    return false;
}

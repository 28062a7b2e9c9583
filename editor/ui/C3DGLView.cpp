#include "C3DGLView.h"

#include "CLevelMapDoc.h"
#include "PreviewRender.h"

#include <QMouseEvent>
#include <QOpenGLContext>

C3DGLView::C3DGLView(CLevelMapDoc& doc, QWidget* parent)
    : CGLView(doc, 1.0f, parent), textures_(doc), drawing_(doc), contextMenu_(this)
{
    const QString hint = "Shift+drag turns the view, the wheel zooms, a right click toggles the animation";
    setToolTip(hint);
    setStatusTip(hint);
    toggleAnimation_ = contextMenu_.addAction("&Toggle Animation");
    connect(toggleAnimation_, &QAction::triggered, this, [this] { document().ToggleAnimation(); });
    // Every change shows here, the selection's red and the frame of the
    // moment the animation stopped included; the animation itself is driven
    // by the main window's clock.
    connect(&documentSignals(), &DocumentSignals::changed, this, [this] { update(); });
    // Nodes that own GL objects (a sky box) are destroyed with this context current.
    document().SetGLScope([this](const std::function<void()>& fn) {
        if (context())
            MakeCurrent();
        fn();
    });
}

C3DGLView::~C3DGLView()
{
    document().SetGLScope(nullptr);
    // The base class destroys the context after this object is gone: no call back here then.
    if (context())
        disconnect(context(), nullptr, this, nullptr);
    ReleaseGLObjects();
}

void C3DGLView::ResetView()
{
    trackball_.Reset();
    rotation_ = Trackball::Matrix(Quaternion{});
    zoom = 1.0f;
    update();
}

void C3DGLView::ReleaseGLObjects()
{
    if (!context() || !MakeCurrent())
        return;
    drawing_.Release();
    textures_.Release();
    doneCurrent();
}

void C3DGLView::initializeGL()
{
    textures_.Initialise();
    trackball_.SetSize(width(), height());
    trackball_.Reset();
    rotation_ = Trackball::Matrix(Quaternion{});
    // A context can go before the widget does (moved to another window); the
    // document's objects go with it and are made again in the new one.
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &C3DGLView::ReleaseGLObjects,
            Qt::UniqueConnection);
}

void C3DGLView::resizeGL(int w, int h)
{
    CGLView::resizeGL(w, h);
    trackball_.SetSize(w, h);
}

void C3DGLView::SetupGLState()
{
    SetupPreviewGLState();
}

void C3DGLView::SetupCamera()
{
    LoadPreviewCamera(document(), aspect, zoom, rotation_);
}

void C3DGLView::paintGL()
{
    if (!HasArea()) {
        // Textures still follow the document, so that a collapsed pane keeps none stale.
        textures_.Update();
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    RenderPreview(document(), textures_, drawing_, aspect, zoom, rotation_);
}

void C3DGLView::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::RightButton) {
        contextMenu_.popup(mapToGlobal(pos));
        event->accept();
        return;
    }
    if (event->button() != Qt::LeftButton) {
        CGLView::mousePressEvent(event);
        return;
    }
    if (!rotating_ && (event->modifiers() & Qt::ShiftModifier)) {
        trackball_.Begin(pos.x(), pos.y());
        rotating_ = true;
    } else if (!rotating_) {
        // Picked where the animation has the objects now; the preview does not drag.
        Pick(pos.x(), pos.y(), document().AnimationTime());
        update();
    }
    event->accept();
}

void C3DGLView::mouseMoveEvent(QMouseEvent* event)
{
    if (!rotating_) {
        CGLView::mouseMoveEvent(event);
        return;
    }
    const QPoint pos = event->position().toPoint();
    rotation_ = trackball_.Drag(pos.x(), pos.y());
    update();
    event->accept();
}

void C3DGLView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rotating_) {
        rotating_ = false;
        event->accept();
        return;
    }
    CGLView::mouseReleaseEvent(event);
}

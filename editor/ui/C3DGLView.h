#pragma once

#include "CGLView.h"
#include "PreviewDrawing.h"
#include "PreviewTextures.h"
#include "Trackball.h"

#include <QMenu>

class QAction;

// The top-right pane: the level in perspective, textured and lit as the game
// draws it, with its sky box and animations at the document's animation time.
// Shift and the left button turn it with the trackball, the wheel zooms, a
// plain left click selects, the right button offers "&Toggle Animation".
// Its context owns the document's GL objects: it carries out the texture
// queues before drawing, provides the document's GL scope, and deletes them
// all when it goes, leaving the document's table whole.
class C3DGLView : public CGLView {
    Q_OBJECT
public:
    explicit C3DGLView(CLevelMapDoc& doc, QWidget* parent = nullptr);
    ~C3DGLView() override;

    // The trackball's accumulated rotation, row by row (identity at first).
    const Matrix4Rows& rotation() const { return rotation_; }
    bool rotating() const { return rotating_; }
    // Back to the view it opened with: no turn, the first zoom (View > Reset 3D View).
    void ResetView();
    // The right-click menu and its one command.
    QMenu* contextMenu() { return &contextMenu_; }
    QAction* toggleAnimationAction() const { return toggleAnimation_; }

protected:
    void SetupGLState() override;
    void SetupCamera() override;

    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Deletes the document's GL objects and the preview's buffers with the
    // context current (see PreviewTextures::Release).
    void ReleaseGLObjects();

    PreviewTextures textures_;
    PreviewDrawing drawing_;
    Trackball trackball_;
    Matrix4Rows rotation_ = Trackball::Matrix(Quaternion{});
    bool rotating_ = false;
    QMenu contextMenu_;
    QAction* toggleAnimation_ = nullptr;
};

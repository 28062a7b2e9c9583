#pragma once

#include "DocumentSignals.h"
#include "GLViewMath.h"

#include <QOpenGLWidget>

#include <vector>

class CLevelMapDoc;
class LevelObject;

// Base of the editor's two GL panes: a QOpenGLWidget whose aspect ratio and
// viewport follow its size, that zooms with the wheel and picks level objects
// under the mouse. Every GL operation outside paintGL starts with MakeCurrent,
// since the two views take turns being current on the one thread.
class CGLView : public QOpenGLWidget {
    Q_OBJECT
public:
    // initialZoom: 1.0 in the preview, 0.05 in the plan view.
    CGLView(CLevelMapDoc& doc, float initialZoom, QWidget* parent = nullptr);

    CLevelMapDoc& document() const { return doc_; }
    // The document's notifications, as signals the view and its subclasses connect to.
    DocumentSignals& documentSignals() { return signals_; }

    // Scale factor of the scene, changed by the wheel.
    float zoom;
    // Width over height of the drawing area; kept while a side is below one pixel.
    float aspect = 1;

    // Whether the drawing area is at least one pixel each way; a collapsed
    // pane draws, picks, pans and drags nothing.
    bool HasArea() const { return pixelWidth_ >= 1 && pixelHeight_ >= 1; }
    // The drawing area in device pixels.
    int PixelWidth() const { return pixelWidth_; }
    int PixelHeight() const { return pixelHeight_; }

    // Makes the view's context current. On failure shows "GlMakeCurrent
    // Error" (once for the view's life) and returns false.
    bool MakeCurrent();

    // Selects the level object under (x, y) (widget coordinates, y down) as
    // drawn at time, with the view's own camera; shows its path in the status
    // bar. Returns true when the object was already the selection (nothing
    // changes then); a miss clears the selection and returns false.
    bool Pick(int x, int y, float time);
    // The level object under (x, y) as Pick finds it, selecting nothing; null
    // for none. path, when given, receives the picked names.
    LevelObject* NodeAt(int x, int y, float time, std::vector<int>* path = nullptr);
    // Shows the picked path in the status bar, as Pick does.
    void ShowPickedPath(const std::vector<int>& path);

signals:
    // A text for the first pane of the status bar.
    void statusText(const QString& text);

protected:
    // The fixed GL state the view draws with, set at the start of every draw:
    // colour material, lighting with light 0, normalisation, depth test and
    // back-face culling.
    virtual void SetupGLState();
    // Loads the projection and modelview matrices of the view's camera (the
    // viewport is already set): a 45 degree perspective seen from (0, 2, 5).
    virtual void SetupCamera();

    // Qt calls no resizeGL for an empty widget: the area is known here first.
    void resizeEvent(QResizeEvent* event) override;
    void resizeGL(int w, int h) override;
    // The base draw: black, the camera, nothing else.
    void paintGL() override;
    void wheelEvent(QWheelEvent* event) override;

private:
    CLevelMapDoc& doc_;
    DocumentSignals signals_;
    int pixelWidth_ = 0;
    int pixelHeight_ = 0;
    bool makeCurrentReported_ = false;
    WheelStepper wheel_;
};

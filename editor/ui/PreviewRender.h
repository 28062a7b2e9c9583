#pragma once

#include "Trackball.h"

class CLevelMapDoc;
class PreviewDrawing;
class PreviewTextures;

// The preview's drawing, apart from its widget so that it also runs on a
// window-less context. Each needs the preview's context current.

// The base state of the GL views with textures modulated by the lit colour.
void SetupPreviewGLState();

// The preview's camera: a 45 degree perspective (near 0.5, far 300) from
// (0, d, d) towards the origin, d the floor's larger side (at least 1), then
// the zoom and the trackball rotation (row by row) about the level's origin.
// The viewport must already be set.
void LoadPreviewCamera(const CLevelMapDoc& doc, float aspect, float zoom, const Matrix4Rows& rotation);

// One frame, without the buffer swap: the textures brought up to date, a
// black clear, the state, the camera and the whole root at the document's
// animation time, the level group through drawing (whose buffers are kept
// from frame to frame and follow the textures). Without a level it only clears.
void RenderPreview(CLevelMapDoc& doc, PreviewTextures& textures, PreviewDrawing& drawing, float aspect, float zoom,
                   const Matrix4Rows& rotation);

#pragma once

// Makes the editor's GL format the default of every QOpenGLWidget: a
// compatibility profile (immediate mode, display lists, selection picking),
// RGBA 8, depth 24, double buffered. Must run before the QApplication exists.
void SetEditorSurfaceFormat();

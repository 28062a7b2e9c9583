/*
 * Makes one preview frame out of separate steps on the current GL context. The textures are
 * brought up to date first, then comes the clear, and only with a level loaded the base state, the
 * camera and the walk over the root's children.
 */
#include "PreviewRender.h"

#include "BaseGLState.h"
#include "CLevelMapDoc.h"
#include "LevelFloor.h"
#include "LevelGroupNode.h"
#include "PreviewCamera.h"
#include "PreviewDrawing.h"
#include "PreviewTextures.h"

#include <GL/gl.h>
#include <GL/glu.h>

void SetupPreviewGLState()
{
    SetupBaseGLState();
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

void LoadPreviewCamera(const CLevelMapDoc& doc, float aspect, float zoom, const Matrix4Rows& rotation)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45, aspect, 0.5, 300);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const LevelFloor* floor = doc.loader() ? doc.loader()->levelFloor : nullptr;
    double d = floor ? PreviewEyeDistance(floor->Width, floor->Heigth) : 1.0;
    gluLookAt(0, d, d, 0, 0, 0, 0, 1, 0);
    // GL applies the matrix given last to a vertex first: a point is rotated, then scaled, then
    // seen from the eye.
    glScalef(zoom, zoom, zoom);
    // GL takes matrices column by column.
    float columns[16];
    // Row 0, column 1 of the rotation, rotation[1], goes to columns[4].
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            columns[c * 4 + r] = rotation[r * 4 + c];
    glMultMatrixf(columns);
}

void RenderPreview(CLevelMapDoc& doc, PreviewTextures& textures, PreviewDrawing& drawing, float aspect, float zoom,
                   const Matrix4Rows& rotation)
{
    textures.Update();
    // Comes after Update, which may raise the generation: read earlier, new textures would reach
    // the batches a frame late.
    drawing.FollowTextures(textures.Generation());
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    LevelLoader* loader = doc.loader();
    if (!loader)
        return;
    SetupPreviewGLState();
    LoadPreviewCamera(doc, aspect, zoom, rotation);
    // The level group draws in batches when it stands at the top, as every
    // level file has it.
    CSGGroup* levelGroup = loader->levelGroup;
    loader->root.RenderChildren(doc.AnimationTime(), [&](std::size_t, CSGNode& child) {
        if (&child != levelGroup)
            return true;
        drawing.Draw(*levelGroup, doc.AnimationTime());
        return false;
    });
}

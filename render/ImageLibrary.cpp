#include "ImageLibrary.h"

#define ILUT_USE_OPENGL
#include <IL/il.h>
#include <IL/ilu.h>
#include <IL/ilut.h>

#include <GL/gl.h>

void initImageDecoding()
{
    static bool started = false;
    if (started)
        return;
    ilInit();
    iluInit();
    started = true;
}

bool initImageLibrary()
{
    static bool started = false;
    if (started)
        return true;
    // Started without a context, ILUT believes textures may be no larger than
    // 256 pixels and silently shrinks every bigger image.
    if (!glGetString(GL_VERSION))
        return false;
    initImageDecoding();
    // ILUT's start-up turns 2D texturing on and changes the unpack alignment in
    // whatever context is current; it handles alignment on its own uploads.
    glPushAttrib(GL_ENABLE_BIT);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    ilutRenderer(ILUT_OPENGL);
    glPopClientAttrib();
    glPopAttrib();
    started = true;
    return true;
}

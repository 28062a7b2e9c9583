/*
 * Copies a viewport's pixels into an offscreen framebuffer and blits them back on request. keep
 * describes the buffers it needs as a Layout, has makeBuffers build them only when that differs
 * from layout_, then blits and records the viewport and buffer bits that restore reuses. kept_
 * guards the whole exchange: restore does nothing until a keep has succeeded. The GL objects
 * outlive a single picture, so repeated keeps of one size allocate nothing.
 */
#define GL_GLEXT_PROTOTYPES
#include "KeptPicture.h"

#include <GL/glext.h>

#include <cstdlib>

namespace {

// The storage that blits the depth (and stencil) of a framebuffer with these
// bits, which GL asks to match exactly; 0 for none.
GLenum depthFormatFor(GLint depthBits, GLint stencilBits)
{
    // Tested before the switch, which looks at depth alone: 24 depth bits with 8 stencil bits
    // would otherwise get GL_DEPTH_COMPONENT24 and lose the stencil.
    if (depthBits == 24 && stencilBits == 8)
        return GL_DEPTH24_STENCIL8;
    switch (depthBits) {
    case 16: return GL_DEPTH_COMPONENT16;
    case 24: return GL_DEPTH_COMPONENT24;
    case 32: return GL_DEPTH_COMPONENT32;
    default: return 0;
    }
}

} // namespace

KeptPicture::~KeptPicture()
{
    release();
}

void KeptPicture::release()
{
    if (colourTexture_ != 0 && glIsTexture(colourTexture_))
        glDeleteTextures(1, &colourTexture_);
    if (depthBuffer_ != 0 && glIsRenderbuffer(depthBuffer_))
        glDeleteRenderbuffers(1, &depthBuffer_);
    if (framebuffer_ != 0 && glIsFramebuffer(framebuffer_))
        glDeleteFramebuffers(1, &framebuffer_);
    // Zero names make makeBuffers generate new objects, and the empty layout keeps the next keep
    // from matching buffers that are gone.
    colourTexture_ = depthBuffer_ = framebuffer_ = 0;
    layout_ = {};
    kept_ = false;
}

bool KeptPicture::possible()
{
    // Evaluated on the first call and remembered, so that call needs a current context. atoi stops
    // at the first dot: "2.1" gives 2 and is refused, "4.6" gives 4 and passes.
    static const bool blits = [] {
        const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        return version && std::atoi(version) >= 3;
    }();
    GLint renderMode = 0, sampleBuffers = 0, polygonModes[2] = {0, 0};
    GLboolean colourMask[4] = {GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE};
    glGetIntegerv(GL_RENDER_MODE, &renderMode);
    glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
    glGetIntegerv(GL_POLYGON_MODE, polygonModes);
    glGetBooleanv(GL_COLOR_WRITEMASK, colourMask);
    return blits && renderMode == GL_RENDER && sampleBuffers == 0 && polygonModes[0] == GL_FILL &&
           polygonModes[1] == GL_FILL && !glIsEnabled(GL_BLEND) && !glIsEnabled(GL_FOG) &&
           !glIsEnabled(GL_SCISSOR_TEST) && colourMask[0] && colourMask[1] && colourMask[2] && colourMask[3];
}

// Builds or resizes the buffers under their existing names and returns whether the framebuffer is
// complete. It leaves its own framebuffer bound for both reading and drawing; keep puts the
// caller's bindings back.
bool KeptPicture::makeBuffers(const Layout& layout)
{
    // Saves the caller's texture binding, which the bind below replaces.
    glPushAttrib(GL_TEXTURE_BIT);
    if (colourTexture_ == 0)
        glGenTextures(1, &colourTexture_);
    glBindTexture(GL_TEXTURE_2D, colourTexture_);
    // Only level 0 is given an image, while the default minification filter expects mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // An unsized format takes the layout of the data given, BGRA here.
    glTexImage2D(GL_TEXTURE_2D, 0, layout.flipped ? GL_RGBA : GL_RGBA8, layout.width, layout.height, 0, GL_BGRA,
                 GL_UNSIGNED_BYTE, nullptr);
    glPopAttrib();
    if (framebuffer_ == 0)
        glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colourTexture_, 0);
    const bool stencil = layout.depthFormat == GL_DEPTH24_STENCIL8;
    if (layout.depthFormat != 0) {
        if (depthBuffer_ == 0)
            glGenRenderbuffers(1, &depthBuffer_);
        glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
        glRenderbufferStorage(GL_RENDERBUFFER, layout.depthFormat, layout.width, layout.height);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
    }
    // Attaching 0 detaches a depth buffer left from an earlier keep with depth. The renderbuffer
    // itself stays for later use.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                              layout.depthFormat != 0 ? depthBuffer_ : 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, stencil ? depthBuffer_ : 0);
    // An incomplete framebuffer records the empty layout. Since keep refuses a width of 0, that
    // never equals a requested layout, so the next keep tries again.
    layout_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE ? layout : Layout{};
    return layout_.width != 0;
}

bool KeptPicture::keep(const std::array<GLint, 4>& viewport, bool withDepth)
{
    // Cleared first, so that every early return leaves no picture to restore.
    kept_ = false;
    const GLint x = viewport[0], y = viewport[1], width = viewport[2], height = viewport[3];
    if (width <= 0 || height <= 0)
        return false;
    GLint drawFramebuffer = 0, readFramebuffer = 0, depthBits = 0, stencilBits = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFramebuffer);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer);
    GLbitfield buffers = GL_COLOR_BUFFER_BIT;
    GLenum depthFormat = 0;
    if (withDepth) {
        glGetIntegerv(GL_DEPTH_BITS, &depthBits);
        glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
        depthFormat = depthFormatFor(depthBits, stencilBits);
        if (depthFormat == 0)
            return false;
        buffers |= GL_DEPTH_BUFFER_BIT | (depthFormat == GL_DEPTH24_STENCIL8 ? GL_STENCIL_BUFFER_BIT : 0);
    }
    // Mesa keeps a window's rows top first and a texture's bottom first, and
    // copies memory only between the same layouts: a window's picture is kept
    // upside down, in the byte order Mesa's windows have, so that both copies
    // are plain memory copies there (elsewhere they are ordinary blits).
    const Layout layout{width, height, drawFramebuffer == 0, depthFormat};
    bool ready = layout_ == layout || makeBuffers(layout);
    if (ready) {
        // A blit of depth and colour at once needs every buffer of both sides.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(drawFramebuffer));
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_);
        // Swapped destination rows turn the picture over: with a height of 600, the window's row 0
        // lands in row 599.
        glBlitFramebuffer(x, y, x + width, y + height, 0, layout.flipped ? height : 0, width,
                          layout.flipped ? 0 : height, buffers, GL_NEAREST);
        // A viewport reaching past the drawable leaves an error and no picture.
        kept_ = glGetError() == GL_NO_ERROR;
        viewport_ = viewport;
        buffers_ = buffers;
    }
    // Both bindings are put back even when makeBuffers failed, since it binds its framebuffer to
    // both targets.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(drawFramebuffer));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(readFramebuffer));
    return kept_;
}

void KeptPicture::restore() const
{
    if (!kept_)
        return;
    const GLint x = viewport_[0], y = viewport_[1], width = viewport_[2], height = viewport_[3];
    const bool flipped = layout_.flipped;
    GLint readFramebuffer = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    // The same swap, now on the source side, turns a flipped picture upright again. buffers_
    // repeats the bits of the keep, so depth is written only if it was copied.
    glBlitFramebuffer(0, flipped ? height : 0, width, flipped ? 0 : height, x, y, x + width, y + height, buffers_,
                      GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(readFramebuffer));
}

#pragma once

#include <GL/gl.h>

#include <array>

// The pixels of a viewport, kept in a framebuffer object of their own and
// copied back: the colour, and with it depth and stencil when asked. Both
// copies are framebuffer blits, which Mesa makes as plain memory copies when
// the kept buffers have the layout of the framebuffer drawn into; a software
// renderer then restores a full-screen picture for a fraction of what drawing
// it costs. Needs a current GL context for everything but kept().
class KeptPicture {
public:
    KeptPicture() = default;
    KeptPicture(const KeptPicture&) = delete;
    KeptPicture& operator=(const KeptPicture&) = delete;
    // Deletes the GL objects that GL still reports as its own.
    ~KeptPicture();
    // The same, with the context that made them current; the next keep makes new ones.
    void release();

    // Whether a picture drawn now would come back as the same pixels: GL 3.0
    // or later (blits), rendering (not selecting), no multisampling, filled
    // polygons, all colours written, and no blending, fog or scissor.
    static bool possible();

    // Copies the viewport's pixels of the framebuffer bound for drawing: the
    // colour, and with depth also its depth and stencil. Returns false and
    // keeps nothing when the viewport is empty, when depth is asked of a
    // framebuffer without it, or when a buffer cannot be made or the copy
    // fails (a viewport reaching past the drawable). Leaves the framebuffer
    // bindings as they were.
    bool keep(const std::array<GLint, 4>& viewport, bool withDepth);
    // Copies the kept pixels back over the viewport they came from, into the
    // framebuffer bound for drawing; nothing when none are kept. Leaves the
    // read binding as it was.
    void restore() const;
    // Whether a picture is kept.
    bool kept() const { return kept_; }
    // Drops the picture (the buffers stay for the next keep).
    void forget() { kept_ = false; }

private:
    // How the buffers are made; all zero for none.
    struct Layout {
        GLint width = 0;
        GLint height = 0;
        // The window's rows kept upside down (see keep).
        bool flipped = false;
        // The depth-stencil storage format, 0 without depth.
        GLenum depthFormat = 0;
        bool operator==(const Layout&) const = default;
    };
    bool makeBuffers(const Layout& layout);

    GLuint colourTexture_ = 0;
    GLuint depthBuffer_ = 0;
    GLuint framebuffer_ = 0;
    Layout layout_;
    std::array<GLint, 4> viewport_{};
    GLbitfield buffers_ = 0;
    bool kept_ = false;
};

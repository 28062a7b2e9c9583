#pragma once

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <EGL/egl.h>

#include <array>
#include <string>

// An off-screen OpenGL compatibility context of a fixed size (RGBA 8, depth 24)
// on Mesa's surfaceless EGL platform: needs no X display.
class GlContext {
public:
    // Creates the context and its pbuffer and makes it current; valid() tells
    // whether that worked (error() then names the failing step).
    explicit GlContext(int width = 64, int height = 64);
    // Releases the context and its surface; the EGL display stays for the process.
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    bool valid() const { return context_ != EGL_NO_CONTEXT; }
    const char* error() const { return error_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Makes this context current on the calling thread; false on failure.
    bool makeCurrent();
    // Leaves the calling thread with no current context.
    void doneCurrent();

    // The colour at window pixel (x, y), origin bottom-left, as RGBA in [0, 1].
    std::array<float, 4> readPixel(int x, int y) const;
    // The same pixel as RGBA bytes.
    std::array<unsigned char, 4> readPixelBytes(int x, int y) const;

private:
    int width_;
    int height_;
    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLSurface surface_ = EGL_NO_SURFACE;
    EGLContext context_ = EGL_NO_CONTEXT;
    const char* error_ = nullptr;
};

// A test with a current GL context of 64x64 pixels, viewport set, black clear
// colour, depth test off, identity matrices. Fails the test when no context
// can be made.
class GlTest : public ::testing::Test {
protected:
    static constexpr int kSize = 64;

    void SetUp() override;

    // Projection maps (left..right, bottom..top) onto the viewport, near -1..1.
    void ortho(double left, double right, double bottom, double top);
    // Perspective projection with the given vertical field of view (degrees) and the
    // eye at the origin looking down -Z; model-view reset to identity.
    void perspective(double fovYDeg, double zNear = 0.1, double zFar = 100.0);
    // Clears colour and depth.
    void clear();

    std::array<float, 4> pixel(int x, int y) const { return gl.readPixel(x, y); }
    std::array<float, 4> centre() const { return gl.readPixel(kSize / 2, kSize / 2); }

    GlContext gl{kSize, kSize};
};

// Compares an RGB colour read back from the framebuffer with a tolerance of
// about two steps of 8-bit quantisation.
::testing::AssertionResult colourNear(const std::array<float, 4>& actual, float r, float g, float b,
                                      float tolerance = 0.01f);

// Writes the w x h pixels at the lower left of the current framebuffer to path
// as a binary PPM (top row first), for pictures compared before and after a
// change of the drawing. False, with the reason on standard error, when the
// file cannot be written.
bool writeFramePpm(const std::string& path, int w, int h);

/*
 * Sets up an off-screen OpenGL context through EGL and gives tests the projections, clearing and
 * pixel read-back they need to draw in it. The constructor works through display, API, config,
 * surface and context in that order and stops at the first failure with a message in error_.
 * context_ is then EGL_NO_CONTEXT, which is what valid() looks at. Contexts share one process-wide
 * display, so the destructor frees only the context and the surface. Drawing and read-back act on
 * whichever context is current on the calling thread.
 */
#include "GlContext.h"

#include <EGL/eglext.h>
#include <GL/glu.h>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// One display for the whole process: terminating it would pull the ground
// from under any other context still alive.
EGLDisplay surfacelessDisplay()
{
    // The static initialiser runs once, so a failure is remembered too: later contexts get
    // EGL_NO_DISPLAY without another attempt.
    static EGLDisplay display = [] {
        EGLDisplay d = EGL_NO_DISPLAY;
        auto getPlatformDisplayExt = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
            eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplayExt)
            d = getPlatformDisplayExt(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        // The core entry point is the fallback, both when the extension function is absent and
        // when it returned no display.
        if (d == EGL_NO_DISPLAY)
            d = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        // A display that cannot be initialised is turned into EGL_NO_DISPLAY, so callers have a
        // single value to test.
        if (d != EGL_NO_DISPLAY && !eglInitialize(d, nullptr, nullptr))
            d = EGL_NO_DISPLAY;
        return d;
    }();
    return display;
}

} // namespace

GlContext::GlContext(int width, int height) : width_(width), height_(height)
{
    display_ = surfacelessDisplay();
    if (display_ == EGL_NO_DISPLAY) {
        error_ = "no surfaceless EGL display";
        return;
    }
    // EGL starts out bound to OpenGL ES; without this call eglCreateContext would not make a
    // desktop GL context.
    if (!eglBindAPI(EGL_OPENGL_API)) {
        error_ = "eglBindAPI(EGL_OPENGL_API) failed";
        return;
    }
    const EGLint configAttribs[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,  EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                    EGL_RED_SIZE,     8,                EGL_GREEN_SIZE,      8,
                                    EGL_BLUE_SIZE,    8,                EGL_ALPHA_SIZE,      8,
                                    EGL_DEPTH_SIZE,   24,               EGL_NONE};
    EGLConfig config;
    EGLint count = 0;
    // eglChooseConfig can succeed with no matching config, hence the check of count as well.
    if (!eglChooseConfig(display_, configAttribs, &config, 1, &count) || count < 1) {
        error_ = "no RGBA8/depth24 pbuffer config";
        return;
    }
    const EGLint surfaceAttribs[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    surface_ = eglCreatePbufferSurface(display_, config, surfaceAttribs);
    if (surface_ == EGL_NO_SURFACE) {
        error_ = "eglCreatePbufferSurface failed";
        return;
    }
    // The fixture uses the matrix stack (glMatrixMode, glOrtho), which a core profile lacks.
    const EGLint contextAttribs[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT,
                                     EGL_NONE};
    EGLContext context = eglCreateContext(display_, config, EGL_NO_CONTEXT, contextAttribs);
    if (context == EGL_NO_CONTEXT) {
        error_ = "eglCreateContext failed";
        return;
    }
    context_ = context;
    if (!makeCurrent()) {
        error_ = "eglMakeCurrent failed";
        // The context exists but cannot be used, so it is dropped and context_ reset to make
        // valid() false; the surface is left to the destructor.
        eglDestroyContext(display_, context_);
        context_ = EGL_NO_CONTEXT;
    }
}

GlContext::~GlContext()
{
    if (display_ == EGL_NO_DISPLAY)
        return;
    // A context that is still current would outlive eglDestroyContext, so it is released first;
    // another context that is current stays so.
    if (eglGetCurrentContext() == context_)
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_ != EGL_NO_CONTEXT)
        eglDestroyContext(display_, context_);
    if (surface_ != EGL_NO_SURFACE)
        eglDestroySurface(display_, surface_);
}

bool GlContext::makeCurrent()
{
    return context_ != EGL_NO_CONTEXT && eglMakeCurrent(display_, surface_, surface_, context_);
}

// Releases whatever context is current on the thread, even if it belongs to another GlContext.
void GlContext::doneCurrent()
{
    if (display_ != EGL_NO_DISPLAY)
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

// Reads from the current context without making this one current, so with several contexts call
// makeCurrent() first.
std::array<float, 4> GlContext::readPixel(int x, int y) const
{
    std::array<float, 4> rgba{};
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_FLOAT, rgba.data());
    return rgba;
}

std::array<unsigned char, 4> GlContext::readPixelBytes(int x, int y) const
{
    std::array<unsigned char, 4> rgba{};
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

// The gl member is built before SetUp runs; if it is not valid, the assertion returns here and the
// test body is skipped.
void GlTest::SetUp()
{
    ASSERT_TRUE(gl.valid()) << gl.error();
    glViewport(0, 0, kSize, kSize);
    glClearColor(0, 0, 0, 1);
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    clear();
}

void GlTest::ortho(double left, double right, double bottom, double top)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(left, right, bottom, top, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// The cast keeps the aspect ratio from being an integer division.
void GlTest::perspective(double fovYDeg, double zNear, double zFar)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(fovYDeg, static_cast<double>(gl.width()) / gl.height(), zNear, zFar);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void GlTest::clear()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

::testing::AssertionResult colourNear(const std::array<float, 4>& actual, float r, float g, float b, float tolerance)
{
    // Alpha is not compared, and a NaN channel fails because its comparison is false.
    if (std::fabs(actual[0] - r) <= tolerance && std::fabs(actual[1] - g) <= tolerance &&
        std::fabs(actual[2] - b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "colour (" << actual[0] << ", " << actual[1] << ", " << actual[2]
                                         << ") is not near (" << r << ", " << g << ", " << b << ")";
}

bool writeFramePpm(const std::string& path, int w, int h)
{
    std::vector<unsigned char> rgb(std::size_t(w) * std::size_t(h) * 3);
    // With the default alignment of 4, a row of 5 RGB pixels (15 bytes) would be padded to 16 and
    // the read would run past rgb.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::perror(path.c_str());
        return false;
    }
    std::fprintf(file, "P6\n%d %d\n255\n", w, h);
    for (int y = h - 1; y >= 0; --y) // GL reads the bottom row first
        std::fwrite(&rgb[std::size_t(y) * std::size_t(w) * 3], 1, std::size_t(w) * 3, file);
    // fclose flushes what is still buffered, so a write error may show only here.
    if (std::fclose(file) != 0) {
        std::perror(path.c_str());
        return false;
    }
    return true;
}

/*
 * Gives the game's X11 window its class, process id and icon, watches it for loss of focus, and
 * sets or reads its display timing. attach must come first: it stores the window that refreshRate
 * asks about and opens the second connection whose events left drains. The display, and the
 * drawable for buffer swaps, are looked up anew from the current GLX context, so those calls
 * belong on the thread where that context is current.
 */
#include "DesktopWindow.h"

#include "DataPaths.h"
#include "ImageFile.h"

#include <GL/glx.h>
#include <IL/il.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>

#include <cstring>
#include <unistd.h>

namespace {

// _NET_WM_ICON: width, height, then ARGB pixels from the top row, each in a long.
std::vector<unsigned long> iconProperty(const std::vector<std::string>& files)
{
    // The first file that gives a usable image wins. An image that fails to load, or is empty or
    // larger than 256 pixels either way, leaves data empty and the next file is tried.
    for (const std::string& file : files) {
        ILuint image = 0;
        ilGenImages(1, &image);
        ilBindImage(image);
        std::vector<unsigned long> data;
        if (loadImageFile(resolveDataPath(file)) && ilConvertImage(IL_RGBA, IL_UNSIGNED_BYTE)) {
            const int w = ilGetInteger(IL_IMAGE_WIDTH), h = ilGetInteger(IL_IMAGE_HEIGHT);
            const bool bottomUp = ilGetInteger(IL_IMAGE_ORIGIN) == IL_ORIGIN_LOWER_LEFT;
            const unsigned char* pixels = ilGetData();
            if (pixels && w > 0 && h > 0 && w <= 256 && h <= 256) {
                data.push_back(unsigned(w));
                data.push_back(unsigned(h));
                for (int row = 0; row < h; ++row) {
                    // The property wants the top row first. In a bottom-up image 64 rows high, row
                    // 0 is therefore read from stored row 63.
                    const unsigned char* p = pixels + std::size_t(bottomUp ? h - 1 - row : row) * std::size_t(w) * 4;
                    // The bytes come as R, G, B, A: 10, 20, 30, FF in hexadecimal become FF102030.
                    for (int x = 0; x < w; ++x, p += 4)
                        data.push_back((unsigned long)p[3] << 24 | (unsigned long)p[0] << 16 |
                                       (unsigned long)p[1] << 8 | p[2]);
                }
            }
        }
        ilDeleteImages(1, &image);
        if (!data.empty())
            return data;
    }
    return {};
}

} // namespace

DesktopWindow::~DesktopWindow()
{
    // Only the connection opened by attach is closed here; the display of the GL context is not
    // this object's.
    if (watch_)
        XCloseDisplay(static_cast<Display*>(watch_));
}

bool DesktopWindow::attach(const std::vector<std::string>& iconFiles)
{
    Display* display = glXGetCurrentDisplay();
    Window window = glXGetCurrentDrawable();
    if (!display || window == None)
        return false;
    window_ = window;

    char name[] = "coilrun", className[] = "org.coilrun.Coilrun";
    XClassHint hint{name, className};
    XSetClassHint(display, window, &hint);
    // Lets the window manager and tools tell two games' windows apart.
    const unsigned long pid = (unsigned long)getpid();
    // Xlib takes format 32 data as an array of longs, even where a long has 64 bits, which is why
    // pid is an unsigned long and not a pid_t.
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
    std::vector<unsigned long> icon = iconProperty(iconFiles);
    if (!icon.empty())
        XChangeProperty(display, window, XInternAtom(display, "_NET_WM_ICON", False), XA_CARDINAL, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(icon.data()), int(icon.size()));
    XFlush(display);

    // Events go to every client that asks for them: a second connection sees
    // the focus changes that GLUT has no callback for, and leaves GLUT's own
    // event mask alone.
    Display* watch = XOpenDisplay(DisplayString(display));
    if (watch) {
        // The first mask brings FocusOut, the second UnmapNotify, the two events left looks for.
        XSelectInput(watch, window, FocusChangeMask | StructureNotifyMask);
        XFlush(watch);
        watch_ = watch;
    }
    return true;
}

bool DesktopWindow::left()
{
    auto* watch = static_cast<Display*>(watch_);
    if (!watch)
        return false;
    bool gone = false;
    // XPending makes sure that XNextEvent has an event to return and does not block. The loop goes
    // on after a hit, so that several events in one batch count as one leaving and none is left
    // over for the next call.
    while (XPending(watch) > 0) {
        XEvent event;
        XNextEvent(watch, &event);
        // Focus moving between our own window's parts (pointer grabs, the
        // window manager's frame) is not the player leaving.
        if (event.type == FocusOut && event.xfocus.mode == NotifyNormal && event.xfocus.detail != NotifyInferior)
            gone = true;
        else if (event.type == UnmapNotify)
            gone = true;
    }
    return gone;
}

bool DesktopWindow::syncSwapsToDisplay()
{
    Display* display = glXGetCurrentDisplay();
    GLXDrawable drawable = glXGetCurrentDrawable();
    if (!display || drawable == None)
        return false;
    const char* extensions = glXQueryExtensionsString(display, DefaultScreen(display));
    // Matches whole names only: a plain search for GLX_EXT_swap_control would also succeed inside
    // GLX_EXT_swap_control_tear.
    auto offered = [extensions](const char* name) {
        if (!extensions)
            return false;
        const std::size_t length = std::strlen(name);
        for (const char* at = std::strstr(extensions, name); at; at = std::strstr(at + 1, name))
            if ((at == extensions || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0'))
                return true;
        return false;
    };
    // GLX may return a non-null address even for a function the driver does not support, so an
    // address counts only after the extension was found in the list.
    auto proc = [](const char* name) { return glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)); };
    // The EXT function returns nothing, so calling it counts as success. The other two return 0 on
    // success, and once one of them is called its result is final: a later extension is not tried.
    if (offered("GLX_EXT_swap_control"))
        if (auto set = reinterpret_cast<void (*)(Display*, GLXDrawable, int)>(proc("glXSwapIntervalEXT"))) {
            set(display, drawable, 1);
            return true;
        }
    if (offered("GLX_MESA_swap_control"))
        if (auto set = reinterpret_cast<int (*)(unsigned)>(proc("glXSwapIntervalMESA")))
            return set(1) == 0;
    if (offered("GLX_SGI_swap_control"))
        if (auto set = reinterpret_cast<int (*)(int)>(proc("glXSwapIntervalSGI")))
            return set(1) == 0;
    return false;
}

double DesktopWindow::refreshRate() const
{
    Display* display = glXGetCurrentDisplay();
    // window_ stays 0 until attach has succeeded.
    if (!display || !window_)
        return 0;
    int eventBase = 0, errorBase = 0;
    if (!XRRQueryExtension(display, &eventBase, &errorBase))
        return 0;
    XRRScreenConfiguration* config = XRRGetScreenInfo(display, window_);
    if (!config)
        return 0;
    // The rate is copied out before the configuration that holds it is freed.
    const short rate = XRRConfigCurrentRate(config);
    XRRFreeScreenConfigInfo(config);
    return rate > 0 ? double(rate) : 0;
}

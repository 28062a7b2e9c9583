#pragma once

#include <string>
#include <vector>

// The game's GLUT window as the desktop sees it: its class and icon, and
// whether the player has left it. X11 only; every operation is harmless when
// there is no X window (another GLUT back end, a failed connection).
class DesktopWindow {
public:
    DesktopWindow() = default;
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;
    ~DesktopWindow();

    // Takes the window of the current GL context (made current by GLUT's window
    // creation), gives it the class "coilrun" and the first of iconFiles that
    // loads as its icon (needs the image library started), and starts watching
    // its focus and mapping over a connection of its own. Returns false when
    // there is no such window.
    bool attach(const std::vector<std::string>& iconFiles);
    // Whether the window lost the focus or was unmapped (minimised) since the
    // last call; reads the pending events without waiting.
    bool left();
    // Asks the driver to swap buffers at the display's refresh (a swap interval
    // of 1, through whichever GLX extension offers it); false where none does
    // or there is no window.
    bool syncSwapsToDisplay();
    // The screen's refresh rate in hertz as the X server reports it (XRandR),
    // or 0 when it does not know (Xvfb, no extension).
    double refreshRate() const;

private:
    void* watch_ = nullptr; // the watching Display
    unsigned long window_ = 0;
};

// Preloaded into a GLX program: counts its buffer swaps and keeps the count,
// with the monotonic time of the last swap, in the file named by
// SWAP_COUNT_FILE ("swaps seconds"), rewritten at most ten times a second, so
// that a script can read the frame rate of a program it then kills.
#include <GL/glx.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

using SwapFunction = void (*)(Display*, GLXDrawable);

double now()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

} // namespace

extern "C" void glXSwapBuffers(Display* display, GLXDrawable drawable)
{
    static SwapFunction real = reinterpret_cast<SwapFunction>(dlsym(RTLD_NEXT, "glXSwapBuffers"));
    static const char* file = std::getenv("SWAP_COUNT_FILE");
    static long swaps = 0;
    static double written = 0;
    real(display, drawable);
    ++swaps;
    const double t = now();
    if (!file || t - written < 0.1)
        return;
    written = t;
    char line[64];
    const int length = std::snprintf(line, sizeof line, "%ld %.6f\n", swaps, t);
    const int fd = open(file, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return;
    if (write(fd, line, std::size_t(length)) != length) {
        // A count that cannot be kept is simply missing from the figures.
    }
    close(fd);
}

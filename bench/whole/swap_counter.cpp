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
#include <string>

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
    static double lastWrite = 0;
    real(display, drawable);
    ++swaps;
    const double t = now();
    if (!file || t - lastWrite < 0.1)
        return;
    lastWrite = t;
    char line[64];
    const int length = std::snprintf(line, sizeof line, "%ld %.6f\n", swaps, t);
    // Written aside and renamed over the file, so that a reader never finds it empty.
    static const std::string aside = std::string(file) + ".new";
    const int fd = open(aside.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return;
    const bool written = write(fd, line, std::size_t(length)) == length;
    close(fd);
    if (written)
        rename(aside.c_str(), file);
}

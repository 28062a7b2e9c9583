#include "ImageReport.h"

#include <IL/il.h>
#include <IL/ilu.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

void reportImageFailure(const std::string& path, const std::string& reason)
{
    std::fprintf(stderr, "Warning: cannot load image '%s': %s\n", path.c_str(), reason.c_str());
}

namespace {

// Why the file cannot be read as an image file, or empty when it is a regular
// file open to reading. Non-blocking, so that a FIFO cannot hold the program.
std::string fileProblem(const std::string& path)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::strerror(errno);
    struct stat info {};
    bool regular = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    ::close(fd);
    return regular ? std::string() : std::string("not a regular file");
}

} // namespace

std::string imageFailureReason(const std::string& path)
{
    // The library's stack holds the latest error on top; older ones are stale.
    ILenum error = ilGetError();
    while (ilGetError() != IL_NO_ERROR) {
    }
    // The library says only "could not open file": the system knows why.
    std::string problem = fileProblem(path);
    if (!problem.empty())
        return problem;
    if (error == IL_NO_ERROR)
        return "cannot decode the image";
    return std::string("cannot decode the image (") + iluErrorString(error) + ")";
}

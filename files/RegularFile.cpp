#include "RegularFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Closes the descriptor on every way out.
struct Descriptor {
    int fd;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

bool readRegularFile(const std::string& path, std::size_t maxBytes, std::string& bytes, std::string& error)
{
    // Non-blocking open: a FIFO must not wait for a writer.
    Descriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (file.fd < 0) {
        error = std::string("cannot open file: ") + std::strerror(errno);
        return false;
    }
    struct stat info {};
    if (fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = "cannot open file: not a regular file";
        return false;
    }
    const std::string tooLarge = "file too large: more than " + std::to_string(maxBytes >> 20) + " MB";
    if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
        error = tooLarge;
        return false;
    }
    bytes.clear();
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
        ssize_t count = ::read(file.fd, buffer, sizeof buffer);
        if (count > 0) {
            // The size seen at open is no promise: the file may grow while it is read.
            if (bytes.size() + static_cast<std::size_t>(count) > maxBytes) {
                error = tooLarge;
                return false;
            }
            bytes.append(buffer, static_cast<std::size_t>(count));
        } else if (count == 0) {
            return true;
        } else if (errno != EINTR) {
            error = std::string("cannot read file: ") + std::strerror(errno);
            return false;
        }
    }
}

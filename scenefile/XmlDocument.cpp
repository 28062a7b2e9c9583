#include "XmlDocument.h"

#include "XmlParser.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Text-mode input: a carriage return right before a line feed is dropped.
std::string dropCarriageReturns(std::string_view bytes)
{
    std::string result;
    result.reserve(bytes.size());
    std::size_t start = 0;
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
        if (bytes[i] == '\r' && bytes[i + 1] == '\n') {
            result.append(bytes.substr(start, i - start));
            start = i + 1;
        }
    }
    result.append(bytes.substr(start));
    return result;
}

} // namespace

int XmlDocument::read(const std::string& path)
{
    errorLine = 0;
    // Non-blocking open: a FIFO named as a level must not wait for a writer.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        errorMessage = std::string("cannot open file: ") + std::strerror(errno);
        return 0;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        errorMessage = "cannot open file: not a regular file";
        return 0;
    }
    std::string bytes;
    if (info.st_size > 0)
        bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
        ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count > 0) {
            bytes.append(buffer, static_cast<std::size_t>(count));
        } else if (count == 0) {
            break;
        } else if (errno != EINTR) {
            errorMessage = std::string("cannot read file: ") + std::strerror(errno);
            ::close(fd);
            return 0;
        }
    }
    ::close(fd);
    return parse(bytes);
}

int XmlDocument::parse(std::string_view bytes)
{
    std::string cleaned;
    if (!bytes.empty() && std::memchr(bytes.data(), '\r', bytes.size())) {
        cleaned = dropCarriageReturns(bytes);
        bytes = cleaned;
    }
    XmlParser parser(bytes, skippedOutput, diagnostics);
    std::unique_ptr<XmlElement> result = parser.parse();
    if (!result) {
        errorMessage = parser.errorMessage();
        errorLine = parser.errorLine();
        return 0;
    }
    root = std::move(result);
    errorMessage.clear();
    errorLine = 0;
    return 1;
}

#include "XmlDocument.h"

#include "XmlParser.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Text-mode input: a carriage return right before a line feed is dropped.
void dropCarriageReturns(std::string& bytes)
{
    char* first = static_cast<char*>(std::memchr(bytes.data(), '\r', bytes.size()));
    if (!first)
        return;
    char* out = first;
    const char* end = bytes.data() + bytes.size();
    for (const char* in = first; in != end; ++in)
        if (!(*in == '\r' && in + 1 != end && in[1] == '\n'))
            *out++ = *in;
    bytes.resize(static_cast<std::size_t>(out - bytes.data()));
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
    auto storage = std::make_unique<XmlStorage>();
    std::string& bytes = storage->bytes;
    // Read straight into the document's own buffer; a file that grows while
    // it is read is read to its end all the same.
    std::size_t size = 0;
    bytes.resize(info.st_size > 0 ? static_cast<std::size_t>(info.st_size) + 1 : 65536);
    for (;;) {
        if (size == bytes.size())
            bytes.resize(bytes.size() * 2);
        ssize_t count = ::read(fd, bytes.data() + size, bytes.size() - size);
        if (count > 0) {
            size += static_cast<std::size_t>(count);
        } else if (count == 0) {
            break;
        } else if (errno != EINTR) {
            errorMessage = std::string("cannot read file: ") + std::strerror(errno);
            ::close(fd);
            return 0;
        }
    }
    ::close(fd);
    bytes.resize(size);
    return parseStored(std::move(storage));
}

int XmlDocument::parse(std::string_view bytes)
{
    auto storage = std::make_unique<XmlStorage>();
    storage->bytes.assign(bytes);
    return parseStored(std::move(storage));
}

int XmlDocument::parseStored(std::unique_ptr<XmlStorage> storage)
{
    dropCarriageReturns(storage->bytes);
    XmlParser parser(*storage, skippedOutput, diagnostics);
    std::unique_ptr<XmlElement> result = parser.parse();
    if (!result) {
        errorMessage = parser.errorMessage();
        errorLine = parser.errorLine();
        return 0;
    }
    root = std::move(result);
    storage_ = std::move(storage);
    errorMessage.clear();
    errorLine = 0;
    return 1;
}

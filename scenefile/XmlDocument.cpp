#include "XmlDocument.h"

#include "XmlParser.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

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

[[noreturn]] void readFailed(const std::string& path, int error)
{
    std::fprintf(stderr, "cannot read %s: %s\n", path.c_str(), std::strerror(error));
    std::exit(2);
}

} // namespace

int XmlDocument::read(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    struct stat info {};
    // A directory opens on this platform but is no file to read.
    if (file && fstat(fileno(file), &info) == 0 && S_ISDIR(info.st_mode)) {
        std::fclose(file);
        file = nullptr;
    }
    if (!file) {
        errorMessage = "cannot open file";
        errorLine = 0;
        return 0;
    }
    std::string bytes;
    if (S_ISREG(info.st_mode) && info.st_size > 0)
        bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    std::size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, count);
    if (std::ferror(file)) {
        int error = errno;
        std::fclose(file);
        readFailed(path, error);
    }
    std::fclose(file);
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

#include "XmlDocument.h"

#include "RegularFile.h"
#include "XmlParser.h"

#include <cstring>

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
    std::string bytes;
    if (!readRegularFile(path, maxFileSize, bytes, errorMessage))
        return 0;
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

/*
 * Parses a scene file, or bytes in memory, into a tree of views over storage that the document
 * owns. Each read fills fresh storage, and parseStored installs it with its tree only after a
 * successful parse, so a failure leaves the earlier pair alone.
 */
#include "XmlDocument.h"

#include "RegularFile.h"
#include "XmlParser.h"

#include <cstring>

namespace {

// Text-mode input: a carriage return right before a line feed is dropped.
void dropCarriageReturns(std::string& bytes)
{
    char* first = static_cast<char*>(std::memchr(bytes.data(), '\r', bytes.size()));
    if (!first)
        return;
    char* out = first;
    const char* end = bytes.data() + bytes.size();
    // Compacts in place: out never passes in, so in[1] is still unread text. "a\r\r\nb" becomes
    // "a\r\nb", as only the return next to the line feed goes.
    for (const char* in = first; in != end; ++in)
        if (!(*in == '\r' && in + 1 != end && in[1] == '\n'))
            *out++ = *in;
    bytes.resize(static_cast<std::size_t>(out - bytes.data()));
}

} // namespace

int XmlDocument::read(const std::string& path)
{
    errorLine = 0;
    elementCount = 0;
    auto storage = std::make_unique<XmlStorage>();
    if (!readRegularFile(path, maxFileSize, storage->bytes, errorMessage))
        return 0;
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
    // Editors on other systems begin UTF-8 files with a byte-order mark; it is no character of the level.
    if (storage->bytes.starts_with("\xef\xbb\xbf"))
        storage->bytes.erase(0, 3);
    // Must come before parsing, since the tree's views point into these bytes and this step moves
    // them.
    dropCarriageReturns(storage->bytes);
    XmlParser parser(*storage, skippedOutput, diagnostics);
    parser.limitElements(maxElements);
    std::unique_ptr<XmlElement> result = parser.parse();
    // Taken before the result is tested, so a failed parse reports its count too.
    elementCount = parser.elementCount();
    if (!result) {
        errorMessage = parser.errorMessage();
        errorLine = parser.errorLine();
        return 0;
    }
    // The old tree goes before the storage its views point into.
    root = std::move(result);
    storage_ = std::move(storage);
    errorMessage.clear();
    errorLine = 0;
    return 1;
}

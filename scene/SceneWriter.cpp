/*
 * Turns a node and its subtree into scene-file text for an open stream, a string or a file on
 * disk. All three go through WriteScene, which keeps the thread in the "C" locale while the node
 * writes itself. A save builds the whole text in memory before it touches the path.
 */
#include "SceneWriter.h"

#include "AtomicFile.h"
#include "CSGNode.h"

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <locale.h>

namespace {

// Puts this thread in the "C" locale for its lifetime (the writers use printf
// formats such as "%f").
class CLocaleScope {
public:
    CLocaleScope()
    {
        cLocale_ = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
        if (cLocale_)
            previous_ = uselocale(cLocale_);
    }
    ~CLocaleScope()
    {
        // Without a new locale the thread's own was never replaced, so there is nothing to
        // restore.
        if (cLocale_) {
            // The earlier locale goes back first, because a locale still in use must not be freed.
            uselocale(previous_);
            freelocale(cLocale_);
        }
    }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t cLocale_ = static_cast<locale_t>(0);
    locale_t previous_ = static_cast<locale_t>(0);
};

} // namespace

bool WriteScene(CSGNode& node, std::FILE* file)
{
    CLocaleScope cLocale;
    node.Write(file);
    return std::fflush(file) == 0 && !std::ferror(file);
}

bool SceneText(CSGNode& node, std::string& text)
{
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* memory = ::open_memstream(&buffer, &size);
    if (!memory)
        return false;
    bool written = WriteScene(node, memory);
    // fclose stands first so that the stream is closed after a failed write too; buffer and size
    // are final only then.
    written = std::fclose(memory) == 0 && written;
    if (written)
        text.assign(buffer, size);
    std::free(buffer);
    return written;
}

bool SaveSceneFile(CSGNode& node, const std::string& path, std::string& error)
{
    std::string text;
    if (!SceneText(node, text)) {
        error = std::strerror(ENOMEM);
        return false;
    }
    return writeFileAtomically(path, text, error);
}

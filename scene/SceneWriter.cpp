/*
 * Writes a scene tree as text, either to an open stream or as a replacement for a file.
 * SaveSceneFile writes a temporary file through WriteScene, syncs and closes it, and renames it
 * over the target only if each of these steps succeeded.
 */
#include "SceneWriter.h"

#include "CSGNode.h"

#include <cerrno>
#include <clocale>
#include <cstring>
#include <fcntl.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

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
        if (cLocale_) {
            // The thread must leave the locale before it is freed.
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

// The mode a newly created file would get: 0666 less the umask.
mode_t newFileMode()
{
    // The umask can be read only by setting it, so it is put back at once. A umask of 022 gives
    // mode 0644.
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

} // namespace

bool WriteScene(CSGNode& node, std::FILE* file)
{
    CLocaleScope cLocale;
    node.Write(file);
    // Flushing pushes out buffered text, so that a write error shows up here.
    return std::fflush(file) == 0 && !std::ferror(file);
}

bool SaveSceneFile(CSGNode& node, const std::string& path, std::string& error)
{
    struct stat target {};
    bool exists = ::stat(path.c_str(), &target) == 0;
    if (exists && S_ISDIR(target.st_mode)) {
        error = std::strerror(EISDIR);
        return false;
    }
    // The rename would put a plain file in place of a device or pipe.
    if (exists && !S_ISREG(target.st_mode)) {
        error = "not a regular file";
        return false;
    }

    std::string temp = path + ".XXXXXX";
    // mkstemp fills in the X's within temp itself, so temp then holds the real name.
    int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    // Keep the old file's permissions; a new file gets the usual ones.
    ::fchmod(fd, exists ? (target.st_mode & 07777) : newFileMode());

    std::FILE* file = ::fdopen(fd, "w");
    if (!file) {
        error = std::strerror(errno);
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    // Clears any earlier error code; if a failure sets none, EIO is reported below.
    errno = 0;
    bool ok = WriteScene(node, file);
    int writeError = errno;
    if (ok && ::fsync(fileno(file)) != 0) {
        ok = false;
        writeError = errno;
    }
    // The stream is closed even after a failure, but the first error is the one kept.
    if (std::fclose(file) != 0 && ok) {
        ok = false;
        writeError = errno;
    }
    if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        writeError = errno;
    }
    if (!ok) {
        error = std::strerror(writeError ? writeError : EIO);
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

/*
 * Writes, finds and deletes recovery copies, each a set of .xml, .path and .lock files sharing one
 * base name. Copy is the writing side: its first Write takes an flock and keeps the descriptor
 * open, since closing it gives the lock up. ReadFolder is the finding side: one pass over the
 * folder groups files by base name, a second judges each group, using the lock to tell a running
 * editor's copy from an abandoned one. Discard takes the same lock before deleting, so the two
 * sides agree on who owns a copy.
 */
#include "Recovery.h"

#include "AtomicFile.h"
#include "CLevelMapDoc.h"
#include "DataPaths.h"
#include "XmlDocument.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <random>

namespace fs = std::filesystem;

namespace Recovery {

namespace {

// More copies than anyone keeps: the rest of a flooded folder is not looked at.
constexpr std::size_t maxCopies = 1000;

// An empty path stays empty because it stands for an untitled level in the .path file. Otherwise
// "." and ".." are resolved by text alone, so "/a/b/../c.xml" becomes "/a/c.xml"; on an error the
// path is kept as given.
std::string absolute(const std::string& path)
{
    if (path.empty())
        return path;
    std::error_code ec;
    fs::path result = fs::absolute(path, ec);
    return ec ? path : result.lexically_normal().string();
}

// Valid UTF-8 (shortest forms, no surrogates) with no C0, DEL or C1 control character.
bool isCleanUtf8(const std::string& text)
{
    std::size_t i = 0, n = text.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            if (c < 0x20 || c == 0x7F)
                return false;
            ++i;
            continue;
        }
        int length = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
        if (length == 0 || i + std::size_t(length) > n)
            return false;
        // The mask keeps the payload bits of the lead byte, and each continuation byte adds six
        // more. C3 A9 has length 2: C3 & 1F is 3, and 3 << 6 | 29 gives E9.
        std::uint32_t code = c & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            unsigned char next = static_cast<unsigned char>(text[i + std::size_t(k)]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        // The smallest code that needs each length, indexed by length. C0 80 decodes to 0, below
        // 0x80, and is refused as an overlong form.
        static const std::uint32_t least[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF) ||
            (code >= 0x80 && code <= 0x9F))
            return false;
        i += std::size_t(length);
    }
    return true;
}

// Opens path for reading only if it is a regular file, without following a
// link or waiting on a FIFO; -1 otherwise.
int openRegular(const std::string& path, int flags = O_RDONLY)
{
    int fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    // Asked of the open descriptor and not of the path, so the answer holds for the very file that
    // will be read, even if the name is replaced meanwhile.
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Whether a running process holds the lock at lockPath.
bool isHeld(const std::string& lockPath)
{
    int fd = openRegular(lockPath);
    if (fd < 0)
        return false;
    // A shared, non-blocking request fails with EWOULDBLOCK while an editor has its exclusive
    // lock. If it succeeds, the close below drops it at once. A lock file that cannot be opened
    // counts as not held.
    bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

// The files of one copy, as lstat found them.
struct Parts {
    // An unset member means the folder scan met no such file.
    std::optional<struct stat> copy, path, lock;
};

// Private: a copy is the user's unsaved work.
bool writeWhole(const std::string& path, const std::string& bytes, std::string& error)
{
    if (writeFileAtomically(path, bytes, error, 0600))
        return true;
    error = path + ": " + error;
    return false;
}

// A name made of the level's file stem, safe as a file name and short.
std::string stemFor(const std::string& levelPath)
{
    // Cut to 40 bytes, then every byte but letters, digits, '-' and '_' becomes '_': "my
    // level.xml" gives "my_level". A multi-byte character may turn into several underscores.
    std::string stem = levelPath.empty() ? "untitled" : fs::path(levelPath).stem().string();
    std::string safe;
    for (char c : stem.substr(0, 40))
        safe += (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') ? c : '_';
    return safe.empty() ? "level" : safe;
}

} // namespace

std::string Directory()
{
    fs::path state = stateDirectory();
    if (state.empty())
        return {};
    fs::path dir = state / "recovery";
    std::error_code ec;
    fs::create_directories(dir, ec);
    return ec ? std::string() : dir.string();
}

std::vector<Entry> ReadFolder(const std::string& dir, std::vector<std::string>& warnings)
{
    std::vector<Entry> entries;
    struct stat dirInfo;
    if (dir.empty() || ::lstat(dir.c_str(), &dirInfo) != 0)
        return entries;
    if (!S_ISDIR(dirInfo.st_mode)) {
        warnings.push_back(dir + ": not a directory; no recovery copies read");
        return entries;
    }
    std::map<std::string, Parts> copies;
    bool capped = false;
    std::error_code ec;
    fs::directory_iterator it(dir, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        std::string ext = it->path().extension().string();
        if (ext != ".xml" && ext != ".path" && ext != ".lock")
            continue;
        // The key shared by the three files: NAME.xml, NAME.path and NAME.lock in dir all give
        // dir/NAME. The scan may meet them in any order, so nothing is judged until it ends.
        std::string base = it->path().parent_path() / it->path().stem();
        // Past the cap no new copy is taken up, but the files of those taken
        // still are: stopping at once left copies without their .path file.
        if (!copies.count(base) && copies.size() >= maxCopies) {
            if (!capped)
                warnings.push_back(dir + ": more than " + std::to_string(maxCopies) +
                                   " recovery copies; the rest are not looked at");
            capped = true;
            continue;
        }
        struct stat info;
        // lstat describes a link itself and not its target, so a link later fails the S_ISREG
        // tests. A file that vanished since it was listed is passed over.
        if (::lstat(it->path().c_str(), &info) != 0)
            continue;
        Parts& parts = copies[base];
        (ext == ".xml" ? parts.copy : ext == ".path" ? parts.path : parts.lock) = info;
    }

    for (const auto& [base, parts] : copies) {
        if (!parts.copy)
            continue; // a lock or a path file of no copy: an editor's leftover, harmless
        // A named reference: clang 14 cannot capture a structured binding.
        const std::string& name = base;
        auto skip = [&warnings, &name](const std::string& why) { warnings.push_back(name + ".xml: skipped, " + why); };
        // Checked before the lock is probed, because isHeld takes anything it cannot open for a
        // free lock.
        if (parts.lock && !S_ISREG(parts.lock->st_mode)) {
            skip("its .lock is not a regular file");
            continue;
        }
        if (parts.lock && isHeld(base + ".lock"))
            continue; // the copy of an editor that is running
        if (!S_ISREG(parts.copy->st_mode)) {
            skip("not a regular file");
            continue;
        }
        if (std::uint64_t(parts.copy->st_size) > XmlDocument::maxFileSize) {
            skip("larger than a level may be");
            continue;
        }
        if (!parts.path) {
            skip("it has no .path file");
            continue;
        }
        if (!S_ISREG(parts.path->st_mode)) {
            skip("its .path is not a regular file");
            continue;
        }
        if (std::uint64_t(parts.path->st_size) > maxPathFileBytes) {
            skip("its .path file is too long");
            continue;
        }
        int fd = openRegular(base + ".path");
        if (fd < 0) {
            skip("its .path file cannot be read");
            continue;
        }
        // Room for one byte over the limit: the size test above used the lstat result, and a file
        // that has grown since then shows itself by filling the extra byte.
        std::string level(maxPathFileBytes + 1, '\0');
        std::size_t got = 0;
        // read may return less than asked for, so it is repeated until end of file, an error or a
        // full buffer. An interrupted call is tried again.
        while (got < level.size()) {
            ssize_t n = ::read(fd, level.data() + got, level.size() - got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            got += std::size_t(n);
        }
        ::close(fd);
        level.resize(got);
        if (got > maxPathFileBytes) {
            skip("its .path file is too long");
            continue;
        }
        if (!isCleanUtf8(level)) {
            skip("its .path file is not a path (not UTF-8, or control characters)");
            continue;
        }
        entries.push_back({base + ".xml", level, std::int64_t(parts.copy->st_mtim.tv_sec)});
    }
    // The entries come in the map's order, by base name, and the stable sort keeps that order for
    // copies changed in the same second.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.changedAt < b.changedAt; });
    return entries;
}

std::vector<Entry> Pending(std::vector<std::string>& warnings)
{
    return ReadFolder(Directory(), warnings);
}

bool Discard(const Entry& entry)
{
    const std::string& copy = entry.recoveryPath;
    // The base name is cut from the path by length, so anything not ending in ".xml" is turned
    // down before a file is touched.
    if (copy.size() < 4 || copy.compare(copy.size() - 4, 4, ".xml") != 0)
        return false;
    std::string base = copy.substr(0, copy.size() - 4);
    // Held while deleting, so that no editor takes the copy meanwhile.
    int fd = ::open((base + ".lock").c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    struct stat info;
    // The lock request does not wait: if an editor holds the copy it fails, and nothing is
    // deleted. The lock file was opened with O_CREAT, so a copy that had lost its own can still be
    // claimed.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    ::unlink(copy.c_str());
    ::unlink((base + ".path").c_str());
    ::unlink((base + ".lock").c_str());
    ::close(fd);
    return true;
}

Copy::Copy(std::string dir) : dir_(std::move(dir))
{
    // What a killed save left; a running editor's saves are not touched.
    if (!dir_.empty())
        removeLeftTemporaries(dir_);
}

Copy::~Copy()
{
    Release();
}

void Copy::Release()
{
    if (lockFd_ >= 0)
        ::close(lockFd_);
    // -1 marks the lock as not held, so a second Release, such as the destructor's after Remove,
    // closes nothing, and the next Write takes a new lock.
    lockFd_ = -1;
}

bool Copy::Write(CLevelMapDoc& doc, std::string& error)
{
    if (dir_.empty()) {
        error = "no directory for recovery files";
        return false;
    }
    // Runs for the first Write, or the first after Remove. Later writes keep the same base name
    // even if the document's path has changed; the .path file, rewritten each time, carries the
    // current one.
    if (lockFd_ < 0) {
        std::random_device random;
        char tag[32];
        // Process id and random number keep editors with the same level apart: "arena.xml" in
        // process 4711 gives a name like "arena-4711-0123abcd".
        std::snprintf(tag, sizeof tag, "-%ld-%08x", long(::getpid()), unsigned(random()));
        std::string base = dir_ + "/" + stemFor(doc.path()) + tag;
        int fd = ::open((base + ".lock").c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            error = base + ".lock: " + std::strerror(errno);
            if (fd >= 0)
                ::close(fd);
            return false;
        }
        std::string pid = std::to_string(::getpid()) + "\n";
        if (::ftruncate(fd, 0) != 0 || ::write(fd, pid.data(), pid.size()) != ssize_t(pid.size())) {
            // The lock itself works without its note.
        }
        // Stored only once the lock is taken, so lockFd_ >= 0 implies that base_ names files this
        // editor owns.
        lockFd_ = fd;
        base_ = base;
    }
    // The lock is already held here, so a folder scan by another editor passes over the pair while
    // it is half written. If this save fails, the .path file is left alone.
    if (!doc.SaveCopy(base_ + ".xml", error))
        return false;
    file_ = base_ + ".xml";
    return writeWhole(base_ + ".path", absolute(doc.path()), error);
}

void Copy::Remove()
{
    // Without the lock there is no base_ to trust, so no file is touched.
    if (lockFd_ < 0)
        return;
    ::unlink((base_ + ".xml").c_str());
    ::unlink((base_ + ".path").c_str());
    ::unlink((base_ + ".lock").c_str());
    // Let go after the files are deleted, so that they stay claimed until they are gone.
    Release();
    base_.clear();
    file_.clear();
}

} // namespace Recovery

/*
 * Builds a real folder from the fuzz bytes, has Recovery::ReadFolder read it, and checks both the
 * folder and what the reading offered. The records are laid out first, with the descriptors of
 * locked files kept open; a snapshot is taken on each side of the read, and after that the locks
 * are let go. The offered entries are then held against the folder's path, the locked names and
 * the limits of XmlDocument and Recovery. The first rule found broken is returned as text.
 */
#include "RecoveryRun.h"

#include "Recovery.h"
#include "XmlDocument.h"

#include <charconv>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t maxRecords = 16;
constexpr std::size_t maxNameBytes = 64;
// 16 GiB. The length is set with ftruncate and no data is written, so a file of this size takes
// almost no disk space.
constexpr std::uint64_t maxSparseBytes = std::uint64_t(1) << 34;

// What reading must leave as it was: each file's kind, size and link target.
struct Shape {
    mode_t type = 0;
    // Stays 0 for anything but a regular file.
    off_t size = 0;
    std::string target;
    bool operator==(const Shape&) const = default;
};

std::map<std::string, Shape> snapshot(const std::string& dir)
{
    std::map<std::string, Shape> files;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        struct stat info;
        // lstat describes a link itself, so a dangling link is recorded too, and nothing is
        // opened, which could block on a FIFO.
        if (::lstat(it->path().c_str(), &info) != 0)
            continue;
        Shape shape{mode_t(info.st_mode & S_IFMT), S_ISREG(info.st_mode) ? info.st_size : 0, {}};
        if (S_ISLNK(info.st_mode))
            shape.target = fs::read_symlink(it->path(), ec).string();
        files[it->path().filename().string()] = shape;
    }
    return files;
}

// Turns raw bytes into a name that stays inside the folder: at most 64 bytes are read and slashes
// are dropped, so "../a" becomes "..a". What is left empty, "." or ".." becomes "x".
std::string fileName(std::string_view raw)
{
    std::string name;
    for (char c : raw.substr(0, maxNameBytes))
        if (c != '/')
            name += c;
    if (name.empty() || name == "." || name == "..")
        return std::string(1, 'x');
    return name;
}

bool writeAll(int fd, std::string_view bytes)
{
    // write may take fewer bytes than it was given, so the rest is offered again until none is
    // left.
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n <= 0)
            return false;
        bytes.remove_prefix(std::size_t(n));
    }
    return true;
}

// Lays one record out in dir; a lock taken for an 'l' record goes to held.
void layOut(char kind, const std::string& path, std::string_view content, std::vector<int>& held)
{
    switch (kind) {
    case 'f':
    case 'l': {
        // O_EXCL makes a record whose name is already taken do nothing, so the first record of a
        // name wins and no content is written through a link laid out earlier.
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0)
            return;
        writeAll(fd, content);
        // The lock belongs to this open file description: closing it would drop the lock, so the
        // descriptor is kept. Another open of the same file, even in this process, meets the lock.
        if (kind == 'l' && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            held.push_back(fd);
        else
            ::close(fd);
        return;
    }
    case 'd':
        ::mkdir(path.c_str(), 0700);
        return;
    case 'p':
        ::mkfifo(path.c_str(), 0600);
        return;
    case 's':
        if (!content.empty() && content.find('\0') == std::string_view::npos)
            ::symlink(std::string(content).c_str(), path.c_str());
        return;
    case 'b': {
        std::uint64_t size = 0;
        // Reads leading digits only: "12ab" gives 12. Text without digits, or a number too large
        // for 64 bits, leaves size at 0.
        std::from_chars(content.data(), content.data() + content.size(), size);
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0)
            return;
        if (::ftruncate(fd, off_t(std::min(size, maxSparseBytes))) != 0) {
            // The file stays empty: still a case worth reading.
        }
        ::close(fd);
        return;
    }
    default:
        return;
    }
}

bool isCleanText(const std::string& text)
{
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7f)
            return false;
    return true;
}

} // namespace

std::string recoveryFuzzInput(std::string_view input, const std::string& dir)
{
    std::error_code ec;
    // Clears what the previous input left. create_directories returns false for a folder that
    // still exists, so a folder that could not be removed ends the run without a finding.
    fs::remove_all(dir, ec);
    if (!fs::create_directories(dir, ec))
        return {};

    std::vector<int> held;
    std::vector<std::string> heldNames;
    // Empty records count towards the limit as well. The input "fa.xml:hi", a zero byte, then
    // "la.lock:" lays out a.xml holding "hi" and a locked a.lock.
    for (std::size_t records = 0; !input.empty() && records < maxRecords; ++records) {
        std::size_t end = input.find('\0');
        std::string_view record = input.substr(0, end);
        input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
        if (record.empty())
            continue;
        char kind = record[0];
        record.remove_prefix(1);
        std::size_t colon = record.find(':');
        std::string name = fileName(record.substr(0, colon));
        std::string_view content = colon == std::string_view::npos ? std::string_view() : record.substr(colon + 1);
        std::size_t heldBefore = held.size();
        layOut(kind, dir + "/" + name, content, held);
        // held grows only when the lock was really taken, so heldNames lists no file that could
        // not be made or locked.
        if (held.size() > heldBefore)
            heldNames.push_back(name);
    }

    const std::map<std::string, Shape> before = snapshot(dir);
    std::vector<std::string> warnings;
    std::vector<Recovery::Entry> entries = Recovery::ReadFolder(dir, warnings);
    const std::map<std::string, Shape> after = snapshot(dir);
    // The locks must last until the read is over, or the held copies would look free to it.
    for (int fd : held)
        ::close(fd);

    if (after != before)
        return "reading the recovery folder changed it";
    if (warnings.size() > before.size())
        return "more warnings than files";
    std::int64_t last = INT64_MIN;
    for (const Recovery::Entry& entry : entries) {
        const std::string& copy = entry.recoveryPath;
        // The least length is dir, a slash and ".xml". With dir "/tmp/r" (6), "/tmp/r/a.xml" has
        // 12 characters, at least 11, and its stem is 12 - 6 - 5 = 1 character, "a".
        if (copy.size() < dir.size() + 5 || copy.compare(0, dir.size() + 1, dir + "/") != 0 ||
            copy.compare(copy.size() - 4, 4, ".xml") != 0)
            return "a copy offered outside the folder or not named .xml: " + copy;
        std::string stem = copy.substr(dir.size() + 1, copy.size() - dir.size() - 5);
        struct stat info;
        if (::lstat(copy.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
            return "a copy offered that is not a regular file: " + copy;
        if (std::uint64_t(info.st_size) > XmlDocument::maxFileSize)
            return "a copy offered that is larger than a level may be";
        // The lock of a copy shares its stem: "a.lock" guards "a.xml".
        for (const std::string& name : heldNames)
            if (name == stem + ".lock")
                return "a copy offered whose editor holds its lock";
        if (entry.levelPath.size() > Recovery::maxPathFileBytes || !isCleanText(entry.levelPath))
            return "a level path offered that is too long or holds control characters";
        // Equal times are in order; only a step back in time is a finding.
        if (entry.changedAt < last)
            return "copies offered out of order";
        last = entry.changedAt;
    }
    return {};
}

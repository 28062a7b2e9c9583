/*
 * Replaces a file by writing a temporary beside it, flushing it and renaming it over the target,
 * and clears away temporaries left by dead processes. writeFileAtomically takes a process-wide
 * mutex, then holds ending signals back through HeldSignals until the outcome is settled. The
 * writer's pid in the temporary's name links the two halves: temporaryPid reads it back, and
 * removeLeftTemporaries deletes a file only if that process is gone. A change to the name's form
 * has to be made in both the writer and temporaryPid.
 */
#include "AtomicFile.h"

#include <atomic>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const std::string_view temporaryMark = ".coilrun-tmp-";
// The target's name in a temporary's name is cut short to stay within NAME_MAX.
constexpr std::size_t maxTargetNameInTemporary = 160;

// At most 160 + 13 bytes, and a pid of 10 digits, a dash and 6 characters bring the whole name to
// 190. Targets that share their first 160 bytes share a prefix.
std::string temporaryPrefix(const std::string& targetName)
{
    return targetName.substr(0, maxTargetNameInTemporary) + std::string(temporaryMark);
}

const int heldSignals[] = {SIGTERM, SIGINT, SIGHUP};
std::atomic<int> pendingSignal{0};

// Only stores the number, because a handler can interrupt any code, even an allocation under way.
void holdSignal(int signal)
{
    pendingSignal = signal;
}

// Holds back the ending signals at their default action for its lifetime, then
// delivers the first that came.
class HeldSignals {
public:
    HeldSignals()
    {
        // Not undone by the destructor: from here on, passing the file-size limit shows up as a
        // failed write.
        std::signal(SIGXFSZ, SIG_IGN);
        pendingSignal = 0;
        struct sigaction hold {};
        hold.sa_handler = holdSignal;
        sigemptyset(&hold.sa_mask);
        hold.sa_flags = SA_RESTART;
        for (std::size_t i = 0; i < std::size(heldSignals); ++i) {
            struct sigaction before {};
            ::sigaction(heldSignals[i], nullptr, &before);
            // With SA_SIGINFO the handler is in the other field, so sa_handler says nothing about
            // the default. Ignored signals and the program's own handlers are left as they are.
            held_[i] = before.sa_handler == SIG_DFL && !(before.sa_flags & SA_SIGINFO);
            if (held_[i])
                ::sigaction(heldSignals[i], &hold, nullptr);
        }
    }
    ~HeldSignals()
    {
        struct sigaction standard {};
        standard.sa_handler = SIG_DFL;
        sigemptyset(&standard.sa_mask);
        for (std::size_t i = 0; i < std::size(heldSignals); ++i)
            if (held_[i])
                ::sigaction(heldSignals[i], &standard, nullptr);
        // The default action has to be back first, or holdSignal would catch this signal again. It
        // normally ends the program here, before the caller of writeFileAtomically sees a result.
        if (int signal = pendingSignal.exchange(0))
            ::raise(signal);
    }
    HeldSignals(const HeldSignals&) = delete;
    HeldSignals& operator=(const HeldSignals&) = delete;

private:
    bool held_[std::size(heldSignals)] = {};
};

mode_t lessUmask(mode_t mode)
{
    // The umask can only be read by setting it, hence the two calls. It is applied by hand because
    // fchmod ignores it: 0666 with umask 022 gives 0644.
    mode_t mask = ::umask(0);
    ::umask(mask);
    return mode & ~mask;
}

bool writeAll(int fd, std::string_view bytes)
{
    // write may take only part of the bytes, so the rest is offered again; empty input succeeds at
    // once.
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write of nothing sets no errno, so one is supplied for the caller's message.
            if (n == 0)
                errno = EIO;
            return false;
        }
        bytes.remove_prefix(std::size_t(n));
    }
    return true;
}

// The name's pid, when name is a temporary of this pattern (of target, when given).
bool temporaryPid(const std::string& name, const std::string& target, long& pid)
{
    // The last mark counts, as the target's own name may contain it. In
    // "a.xml.coilrun-tmp-4321-a1B2c3" the rest is "4321-a1B2c3": the dash is at 4, and 11 - 4 - 1
    // = 6 characters follow.
    std::size_t mark = name.rfind(temporaryMark);
    if (mark == std::string::npos || mark == 0)
        return false;
    if (!target.empty() && name.compare(0, mark + temporaryMark.size(), temporaryPrefix(target)) != 0)
        return false;
    std::string rest = name.substr(mark + temporaryMark.size());
    std::size_t dash = rest.find('-');
    if (dash == 0 || dash == std::string::npos || rest.size() - dash - 1 != 6)
        return false;
    pid = 0;
    for (std::size_t i = 0; i < dash; ++i) {
        // The limit is tested before another digit is added, so pid stays at or below 1000000009
        // and fits a 32-bit pid_t.
        if (rest[i] < '0' || rest[i] > '9' || pid > 100000000)
            return false;
        pid = pid * 10 + (rest[i] - '0');
    }
    for (std::size_t i = dash + 1; i < rest.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(rest[i])))
            return false;
    // Zero is refused because kill would take it as the caller's whole process group.
    return pid > 0;
}

} // namespace

bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string& error, mode_t newFileMode)
{
    // One save at a time: the signal dispositions are the process's.
    static std::mutex saving;
    std::lock_guard<std::mutex> lock(saving);
    // Declared after the lock, so it is destroyed first: the signal actions are restored before
    // another save can begin.
    HeldSignals held;

    struct stat target {};
    bool exists = ::stat(path.c_str(), &target) == 0;
    if (exists && S_ISDIR(target.st_mode)) {
        error = std::strerror(EISDIR);
        return false;
    }
    if (exists && !S_ISREG(target.st_mode)) {
        error = "not a regular file";
        return false;
    }
    const std::filesystem::path file(path);
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    // It must be in the target's folder, since rename cannot cross file systems.
    std::string temp =
        (folder / temporaryPrefix(file.filename().string())).string() + std::to_string(::getpid()) + "-XXXXXX";
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    bool ok = ::fchmod(fd, exists ? (target.st_mode & 07777) : lessUmask(newFileMode)) == 0;
    ok = ok && writeAll(fd, bytes);
    // The data must reach the disk before the rename, or a power cut could leave the new name on
    // incomplete contents.
    ok = ok && ::fsync(fd) == 0;
    // Kept now, as close may change errno. A failing close counts as well, since some file systems
    // report write errors only then.
    int failure = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        failure = errno;
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        failure = errno;
    }
    if (!ok) {
        error = std::strerror(failure ? failure : EIO);
        ::unlink(temp.c_str());
        return false;
    }
    // The rename is only as durable as the folder that holds it; a folder that
    // cannot be flushed leaves the file in place all the same.
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

int removeLeftTemporaries(const std::filesystem::path& directory, const std::string& target)
{
    int removed = 0;
    std::error_code ec;
    // A directory that cannot be opened sets ec, so the loop does not run and the result is 0.
    for (std::filesystem::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
        long pid = 0;
        if (!temporaryPid(it->path().filename().string(), target, pid))
            continue;
        struct stat info {};
        if (::lstat(it->path().c_str(), &info) != 0 || !S_ISREG(info.st_mode))
            continue;
        // A running writer's file, or one of a process that may be (EPERM).
        if (::kill(pid_t(pid), 0) == 0 || errno != ESRCH)
            continue;
        if (::unlink(it->path().c_str()) == 0)
            ++removed;
    }
    return removed;
}

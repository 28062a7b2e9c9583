#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CLevelMapDoc;

// Copies of modified levels, so that a crash, a kill or a logout loses little.
// They live under $XDG_STATE_HOME/coilrun/recovery (default
// ~/.local/state/coilrun/recovery). Every running editor owns its own copy:
// NAME.xml (the level), NAME.path (the level's path, empty for an untitled
// level) and NAME.lock, which the editor holds locked (flock) while it runs,
// with its process id inside. The system drops the lock when the process ends
// however it ends, so a copy whose lock is free belongs to an editor that is
// gone, and only such copies are offered at start.
namespace Recovery {

// The largest .path file read; anything longer is not one an editor wrote.
inline constexpr std::size_t maxPathFileBytes = 4096;

// A copy left by an editor that is no longer running.
struct Entry {
    // The copy itself (NAME.xml).
    std::string recoveryPath;
    // The level it stands for; empty for an untitled level.
    std::string levelPath;
    // When the copy was last written, seconds since the epoch.
    std::int64_t changedAt = 0;
};

// The directory, created when missing; empty when there is no home to put it in.
std::string Directory();

// Reads the recovery folder dir, which anyone may have filled with anything,
// and returns the copies whose editor is no longer running, oldest first.
// Reads only: creates, writes, locks for longer than a probe and deletes
// nothing; follows no symbolic link; never opens anything but a regular file
// and never blocks (FIFOs, sockets, devices and directories are not opened);
// reads at most maxPathFileBytes of a .path file and nothing of a copy but its
// size and time. A copy that is not as an editor writes it (any of its three
// files not a regular file, a copy larger than a level may be, a .path file
// missing, too long, not valid UTF-8 or holding control characters) is skipped
// with one line in warnings. A copy whose lock is held belongs to a running
// editor and is skipped silently, as are files that belong to no copy. A dir
// that does not exist gives nothing.
std::vector<Entry> ReadFolder(const std::string& dir, std::vector<std::string>& warnings);

// ReadFolder of Directory().
std::vector<Entry> Pending(std::vector<std::string>& warnings);

// Deletes a copy the user chose to discard, unless an editor holds it.
// Returns whether it is gone.
bool Discard(const Entry& entry);

// This editor's recovery copy. The first Write names it after the level and
// this process, takes its lock and keeps it until Remove or destruction.
class Copy {
public:
    // dir: where the copy goes (Directory() unless a test says otherwise).
    // Removes the temporary files that killed editors left in it.
    explicit Copy(std::string dir = Directory());
    // Lets go of the lock and leaves the files: an editor ending without a
    // clean exit leaves its copy for the next start to offer.
    ~Copy();
    Copy(const Copy&) = delete;
    Copy& operator=(const Copy&) = delete;

    // Writes doc's level (everything or nothing) and its path as this editor's
    // copy. Returns false with error when there is no directory, the lock
    // cannot be taken or a file cannot be written.
    bool Write(CLevelMapDoc& doc, std::string& error);
    // Deletes the copy and its lock (the level was saved, or the editor closes
    // cleanly). Nothing when nothing was written.
    void Remove();
    // The copy's path once written, else empty.
    const std::string& file() const { return file_; }

private:
    void Release();

    std::string dir_;
    std::string base_; // directory and NAME, without extension
    std::string file_;
    int lockFd_ = -1;
};

} // namespace Recovery

#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <sys/types.h>

// How every file the programs write replaces the one before it: the bytes go
// to a new file beside the target, named TARGET.coilrun-tmp-PID-XXXXXX, which
// is flushed to disk and renamed over the target, and the folder is flushed
// after the rename. A reader sees the old file or the new one, never part of
// either; a crash or a kill at any moment leaves the old file whole.
//
// While it writes, SIGTERM, SIGINT and SIGHUP left at their default action are
// held back and delivered (ending the program) once the file is in place or
// abandoned; handlers the program installed are left alone. SIGXFSZ is ignored
// from the first write on, for the whole process, so that a file-size limit
// fails the write (EFBIG) instead of killing the program.

// Replaces the file at path with bytes. The file keeps its permissions; a new
// one gets newFileMode less the umask. Returns false with error set to the
// system's reason ("No space left on device", "File too large", "Permission
// denied", "Is a directory", "not a regular file") when anything fails: the
// old file is then untouched and no temporary file is left.
bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string& error,
                         mode_t newFileMode = 0666);

// Removes from directory the temporary files that writers which are no longer
// running left behind (a kill or a power cut during a save): only names of the
// pattern above, only regular files, only when no process of that id is
// running. With target set, only those of that target's name. Returns how many
// were removed.
int removeLeftTemporaries(const std::filesystem::path& directory, const std::string& target = {});

#pragma once

#include <string>
#include <vector>

class CLevelMapDoc;

// Copies of modified levels written now and then, so that a crash or a killed
// editor loses little: one recovery file per level path (one for all untitled
// levels) under $XDG_STATE_HOME/coilrun/recovery (default
// ~/.local/state/coilrun/recovery), with the level's path beside it.
namespace Recovery {

struct Entry {
    // The recovery copy.
    std::string recoveryPath;
    // The level it stands for; empty for an untitled level.
    std::string levelPath;
};

// The directory, created when missing; empty when there is no home to put it in.
std::string Directory();
// The recovery copy's path for a level path ("" for untitled).
std::string FileFor(const std::string& levelPath);
// Writes the document's level (safely) as the recovery copy of its path.
bool Write(CLevelMapDoc& doc, std::string& error);
// Removes the recovery copy of a level path, if any.
void Remove(const std::string& levelPath);
// The recovery copies worth offering: those newer than their level, or whose
// level is untitled or gone. Oldest first.
std::vector<Entry> Pending();

} // namespace Recovery

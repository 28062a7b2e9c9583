#pragma once

#include <filesystem>
#include <string>

// Where the programs' files are found. They name them relative to the working
// directory ("../data/...", "../Levels/...", the editor's "res/..."), which a
// checkout's build/bin satisfies; an installed program run from anywhere else
// finds the same files under its share directory.

// PREFIX/share/coilrun for the running program at PREFIX/bin, found from the
// executable's own location; empty when that directory does not exist.
const std::filesystem::path& installedDataRoot();

// The path itself when it exists from the working directory (or is absolute,
// or empty); otherwise, when the same file or directory exists under root (the
// path with one leading "../" dropped), that one; otherwise the path unchanged,
// so that the caller's own failure handling applies.
std::string resolveDataPath(const std::string& path, const std::filesystem::path& root);
// The same against installedDataRoot().
std::string resolveDataPath(const std::string& path);

// What the programs can lose without loss to the user (the editor's recovery
// copies): $XDG_STATE_HOME/coilrun, with ~/.local/state/coilrun when the
// variable is unset or not an absolute path; empty when there is no absolute
// home either. Not created here.
std::filesystem::path stateDirectory();

// The player's records (best scores, recorded games): $XDG_DATA_HOME/coilrun,
// with ~/.local/share/coilrun as above; empty without a home. Not created here.
std::filesystem::path dataDirectory();

// dataDirectory() / name, after bringing name over from the state directory,
// where versions before 0.2 kept the records: moved once, only when it is
// there and not yet in the data directory, by a rename, or across file systems
// by a copy renamed into place before the old one is removed, so that a
// failure at any point leaves the records whole in one place or the other.
// Empty when there is no data directory. A move that fails is left for the
// next start; its reason goes to standard error.
std::filesystem::path playerRecordPath(const std::string& name);

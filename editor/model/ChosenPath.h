#pragma once

#include <cstddef>
#include <string>

// The rules for a path the user chooses for a level to store (a texture, a
// cube map's images).

// No longer path names a file on this system (PATH_MAX counts the final nul).
inline constexpr std::size_t maxStoredPathLength = 4095;

// A path can be written into a level and read back only without a double
// quote, a carriage return or a line feed, and names a file only when it is at
// most maxStoredPathLength long. Returns the message to show for a path that
// breaks a rule (the path in it cut as ShownText cuts), or the empty text.
std::string CheckStorablePath(const std::string& path);

// The path to store for a chosen file: relative to the working directory
// ("../data/Textures/x.jpg") when the file lies in the tree the editor runs
// from (the working directory's parent, or the data directory it links to),
// so that levels stay portable; otherwise the path as chosen.
std::string StoredPathFor(const std::string& chosen);

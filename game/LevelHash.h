#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// FNV-1a (64 bits) of a level's bytes: a recorded game names the level it was
// played on by this, so that a changed level is told apart from the one played.
std::uint64_t levelHash(std::string_view bytes);
// The hash of the regular file at path (read with the level reader's size
// cap); false with error set when it cannot be read.
bool levelFileHash(const std::string& path, std::uint64_t& hash, std::string& error);

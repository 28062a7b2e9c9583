#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// FNV-1a (64 bits) of a level's bytes: a recorded game names the level it was
// played on by this, and the editor tells a file changed on disk by it.
std::uint64_t levelHash(std::string_view bytes);
// The hash of the regular file at path, of at most maxBytes (the level
// reader's cap); false with error set when it cannot be read.
bool levelFileHash(const std::string& path, std::size_t maxBytes, std::uint64_t& hash, std::string& error);

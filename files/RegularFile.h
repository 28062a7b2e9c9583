#pragma once

#include <cstddef>
#include <string>

// Reads the whole regular file at path into bytes, as every reader of level
// and image files must: a FIFO, a device or a directory is refused at once
// without waiting for a writer, and a file of more than maxBytes is refused
// before it is held in memory (also when it grows while being read). Returns
// false with error set to "cannot open file: REASON", "cannot open file: not
// a regular file", "file too large: more than N MB" or "cannot read file:
// REASON"; bytes is then unspecified.
bool readRegularFile(const std::string& path, std::size_t maxBytes, std::string& bytes, std::string& error);

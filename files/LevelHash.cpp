/*
 * Hashes level bytes with 64-bit FNV-1a, wrapping on overflow; levelFileHash leaves hash untouched
 * when the file cannot be read within maxBytes.
 */
#include "LevelHash.h"

#include "RegularFile.h"

std::uint64_t levelHash(std::string_view bytes)
{
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

bool levelFileHash(const std::string& path, std::size_t maxBytes, std::uint64_t& hash, std::string& error)
{
    std::string bytes;
    if (!readRegularFile(path, maxBytes, bytes, error))
        return false;
    hash = levelHash(bytes);
    return true;
}

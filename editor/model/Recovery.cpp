#include "Recovery.h"

#include "CLevelMapDoc.h"
#include "DataPaths.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace Recovery {

namespace {

// FNV-1a: a stable short name for a path.
std::string hashOf(const std::string& text)
{
    std::uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    char buffer[17];
    std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(hash));
    return buffer;
}

std::string absolute(const std::string& path)
{
    if (path.empty())
        return path;
    std::error_code ec;
    fs::path result = fs::absolute(path, ec);
    return ec ? path : result.lexically_normal().string();
}

} // namespace

std::string Directory()
{
    fs::path state = stateDirectory();
    if (state.empty())
        return {};
    fs::path dir = state / "recovery";
    std::error_code ec;
    fs::create_directories(dir, ec);
    return ec ? std::string() : dir.string();
}

std::string FileFor(const std::string& levelPath)
{
    std::string dir = Directory();
    if (dir.empty())
        return {};
    std::string level = absolute(levelPath);
    std::string stem = level.empty() ? "untitled" : fs::path(level).stem().string();
    return dir + "/" + stem + "-" + hashOf(level) + ".xml";
}

bool Write(CLevelMapDoc& doc, std::string& error)
{
    std::string file = FileFor(doc.path());
    if (file.empty()) {
        error = "no directory for recovery files";
        return false;
    }
    if (!doc.SaveCopy(file, error))
        return false;
    std::ofstream side(file + ".path", std::ios::trunc);
    side << absolute(doc.path());
    if (!side) {
        error = file + ".path: cannot be written";
        return false;
    }
    return true;
}

void Remove(const std::string& levelPath)
{
    std::string file = FileFor(levelPath);
    if (file.empty())
        return;
    std::error_code ec;
    fs::remove(file, ec);
    fs::remove(file + ".path", ec);
}

std::vector<Entry> Pending()
{
    std::vector<std::pair<fs::file_time_type, Entry>> found;
    std::string dir = Directory();
    if (dir.empty())
        return {};
    std::error_code ec;
    for (const auto& item : fs::directory_iterator(dir, ec)) {
        const fs::path& path = item.path();
        if (path.extension() != ".xml" || !item.is_regular_file(ec))
            continue;
        std::ifstream side(path.string() + ".path");
        if (!side)
            continue;
        std::stringstream level;
        level << side.rdbuf();
        Entry entry{path.string(), level.str()};
        auto copyTime = fs::last_write_time(path, ec);
        if (ec)
            continue;
        if (!entry.levelPath.empty()) {
            auto levelTime = fs::last_write_time(entry.levelPath, ec);
            if (!ec && levelTime >= copyTime)
                continue;
            ec.clear();
        }
        found.emplace_back(copyTime, entry);
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Entry> entries;
    for (auto& [time, entry] : found)
        entries.push_back(entry);
    return entries;
}

} // namespace Recovery

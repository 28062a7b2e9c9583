/*
 * Finds the data and state directories, giving an empty path when there is none; errors go to
 * error codes, not exceptions, in the file system queries.
 */
#include "DataPaths.h"

#include <cstdlib>
#include <system_error>

const std::filesystem::path& installedDataRoot()
{
    // Worked out once, on the first call. A program at /usr/bin/game gives /usr/share/coilrun.
    static const std::filesystem::path root = [] {
        std::error_code ec;
        std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        if (ec)
            return std::filesystem::path();
        std::filesystem::path share = exe.parent_path().parent_path() / "share" / "coilrun";
        return std::filesystem::is_directory(share, ec) ? share : std::filesystem::path();
    }();
    return root;
}

std::string resolveDataPath(const std::string& path, const std::filesystem::path& root)
{
    std::error_code ec;
    // The empty test comes first because front() needs at least one character.
    if (path.empty() || root.empty() || path.front() == '/' || std::filesystem::exists(path, ec))
        return path;
    std::string_view rest = path;
    // With root /usr/share/coilrun, "../data/a.png" is looked for at
    // /usr/share/coilrun/data/a.png.
    if (rest.starts_with("../"))
        rest.remove_prefix(3);
    std::filesystem::path installed = root / rest;
    if (std::filesystem::exists(installed, ec))
        return installed.string();
    return path;
}

std::string resolveDataPath(const std::string& path)
{
    return resolveDataPath(path, installedDataRoot());
}

std::filesystem::path stateDirectory()
{
    // A relative value is passed over, and HOME is tried next.
    if (const char* state = std::getenv("XDG_STATE_HOME"); state && state[0] == '/')
        return std::filesystem::path(state) / "coilrun";
    if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        return std::filesystem::path(home) / ".local" / "state" / "coilrun";
    return {};
}

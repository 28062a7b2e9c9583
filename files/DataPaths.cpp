/*
 * Finds shipped data and the user's own directories from the executable's place and the
 * environment. resolveDataPath prefers the working directory and falls back to the installed root,
 * while stateDirectory and dataDirectory share xdgDirectory's rules. playerRecordPath also moves a
 * record from the state directory to the data directory through moveRecord, whose exceptions it
 * catches and reports, so a failed move does not stop the caller.
 */
#include "DataPaths.h"

#include <cstdio>
#include <cstdlib>
#include <system_error>

const std::filesystem::path& installedDataRoot()
{
    // Worked out once, on first use, and an empty result is kept too. A program at /usr/bin/editor
    // gives /usr/share/coilrun if that is a directory.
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
    if (path.empty() || root.empty() || path.front() == '/' || std::filesystem::exists(path, ec))
        return path;
    // With root /usr/share/coilrun, "../data/a.png" becomes /usr/share/coilrun/data/a.png, and
    // "res/a.png" goes under root as it is.
    std::string_view rest = path;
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

namespace {

// $variable/coilrun, or ~/fallback/coilrun when it is unset or relative.
std::filesystem::path xdgDirectory(const char* variable, const char* fallback)
{
    if (const char* set = std::getenv(variable); set && set[0] == '/')
        return std::filesystem::path(set) / "coilrun";
    if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        return std::filesystem::path(home) / fallback / "coilrun";
    return {};
}

// Moves from to to, which does not exist; across file systems as a copy next
// to to, renamed into place, and only then the original removed.
void moveRecord(const std::filesystem::path& from, const std::filesystem::path& to)
{
    std::error_code ec;
    std::filesystem::create_directories(to.parent_path(), ec);
    if (ec)
        throw std::filesystem::filesystem_error("cannot make the data directory", to.parent_path(), ec);
    // Enough within one file system. It could replace an existing file, which is why
    // playerRecordPath first checks that nothing is at the target.
    std::filesystem::rename(from, to, ec);
    if (!ec)
        return;
    if (ec != std::errc::cross_device_link)
        throw std::filesystem::filesystem_error("cannot move", from, to, ec);
    std::filesystem::path copy = to;
    copy += ".moving";
    // Clears what an interrupted earlier copy left, which would otherwise be in the way of the new
    // one.
    std::filesystem::remove_all(copy);
    std::filesystem::copy(from, copy, std::filesystem::copy_options::recursive);
    // Only a complete copy gets the final name. If the removal after it fails, the record is in
    // both places and the next call uses the new one.
    std::filesystem::rename(copy, to);
    std::filesystem::remove_all(from);
}

} // namespace

std::filesystem::path stateDirectory()
{
    return xdgDirectory("XDG_STATE_HOME", ".local/state");
}

std::filesystem::path dataDirectory()
{
    return xdgDirectory("XDG_DATA_HOME", ".local/share");
}

std::filesystem::path playerRecordPath(const std::string& name)
{
    const std::filesystem::path data = dataDirectory();
    if (data.empty())
        return {};
    const std::filesystem::path to = data / name;
    const std::filesystem::path state = stateDirectory();
    std::error_code ec;
    // symlink_status does not follow links, so even a dangling link counts as present and is not
    // replaced. A status that cannot be read also leaves everything where it is.
    if (state.empty() || state == data || std::filesystem::symlink_status(to, ec).type() !=
                                               std::filesystem::file_type::not_found)
        return to;
    const std::filesystem::path from = state / name;
    if (std::filesystem::symlink_status(from, ec).type() == std::filesystem::file_type::not_found)
        return to;
    try {
        moveRecord(from, to);
    } catch (const std::filesystem::filesystem_error& error) {
        std::fprintf(stderr, "Warning: %s was not moved to %s: %s\n", from.c_str(), to.c_str(),
                     error.code().message().c_str());
    }
    return to;
}

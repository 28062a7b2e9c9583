#include "ChosenPath.h"
#include "ShownText.h"

#include <filesystem>

namespace fs = std::filesystem;

std::string CheckStorablePath(const std::string& path)
{
    if (path.size() > maxStoredPathLength)
        return "This path cannot name a file, because it is " + std::to_string(path.size()) +
               " characters long (at most " + std::to_string(maxStoredPathLength) + "):\n" + ShownText(path);
    if (path.find_first_of("\"\r\n") == std::string::npos)
        return {};
    return "This path cannot be stored in a level file, because it holds a double quote or a line break:\n" +
           ShownText(path);
}

namespace {

// path made relative to base when it lies inside it, else empty.
std::string inside(const fs::path& path, const fs::path& base)
{
    fs::path rel = path.lexically_relative(base);
    if (rel.empty() || *rel.begin() == "..")
        return {};
    return rel.generic_string();
}

} // namespace

std::string StoredPathFor(const std::string& chosen)
{
    std::error_code ec;
    fs::path file = fs::weakly_canonical(fs::absolute(chosen, ec), ec);
    if (ec)
        return chosen;
    fs::path top = fs::weakly_canonical(fs::current_path(ec) / "..", ec);
    if (ec)
        return chosen;
    // The data and level directories may be links out of the tree (the build
    // directory links to the checkout's): a file reached through the link's
    // target still belongs under the link's name.
    for (const char* name : {"data", "Levels"}) {
        fs::path target = fs::weakly_canonical(top / name, ec);
        if (ec)
            continue;
        std::string rel = inside(file, target);
        if (!rel.empty())
            return std::string("../") + name + "/" + rel;
    }
    std::string rel = inside(file, top);
    if (!rel.empty())
        return "../" + rel;
    return chosen;
}

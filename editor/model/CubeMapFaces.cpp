#include "CubeMapFaces.h"

#include "CubeMap.h"

#include <filesystem>

bool CubeMapBaseFromFace(const std::string& facePath, std::string& base, std::string& error)
{
    std::size_t nameStart = facePath.find_last_of('/');
    nameStart = nameStart == std::string::npos ? 0 : nameStart + 1;
    std::size_t dot = facePath.rfind('.');
    std::size_t stemEnd = dot == std::string::npos || dot < nameStart ? facePath.size() : dot;

    std::string suffixes;
    std::string candidate;
    for (int face = 0; face < 6; ++face) {
        // With a base name of no extension the loader appends the bare suffix.
        std::string suffix = CubeMap::faceFileName("", face);
        suffixes += (face == 0 ? "" : face == 5 ? " or " : ", ") + suffix;
        if (stemEnd - nameStart > suffix.size() &&
            facePath.compare(stemEnd - suffix.size(), suffix.size(), suffix) == 0) {
            std::string guess = facePath.substr(0, stemEnd - suffix.size()) + facePath.substr(stemEnd);
            // The loader must find this file again from the base name (a name
            // without an extension in a folder with a dot would not be).
            if (CubeMap::faceFileName(guess, face) == facePath)
                candidate = guess;
        }
    }
    if (candidate.empty()) {
        error = "This image is not a face of a cube map: its name must end in " + suffixes +
                " before the extension, for example lake_negy.jpg.\n" + facePath;
        return false;
    }
    for (int face = 0; face < 6; ++face) {
        std::string file = CubeMap::faceFileName(candidate, face);
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) {
            error = "A cube map needs all six face images, and this one does not exist:\n" + file;
            return false;
        }
    }
    base = candidate;
    return true;
}

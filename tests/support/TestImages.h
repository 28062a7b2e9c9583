#pragma once

#include <IL/il.h>

#include <array>
#include <filesystem>
#include <string>

using Colour = std::array<float, 3>;

// Writes an image file through DevIL: uniform colour, or with its upper half in
// upperHalf; RGBA (opaque) when alpha is asked. Starts the image library, so a
// GL context must be current. Returns false when the file cannot be written.
bool saveTestImage(const std::filesystem::path& file, ILenum type, const Colour& colour, int width, int height,
                   bool alpha = false, const Colour* upperHalf = nullptr);

// A fresh directory root/ under the temporary directory with root/bin and
// root/data, and the working directory moved into root/bin so that the
// programs' "../data/..." paths land in it. The destructor moves back and
// removes the whole tree.
class TempDataTree {
public:
    TempDataTree();
    ~TempDataTree();
    TempDataTree(const TempDataTree&) = delete;
    TempDataTree& operator=(const TempDataTree&) = delete;

    bool valid() const { return !root_.empty(); }
    const std::filesystem::path& root() const { return root_; }
    // root/data/relative, with its parent directories created.
    std::filesystem::path data(const std::string& relative) const;

private:
    std::filesystem::path previousDir_;
    std::filesystem::path root_;
};

/*
 * Writes plain-coloured image files through DevIL and sets up a throwaway directory tree to hold
 * them. TempDataTree moves the working directory of the whole process, so nested trees must be
 * destroyed in reverse order.
 */
#include "TestImages.h"

#include "ImageLibrary.h"

#include <cmath>
#include <cstdlib>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

bool saveTestImage(const fs::path& file, ILenum type, const Colour& colour, int width, int height, bool alpha,
                   const Colour* upperHalf)
{
    if (!initImageLibrary())
        return false;
    int channels = alpha ? 4 : 3;
    std::vector<ILubyte> pixels(static_cast<std::size_t>(width * height * channels));
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        // For a 2x2 RGB image, byte 7 is channel 1 of pixel 2, which lies in row 1 and so in the
        // upper half.
        int channel = static_cast<int>(i % channels);
        // DevIL keeps the bottom row first.
        bool upper = upperHalf && static_cast<int>(i / channels) / width >= height / 2;
        const Colour& c = upper ? *upperHalf : colour;
        pixels[i] = channel == 3 ? 255 : static_cast<ILubyte>(std::lround(c[channel] * 255));
    }
    ILuint image = 0;
    ilGenImages(1, &image);
    ilBindImage(image);
    ilTexImage(width, height, 1, static_cast<ILubyte>(channels), alpha ? IL_RGBA : IL_RGB, IL_UNSIGNED_BYTE,
               pixels.data());
    // Without this DevIL refuses to replace an existing file.
    ilEnable(IL_FILE_OVERWRITE);
    bool saved = ilSave(type, file.c_str());
    ilDeleteImages(1, &image);
    return saved;
}

TempDataTree::TempDataTree()
{
    std::string pattern = (fs::temp_directory_path() / "coilrun-data-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return;
    std::error_code error;
    fs::create_directories(fs::path(pattern) / "bin", error);
    fs::create_directories(fs::path(pattern) / "data", error);
    previousDir_ = fs::current_path(error);
    fs::current_path(fs::path(pattern) / "bin", error);
    // Each call resets error, so this reflects the move into bin, which also fails if bin was not
    // created.
    if (!error)
        root_ = pattern;
}

TempDataTree::~TempDataTree()
{
    std::error_code error;
    // Moves out first, so that the working directory is not inside the tree being removed.
    if (!previousDir_.empty())
        fs::current_path(previousDir_, error);
    if (!root_.empty())
        fs::remove_all(root_, error);
}

fs::path TempDataTree::data(const std::string& relative) const
{
    fs::path path = root_ / "data" / relative;
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    return path;
}

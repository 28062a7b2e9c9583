/*
 * Gives tests temporary files, whole-file reading and writing, and the sorted list of shipped
 * levels. Contents pass through in binary mode, so bytes are kept as they are; readFile returns an
 * empty string for a file it cannot open.
 */
#include "TestFiles.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

TempFile::TempFile(const std::string& contents, const std::string& suffix)
{
    const char* dir = std::getenv("TMPDIR");
    std::string pattern = std::string(dir && *dir ? dir : "/tmp") + "/coilrun-test-XXXXXX" + suffix;
    // mkstemps fills in the XXXXXX in place and needs the suffix length to find it.
    int fd = mkstemps(pattern.data(), static_cast<int>(suffix.size()));
    if (fd >= 0)
        close(fd);
    path_ = pattern;
    writeFile(path_, contents);
}

TempFile::~TempFile()
{
    std::remove(path_.c_str());
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void writeFile(const std::string& path, const std::string& contents)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << contents;
}

std::vector<std::filesystem::path> shippedLevels()
{
    std::vector<std::filesystem::path> levels;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(COILRUN_SOURCE_DIR) + "/Levels"))
        if (entry.path().extension() == ".xml")
            levels.push_back(entry.path());
    // Directory iteration has no specified order.
    std::sort(levels.begin(), levels.end());
    return levels;
}

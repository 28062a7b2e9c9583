#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

// A file under the system temporary directory, removed when this goes out of scope.
class TempFile {
public:
    explicit TempFile(const std::string& contents = {}, const std::string& suffix = ".xml");
    ~TempFile();
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

std::string readFile(const std::string& path);

// The shipped levels (the .xml files of the source tree's Levels folder), in
// byte order of their names: the programs find them as "../Levels/" + filename().
std::vector<std::filesystem::path> shippedLevels();
void writeFile(const std::string& path, const std::string& contents);

// Runs write(FILE*) on an in-memory file and returns what it wrote.
template <typename F>
std::string captureWrite(F&& write)
{
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* file = open_memstream(&buffer, &size);
    write(file);
    std::fclose(file);
    std::string result(buffer, size);
    std::free(buffer);
    return result;
}

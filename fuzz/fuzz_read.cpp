// libFuzzer target: any bytes through the scene-file reader and, when they
// parse, through the level loader and the writer, as the game and the editor
// would run them.
#include "LevelLoader.h"
#include "XmlDocument.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static std::FILE* sink = std::fopen("/dev/null", "w");
    XmlDocument doc;
    doc.skippedOutput = nullptr;
    doc.diagnostics = nullptr;
    if (!doc.parse(std::string_view(reinterpret_cast<const char*>(data), size)))
        return 0;
    LevelLoader loader;
    loader.diagnostics = nullptr;
    loader.root.Read(*doc.root, loader);
    loader.root.Write(sink);
    return 0;
}

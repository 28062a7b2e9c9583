// assetgen: regenerates the game's shipped images, sounds, icons, cursor and levels.
// Usage: assetgen OUTPUT_DIR   (the checkout's top directory, or any empty one)

#include "Generators.h"

#include <IL/il.h>

#include <cstdio>
#include <cstring>
#include <system_error>

// Directories that already exist are no error. The error_code overload reports a failure through
// the result where the plain one would throw.
bool makeParent(const std::filesystem::path& path)
{
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    return !ec;
}

int main(int argc, char** argv)
{
    // Asking for help prints to standard output and succeeds; a wrong number of arguments prints
    // the same text to standard error and returns 2.
    if (argc != 2 || std::strcmp(argv[1], "--help") == 0) {
        std::fputs("usage: assetgen OUTPUT_DIR\n", argc == 2 ? stdout : stderr);
        return argc == 2 ? 0 : 2;
    }
    std::filesystem::path root = argv[1];
    // DevIL must be initialised before any other call to it, hence before the steps run.
    ilInit();

    struct Step {
        const char* name;
        bool (*run)(const std::filesystem::path&);
    };
    const Step steps[] = {
        {"fallback texture", writeFallbackTexture},
        {"sphere map", writeSphereMap},
        {"snake skins", writeSnakeSkins},
        {"surface textures", writeSurfaceTextures},
        {"sky boxes", writeSkyBoxes},
        {"font sheet", writeFontSheet},
        {"item cursor", writeItemCursor},
        {"editor icons", writeEditorIcons},
        {"sound effects", writeSounds},
        {"desktop icons", writeIcons},
        {"levels", writeLevels},
    };
    // A failed step is reported but does not stop the later ones; it only turns the exit status to
    // 1.
    bool ok = true;
    for (const Step& step : steps)
        if (!step.run(root)) {
            std::fprintf(stderr, "assetgen: could not write the %s\n", step.name);
            ok = false;
        }
    return ok ? 0 : 1;
}

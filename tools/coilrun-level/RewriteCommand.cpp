#include "Commands.h"

#include "LevelLoader.h"
#include "SceneWriter.h"
#include "XmlDocument.h"

int runRewrite(const std::vector<std::string>& args)
{
    std::string path;
    bool skipped = false;
    if (!readFileArguments(args, path, skipped)) {
        printUsage(stderr);
        return 2;
    }
    XmlDocument doc;
    doc.skippedOutput = skipped ? stderr : nullptr;
    LevelLoader loader;
    loader.diagnostics = nullptr;
    if (!loader.Load(path, doc)) {
        // The reader reports syntax errors itself; say what it leaves unsaid.
        if (doc.errorMessage != "parse error" && doc.errorMessage != "parser stack overflow")
            std::fprintf(stderr, "%s: %s\n", path.c_str(), doc.errorMessage.c_str());
        return 1;
    }
    for (const auto& unknown : loader.unknownElements)
        std::fprintf(stderr, "%s:%d: unknown element '%s' skipped\n", path.c_str(), unknown.line,
                     unknown.name.c_str());
    // The game plays such a level, but what it plays is not what the file says:
    // a rewrite would pass the game's reading off as the author's.
    for (const auto& misread : loader.misreadElements)
        std::fprintf(stderr, "%s:%d: %s\n", path.c_str(), misread.line, misread.message.c_str());
    if (!loader.misreadElements.empty())
        return 1;
    std::string text;
    if (!SceneText(loader.root, text)) {
        std::fprintf(stderr, "coilrun-level: cannot write the output\n");
        return 1;
    }
    return writeWholeOutput(text);
}

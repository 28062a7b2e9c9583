/*
 * Loads a level and writes it back to standard output as a scene. The loader builds its tree with
 * the help of the XmlDocument, which also holds the message for a failed load; WriteScene then
 * prints loader.root.
 */
#include "Commands.h"

#include "LevelLoader.h"
#include "SceneWriter.h"
#include "XmlDocument.h"

int runRewrite(const std::vector<std::string>& args)
{
    if (args.size() != 1) {
        printUsage(stderr);
        return 2;
    }
    XmlDocument doc;
    doc.skippedOutput = stderr;
    LevelLoader loader;
    if (!loader.Load(args[0], doc)) {
        // The reader reports syntax errors itself; say what it leaves unsaid.
        if (doc.errorMessage != "parse error" && doc.errorMessage != "parser stack overflow")
            std::fprintf(stderr, "%s: %s\n", args[0].c_str(), doc.errorMessage.c_str());
        return 1;
    }
    if (!WriteScene(loader.root, stdout)) {
        std::fprintf(stderr, "coilrun-level: cannot write the output\n");
        return 1;
    }
    return 0;
}

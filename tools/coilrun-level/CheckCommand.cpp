#include "Commands.h"

#include "CICubeMapNode.h"
#include "CubeMap.h"
#include "DataPaths.h"
#include "GameSettingsNode.h"
#include "Item.h"
#include "LevelFloor.h"
#include "LevelGroupNode.h"
#include "LevelLoader.h"
#include "TexturesNode.h"
#include "Wall.h"
#include "XmlDocument.h"

#include <cmath>
#include <cstdarg>
#include <filesystem>
#include <string>

namespace {

class Checker {
public:
    explicit Checker(const std::string& path) : path_(path) {}

    // Checks the file; returns whether it had no error.
    bool run()
    {
        XmlDocument doc;
        doc.skippedOutput = nullptr;
        doc.diagnostics = nullptr;
        LevelLoader loader;
        loader.diagnostics = nullptr;
        if (!loader.Load(path_, doc)) {
            report(doc.errorLine, "error", "%s", doc.errorMessage.c_str());
            return false;
        }
        for (const auto& unknown : loader.unknownElements)
            report(unknown.line, "error", "unknown element '%s'", unknown.name.c_str());
        if (!loader.gameSettings)
            report(0, "error", "no GameSettingsNode");
        if (!loader.textures)
            report(0, "error", "no TexturesNode");
        if (!loader.levelGroup)
            report(0, "error", "no LevelGroupNode");
        if (!loader.levelFloor)
            report(0, "error", "no LevelFloor");

        textureCount_ = loader.textures ? static_cast<int>(loader.textures->textures.size()) : 0;
        floor_ = loader.levelFloor;
        walk(*doc.root, loader.root);

        if (loader.textures)
            checkTextures(*loader.textures, findLine(*doc.root, "TexturesNode"));
        if (loader.cubeMap)
            checkCubeMap(*loader.cubeMap, findLine(*doc.root, "CICubeMapNode"));
        if (loader.gameSettings)
            checkSettings(*loader.gameSettings, findLine(*doc.root, "GameSettingsNode"));
        if (loader.levelFloor)
            checkFloorSize(*loader.levelFloor, findLine(*doc.root, "LevelFloor"));
        return errors_ == 0;
    }

private:
    std::string path_;
    int errors_ = 0;
    int textureCount_ = 0;
    const LevelFloor* floor_ = nullptr;

    void report(int line, const char* kind, const char* format, ...)
    {
        if (line > 0)
            std::printf("%s:%d: %s: ", path_.c_str(), line, kind);
        else
            std::printf("%s: %s: ", path_.c_str(), kind);
        va_list args;
        va_start(args, format);
        std::vprintf(format, args);
        va_end(args);
        std::printf("\n");
        if (std::string(kind) == "error")
            ++errors_;
    }

    static bool knownElement(const std::string& name)
    {
        LevelLoader probe;
        return probe.CreateNode(name) != nullptr;
    }

    // The line of the last element of that name in document order (the one the loader keeps).
    static int findLine(const XmlElement& element, const std::string& name)
    {
        int line = element.name == name ? element.line : 0;
        for (const XmlElement& child : element.children)
            if (int found = findLine(child, name))
                line = found;
        return line;
    }

    // Walks the elements beside the nodes built from them, so that each node's
    // problems are reported with its element's line.
    void walk(const XmlElement& element, const CSGGroup& group)
    {
        std::size_t index = 0;
        for (const XmlElement& child : element.children) {
            if (!knownElement(child.name))
                continue;
            if (index >= group.children.size())
                return;
            const CSGNode* node = group.children[index++].get();
            checkNode(*node, child.line);
            if (node->GetNodeType() == NODE_GROUP)
                walk(child, static_cast<const CSGGroup&>(*node));
        }
    }

    void checkNode(const CSGNode& node, int line)
    {
        if (auto* wall = dynamic_cast<const Wall*>(&node))
            checkTextureID(wall->TextureID, line);
        else if (auto* floor = dynamic_cast<const LevelFloor*>(&node))
            checkTextureID(floor->TextureID, line);
        else if (auto* item = dynamic_cast<const Item*>(&node)) {
            if (item->ItemTypeID < ITEM_NORMAL || item->ItemTypeID > ITEM_DECREASE_SPEED)
                report(line, "error", "Item type %d outside 16 to 21", item->ItemTypeID);
            checkItemSettings(*item, line);
            if (floor_ && (std::abs(item->x) > floor_->Width / 2.0f || std::abs(item->z) > floor_->Heigth / 2.0f))
                report(line, "warning", "Item at (%g, %g) outside the floor", double(item->x), double(item->z));
        }
    }

    void checkTextureID(int id, int line)
    {
        if (id < 0 || id > textureCount_)
            report(line, "error", "TextureID %d outside 0 to %d", id, textureCount_);
    }

    void checkTextures(const TexturesNode& textures, int line)
    {
        for (std::size_t k = 0; k < textures.textures.size(); ++k) {
            const std::string& file = textures.textures[k];
            if (!isFile(file))
                report(line, "error", "texture %d '%s' does not exist", static_cast<int>(k + 1), file.c_str());
        }
    }

    void checkCubeMap(const CICubeMapNode& cubeMap, int line)
    {
        const std::string& base = cubeMap.TextureBaseName;
        if (base.find('.') == std::string::npos) {
            report(line, "error", "cube map name '%s' has no extension", base.c_str());
            return;
        }
        for (int face = 0; face < 6; ++face) {
            std::string file = CubeMap::faceFileName(base, face);
            if (!isFile(file))
                report(line, "error", "cube map face '%s' does not exist", file.c_str());
        }
    }

    void checkRange(int line, const char* what, double value, double low, double high)
    {
        if (!(value >= low && value <= high))
            report(line, "warning", "%s %g outside %g to %g", what, value, low, high);
    }

    void checkItemSettings(const Item& item, int line)
    {
        if (item.ItemTypeID < ITEM_LIFE_EXTRA || item.ItemTypeID > ITEM_DECREASE_SPEED)
            return;
        checkRange(line, "RespawnTime", item.RespawnTime, kRespawnTimeRange);
        checkRange(line, "TTLBeforePicked", item.TTLBeforePicked, kTTLBeforePickedRange);
        if (auto amount = itemAmountRange(item.ItemTypeID))
            checkRange(line, "Amount", item.Amount, *amount);
    }

    // Compared in float, as the values are stored, so that 0.1 in a file is at the bound 0.1.
    void checkRange(int line, const char* what, float value, const ItemSettingRange& range)
    {
        if (!range.contains(value))
            checkRange(line, what, value, range.low, range.high);
    }

    void checkSettings(const GameSettingsNode& s, int line)
    {
        checkRange(line, "NormalItemsNumber", s.NormalItemsNumber, 1, 10);
        checkRange(line, "SnakeTurningAngle", s.SnakeTurningAngle, 20, 90);
        checkRange(line, "SnakeInitialLength", s.SnakeInitialLength, 8, 20);
        checkRange(line, "SnakeInitialVelocity", s.SnakeInitialVelocity, 2, 5);
    }

    void checkFloorSize(const LevelFloor& floor, int line)
    {
        checkRange(line, "floor Width", floor.Width, 5, 99);
        checkRange(line, "floor Heigth", floor.Heigth, 5, 99);
    }

    // Looked up as the game looks it up: from the working directory, else installed.
    static bool isFile(const std::string& path)
    {
        std::error_code ec;
        return !path.empty() && std::filesystem::is_regular_file(resolveDataPath(path), ec);
    }
};

} // namespace

int runCheck(const std::vector<std::string>& args)
{
    if (args.empty()) {
        printUsage(stderr);
        return 2;
    }
    bool ok = true;
    for (const std::string& path : args)
        ok = Checker(path).run() && ok;
    std::fflush(stdout);
    return ok ? 0 : 1;
}

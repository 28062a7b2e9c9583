#include "Commands.h"

#include "CICubeMapNode.h"
#include "CSGLight.h"
#include "CubeMap.h"
#include "GameLevel.h"
#include "DataPaths.h"
#include "GameSettingsNode.h"
#include "ImageReport.h"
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
#include <set>
#include <string>
#include <vector>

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
            reportOfKind("unknown elements", unknown.line, "error", "unknown element '%s'", unknown.name.c_str());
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
        if (loader.lightCount > CSGLight::guaranteedLights)
            report(firstUnlitLightLine_, "warning", "%d lights; only the first %d are lit", loader.lightCount,
                   CSGLight::guaranteedLights);

        if (loader.textures) {
            const XmlElement* element = findLast(*doc.root, "TexturesNode");
            if (element)
                checkTextureCount(*element);
            checkTextures(*loader.textures, element ? element->line : 0);
        }
        if (loader.cubeMap)
            checkCubeMap(*loader.cubeMap, findLine(*doc.root, "CICubeMapNode"));
        if (loader.gameSettings)
            checkSettings(*loader.gameSettings, findLine(*doc.root, "GameSettingsNode"));
        if (loader.levelFloor)
            checkFloorSize(*loader.levelFloor, findLine(*doc.root, "LevelFloor"));
        reportHiddenOfEachKind();
        return errors_ == 0;
    }

private:
    // A kind of problem that may come many times: the first few are shown, the
    // rest counted and summed up in one line at the end.
    struct Kind {
        std::string name;
        const char* severity;
        int shown = 0;
        int hidden = 0;
    };
    static constexpr int shownPerKind = 5;

    std::string path_;
    int errors_ = 0;
    int textureCount_ = 0;
    const LevelFloor* floor_ = nullptr;
    // TextureID values that floors and walls use.
    std::set<int> usedTextureIDs_;
    int firstUnlitLightLine_ = 0;
    std::vector<Kind> kinds_;

    void vreport(int line, const char* severity, const char* format, va_list args)
    {
        if (line > 0)
            std::printf("%s:%d: %s: ", path_.c_str(), line, severity);
        else
            std::printf("%s: %s: ", path_.c_str(), severity);
        std::vprintf(format, args);
        std::printf("\n");
    }

    void report(int line, const char* severity, const char* format, ...)
    {
        va_list args;
        va_start(args, format);
        vreport(line, severity, format, args);
        va_end(args);
        if (std::string(severity) == "error")
            ++errors_;
    }

    // As report, for a problem of a kind (a plural noun, "missing textures")
    // that a hostile level can repeat thousands of times.
    void reportOfKind(const char* kind, int line, const char* severity, const char* format, ...)
    {
        if (std::string(severity) == "error")
            ++errors_;
        Kind* entry = nullptr;
        for (Kind& k : kinds_)
            if (k.name == kind)
                entry = &k;
        if (!entry)
            entry = &kinds_.emplace_back(Kind{kind, severity});
        if (entry->shown == shownPerKind) {
            ++entry->hidden;
            return;
        }
        ++entry->shown;
        va_list args;
        va_start(args, format);
        vreport(line, severity, format, args);
        va_end(args);
    }

    void reportHiddenOfEachKind()
    {
        for (const Kind& kind : kinds_)
            if (kind.hidden > 0)
                std::printf("%s: %s: and %d more %s\n", path_.c_str(), kind.severity, kind.hidden, kind.name.c_str());
    }

    static bool knownElement(std::string_view name)
    {
        LevelLoader probe;
        return probe.CreateNode(name) != nullptr;
    }

    // The last element of that name in document order (the one the loader keeps), or null.
    static const XmlElement* findLast(const XmlElement& element, std::string_view name)
    {
        const XmlElement* last = element.name == name ? &element : nullptr;
        for (const XmlElement& child : element.children)
            if (const XmlElement* found = findLast(child, name))
                last = found;
        return last;
    }

    static int findLine(const XmlElement& element, std::string_view name)
    {
        const XmlElement* found = findLast(element, name);
        return found ? found->line : 0;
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
            if (auto* group = dynamic_cast<const CSGGroup*>(node))
                walk(child, *group);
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
                reportOfKind("items of unknown type", line, "error", "Item type %d outside 16 to 21",
                             item->ItemTypeID);
            checkItemSettings(*item, line);
            if (floor_ && (std::abs(item->x) > floor_->Width / 2.0f || std::abs(item->z) > floor_->Heigth / 2.0f))
                reportOfKind("items outside the floor", line, "warning", "Item at (%g, %g) outside the floor",
                             double(item->x), double(item->z));
        } else if (auto* light = dynamic_cast<const CSGLight*>(&node)) {
            if (light->index == CSGLight::guaranteedLights)
                firstUnlitLightLine_ = line;
        }
    }

    void checkTextureID(int id, int line)
    {
        usedTextureIDs_.insert(id);
        if (id < 0 || id > textureCount_)
            reportOfKind("TextureIDs out of range", line, "error", "TextureID %d outside 0 to %d", id, textureCount_);
    }

    void checkTextureCount(const XmlElement& element)
    {
        int count = xmlToInt(element.attribute("NumTextures"));
        if (count > GameLevel::maxTextures)
            report(element.line, "error", "NumTextures %d is more than the %d textures the game loads", count,
                   GameLevel::maxTextures);
    }

    void checkTextures(const TexturesNode& textures, int line)
    {
        for (std::size_t k = 0; k < textures.textures.size(); ++k) {
            const std::string& file = textures.textures[k];
            int id = static_cast<int>(k + 1);
            // The editor leaves an empty entry for every texture it frees: harmless
            // until a surface asks for it.
            if (file.empty()) {
                if (usedTextureIDs_.count(id))
                    reportOfKind("empty textures in use", line, "error", "texture %d is empty but a surface uses it",
                                 id);
            } else if (!isFile(file)) {
                reportOfKind("missing textures", line, "error", "texture %d '%s' does not exist", id, file.c_str());
            }
        }
    }

    void checkCubeMap(const CICubeMapNode& cubeMap, int line)
    {
        const std::string& base = cubeMap.TextureBaseName;
        if (base.find('.') == std::string::npos) {
            report(line, "error", "cube map name '%s' has no extension", base.c_str());
            return;
        }
        CubeMap::FaceSize sizes[6];
        for (int face = 0; face < 6; ++face) {
            std::string file = CubeMap::faceFileName(base, face);
            std::string reason;
            if (!isFile(file))
                report(line, "error", "cube map face '%s' does not exist", file.c_str());
            else if (!readImageSize(resolveDataPath(file), sizes[face].width, sizes[face].height, reason))
                report(line, "error", "cube map face '%s' cannot be loaded: %s", file.c_str(), reason.c_str());
        }
        // The game's sky stays blank when the faces cannot make one cube-map texture.
        std::string problem = CubeMap::faceSizeProblem(base, sizes);
        if (!problem.empty())
            report(line, "error", "%s", problem.c_str());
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
    return finishOutput(ok ? 0 : 1);
}

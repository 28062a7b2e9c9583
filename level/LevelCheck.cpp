#include "LevelCheck.h"

#include "CICubeMapNode.h"
#include "CSGLight.h"
#include "CubeMap.h"
#include "DataPaths.h"
#include "GameSettingsNode.h"
#include "ImageReport.h"
#include "Item.h"
#include "LevelFloor.h"
#include "LevelGroupNode.h"
#include "LevelLoader.h"
#include "LevelNumbers.h"
#include "SceneWalk.h"
#include "TexturesNode.h"
#include "ValueRanges.h"
#include "Wall.h"
#include "XmlDocument.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <set>
#include <unordered_map>

namespace {

class Checker {
public:
    LevelCheckReport CheckFile(const std::string& path)
    {
        XmlDocument doc;
        doc.skippedOutput = nullptr;
        doc.diagnostics = nullptr;
        LevelLoader loader;
        loader.diagnostics = nullptr;
        if (!loader.Load(path, doc)) {
            report(doc.errorLine, true, nullptr, "%s", doc.errorMessage.c_str());
            return std::move(report_);
        }
        for (const auto& unknown : loader.unknownElements)
            reportOfKind("unknown elements", unknown.line, true, nullptr, "unknown element '%s'",
                         unknown.name.c_str());
        mapElements(*doc.root, loader.root);

        LevelParts parts;
        parts.root = &loader.root;
        parts.gameSettings = loader.gameSettings;
        parts.textures = loader.textures ? &loader.textures->textures : nullptr;
        parts.cubeMap = loader.cubeMap;
        parts.levelGroup = loader.levelGroup;
        parts.levelFloor = loader.levelFloor;
        // The count the file declares, which may be far more than the entries it gives.
        texturesNode_ = loader.textures;
        if (auto found = elements_.find(texturesNode_); found != elements_.end())
            declaredTextures_ = xmlToInt(found->second->attribute("NumTextures"));
        return Check(parts);
    }

    LevelCheckReport Check(const LevelParts& parts)
    {
        if (!parts.gameSettings)
            report(0, true, nullptr, "no GameSettingsNode");
        if (!parts.textures)
            report(0, true, nullptr, "no TexturesNode");
        if (!parts.levelGroup)
            report(0, true, nullptr, "no LevelGroupNode");
        if (!parts.levelFloor)
            report(0, true, nullptr, "no LevelFloor");

        textureCount_ = parts.textures ? static_cast<int>(parts.textures->size()) : 0;
        floor_ = parts.levelFloor;
        int lights = 0;
        const CSGLight* firstUnlit = nullptr;
        if (parts.root)
            walkScene(*parts.root, [&](const CSGNode& node) {
                checkNode(node);
                if (auto* light = dynamic_cast<const CSGLight*>(&node)) {
                    ++lights;
                    if (light->index == CSGLight::guaranteedLights)
                        firstUnlit = light;
                }
                return WalkNext::Continue;
            });
        if (lights > CSGLight::guaranteedLights)
            report(lineOf(firstUnlit), false, firstUnlit, "%d lights; only the first %d are lit", lights,
                   CSGLight::guaranteedLights);

        if (parts.textures) {
            int declared = declaredTextures_ ? *declaredTextures_ : textureCount_;
            if (declared > TexturesNode::maxLoaded)
                report(lineOf(texturesNode_), true, nullptr, "NumTextures %d is more than the %d textures the game loads",
                       declared, TexturesNode::maxLoaded);
            checkTextures(*parts.textures, lineOf(texturesNode_));
        }
        if (parts.cubeMap)
            checkCubeMap(*parts.cubeMap);
        if (parts.gameSettings)
            checkSettings(*parts.gameSettings);
        if (parts.levelFloor)
            checkFloorSize(*parts.levelFloor);
        reportHiddenOfEachKind();
        return std::move(report_);
    }

private:
    // A kind of problem that may come many times: the first few are shown, the
    // rest counted and summed up at the end.
    struct Kind {
        std::string name;
        bool error;
        int shown = 0;
        int hidden = 0;
    };
    static constexpr int shownPerKind = 5;

    LevelCheckReport report_;
    // In a file: the element each node was built from.
    std::unordered_map<const CSGNode*, const XmlElement*> elements_;
    // In a file: the node of the texture list and the count its element declares.
    const CSGNode* texturesNode_ = nullptr;
    std::optional<int> declaredTextures_;
    int textureCount_ = 0;
    const LevelFloor* floor_ = nullptr;
    // TextureID values that floors and walls use.
    std::set<int> usedTextureIDs_;
    std::vector<Kind> kinds_;

    int lineOf(const CSGNode* node) const
    {
        auto found = elements_.find(node);
        return found == elements_.end() ? 0 : found->second->line;
    }

    static std::string format(const char* fmt, va_list args)
    {
        va_list copy;
        va_copy(copy, args);
        int size = std::vsnprintf(nullptr, 0, fmt, copy);
        va_end(copy);
        std::string text(size > 0 ? std::size_t(size) : 0, '\0');
        if (size > 0)
            std::vsnprintf(text.data(), text.size() + 1, fmt, args);
        return text;
    }

    void add(int line, bool error, const CSGNode* node, std::string message)
    {
        report_.problems.push_back(LevelProblem{error, line, node, std::move(message)});
        ++(error ? report_.errors : report_.warnings);
    }

    [[gnu::format(printf, 5, 6)]] void report(int line, bool error, const CSGNode* node, const char* fmt, ...)
    {
        va_list args;
        va_start(args, fmt);
        add(line, error, node, format(fmt, args));
        va_end(args);
    }

    // As report, for a problem of a kind (a plural noun, "missing textures")
    // that a hostile level can repeat thousands of times.
    [[gnu::format(printf, 6, 7)]] void reportOfKind(const char* kind, int line, bool error, const CSGNode* node,
                                                    const char* fmt, ...)
    {
        Kind* entry = nullptr;
        for (Kind& k : kinds_)
            if (k.name == kind)
                entry = &k;
        if (!entry)
            entry = &kinds_.emplace_back(Kind{kind, error});
        if (entry->shown == shownPerKind) {
            ++entry->hidden;
            // Still counted, so that a level's verdict does not depend on what is shown.
            ++(error ? report_.errors : report_.warnings);
            return;
        }
        ++entry->shown;
        va_list args;
        va_start(args, fmt);
        add(line, error, node, format(fmt, args));
        va_end(args);
    }

    void reportHiddenOfEachKind()
    {
        for (const Kind& kind : kinds_)
            if (kind.hidden > 0)
                report_.problems.push_back(
                    LevelProblem{kind.error, 0, nullptr, "and " + std::to_string(kind.hidden) + " more " + kind.name});
    }

    static bool knownElement(std::string_view name)
    {
        LevelLoader probe;
        return probe.CreateNode(name) != nullptr;
    }

    // Walks the elements beside the nodes built from them.
    void mapElements(const XmlElement& element, const CSGGroup& group)
    {
        std::size_t index = 0;
        for (const XmlElement& child : element.children) {
            if (!knownElement(child.name))
                continue;
            if (index >= group.children.size())
                return;
            const CSGNode* node = group.children[index++].get();
            elements_.emplace(node, &child);
            if (auto* subgroup = dynamic_cast<const CSGGroup*>(node))
                mapElements(child, *subgroup);
        }
    }

    void checkNode(const CSGNode& node)
    {
        int line = lineOf(&node);
        if (auto* wall = dynamic_cast<const Wall*>(&node))
            checkTextureID(wall->TextureID, line, &node);
        else if (auto* floor = dynamic_cast<const LevelFloor*>(&node))
            checkTextureID(floor->TextureID, line, &node);
        else if (auto* item = dynamic_cast<const Item*>(&node)) {
            if (item->ItemTypeID < ITEM_NORMAL || item->ItemTypeID > ITEM_DECREASE_SPEED)
                reportOfKind("items of unknown type", line, true, &node, "Item type %d outside 16 to 21",
                             item->ItemTypeID);
            checkItemSettings(*item, line);
            if (floor_ && (std::abs(item->x) > floor_->Width / 2.0f || std::abs(item->z) > floor_->Heigth / 2.0f))
                reportOfKind("items outside the floor", line, false, &node, "Item at (%g, %g) outside the floor",
                             double(item->x), double(item->z));
        }
        // The walk is the one the load-time limits use to fix values.
        ForEachLevelNumber(node, [&](const char* element, const char* attribute, float value) {
            if (!std::isfinite(value) && !isRangeChecked(node, attribute))
                reportOfKind("numbers that are not finite", line, false, &node,
                             "%s %s %g is not a finite number; the game uses 0", element, attribute, double(value));
        });
    }

    // The settings whose range check already names a value that is not finite
    // (the game brings them into range rather than to 0).
    static bool isRangeChecked(const CSGNode& node, std::string_view attribute)
    {
        return dynamic_cast<const GameSettingsNode*>(&node) &&
               (attribute == "SnakeTurningAngle" || attribute == "SnakeInitialLength" ||
                attribute == "SnakeInitialVelocity");
    }

    void checkTextureID(int id, int line, const CSGNode* node)
    {
        usedTextureIDs_.insert(id);
        if (id < 0 || id > textureCount_)
            reportOfKind("TextureIDs out of range", line, true, node, "TextureID %d outside 0 to %d", id,
                         textureCount_);
    }

    void checkTextures(const std::vector<std::string>& textures, int line)
    {
        for (std::size_t k = 0; k < textures.size(); ++k) {
            const std::string& file = textures[k];
            int id = static_cast<int>(k + 1);
            // The editor leaves an empty entry for every texture it frees: harmless
            // until a surface asks for it.
            if (file.empty()) {
                if (usedTextureIDs_.count(id))
                    reportOfKind("empty textures in use", line, true, nullptr,
                                 "texture %d is empty but a surface uses it", id);
            } else if (!isFile(file)) {
                reportOfKind("missing textures", line, true, nullptr, "texture %d '%s' does not exist", id,
                             file.c_str());
            }
        }
    }

    void checkCubeMap(const CICubeMapNode& cubeMap)
    {
        int line = lineOf(&cubeMap);
        const std::string& base = cubeMap.TextureBaseName;
        if (base.find('.') == std::string::npos) {
            report(line, true, &cubeMap, "cube map name '%s' has no extension", base.c_str());
            return;
        }
        CubeMap::FaceSize sizes[6];
        for (int face = 0; face < 6; ++face) {
            std::string file = CubeMap::faceFileName(base, face);
            std::string reason;
            if (!isFile(file))
                report(line, true, &cubeMap, "cube map face '%s' does not exist", file.c_str());
            else if (!readImageSize(resolveDataPath(file), sizes[face].width, sizes[face].height, reason))
                report(line, true, &cubeMap, "cube map face '%s' cannot be loaded: %s", file.c_str(), reason.c_str());
        }
        // The game's sky stays blank when the faces cannot make one cube-map texture.
        std::string problem = CubeMap::faceSizeProblem(base, sizes);
        if (!problem.empty())
            report(line, true, &cubeMap, "%s", problem.c_str());
    }

    // Compared in float, as the values are stored, so that 0.1 in a file is at the bound 0.1.
    void checkRange(int line, const CSGNode* node, const char* what, float value, const ValueRange& range)
    {
        if (!range.contains(value))
            report(line, false, node, "%s %g outside %g to %g", what, double(value), double(range.low),
                   double(range.high));
    }

    void checkItemSettings(const Item& item, int line)
    {
        if (item.ItemTypeID < ITEM_LIFE_EXTRA || item.ItemTypeID > ITEM_DECREASE_SPEED)
            return;
        checkRange(line, &item, "RespawnTime", item.RespawnTime, ValueRanges::respawnTime);
        checkRange(line, &item, "TTLBeforePicked", item.TTLBeforePicked, ValueRanges::ttlBeforePicked);
        if (auto amount = ValueRanges::itemAmount(item.ItemTypeID))
            checkRange(line, &item, "Amount", item.Amount, *amount);
    }

    void checkSettings(const GameSettingsNode& s)
    {
        int line = lineOf(&s);
        checkRange(line, &s, "NormalItemsNumber", float(s.NormalItemsNumber), ValueRanges::normalItemsNumber);
        checkRange(line, &s, "SnakeTurningAngle", s.SnakeTurningAngle, ValueRanges::snakeTurningAngle);
        checkRange(line, &s, "SnakeInitialLength", s.SnakeInitialLength, ValueRanges::snakeInitialLength);
        checkRange(line, &s, "SnakeInitialVelocity", s.SnakeInitialVelocity, ValueRanges::snakeInitialVelocity);
    }

    void checkFloorSize(const LevelFloor& floor)
    {
        int line = lineOf(&floor);
        checkRange(line, &floor, "floor Width", floor.Width, ValueRanges::floorSize);
        checkRange(line, &floor, "floor Heigth", floor.Heigth, ValueRanges::floorSize);
    }

    // Looked up as the game looks it up: from the working directory, else installed.
    static bool isFile(const std::string& path)
    {
        std::error_code ec;
        return !path.empty() && std::filesystem::is_regular_file(resolveDataPath(path), ec);
    }
};

} // namespace

LevelCheckReport CheckLevelFile(const std::string& path)
{
    return Checker().CheckFile(path);
}

LevelCheckReport CheckLevel(const LevelParts& parts)
{
    return Checker().Check(parts);
}

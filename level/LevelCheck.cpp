/*
 * Judges a loaded level and returns a list of problems, each an error or a warning with a source
 * line, a node and sometimes a kind. CheckLevelFile loads a file, records which XML element each
 * node came from and then runs the same Check that CheckLevel runs directly on parts already in
 * memory. Check walks the whole scene first, because the walk gathers the texture IDs that the
 * later texture check looks up, and then tests textures, sky, settings, floor and playability.
 * WallGrid keeps the item-against-wall test from comparing each pair. FoldRepeats shortens a
 * finished list for display.
 */
#include "LevelCheck.h"

#include "CICubeMapNode.h"
#include "CSGLight.h"
#include "Contact.h"
#include "CubeMap.h"
#include "DataPaths.h"
#include "GameSettingsNode.h"
#include "ImageFile.h"
#include "Item.h"
#include "ItemKinds.h"
#include "LevelFloor.h"
#include "LevelGroupNode.h"
#include "LevelLoader.h"
#include "LevelNumbers.h"
#include "SceneWalk.h"
#include "SnakeShape.h"
#include "StartRun.h"
#include "TexturesNode.h"
#include "ValueRanges.h"
#include "Wall.h"
#include "WallFootprint.h"
#include "XmlDocument.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

namespace {

// The snake as the game makes it: at the start the body has no length yet, so
// the snake is its head in front of the start point and its tail behind it.
constexpr float snakeRadius = SnakeShape::radius;
constexpr float snakeHeadLength = SnakeShape::headLength(snakeRadius);
constexpr float snakeTailLength = SnakeShape::tailLength(snakeRadius);
// The walls of a level in square cells, so that each item is compared with
// the walls near it only.
class WallGrid {
public:
    // Side of a cell in level units. A wall from x = -1 to x = 5 covers the columns -1, 0 and 1.
    static constexpr float cell = 4.0f;
    // A wall over more cells than this (64 by 64 cells, about 256 units each way) is kept in one
    // list instead, so a single huge wall cannot fill the map with entries.
    static constexpr long long maxCellsPerWall = 4096;

    // index is the wall's position in the caller's list; near hands the same number back and uses
    // it to index seen.
    void add(int index, const WallFootprint& box)
    {
        // far() is asked first, so cellCount never turns the coordinates of a box it flags into
        // cell numbers.
        if (box.far() || cellCount(box.minX, box.maxX, box.minZ, box.maxZ) > maxCellsPerWall) {
            everywhere_.push_back(index);
            return;
        }
        // The wall is entered under each cell it covers, so one query can meet it several times;
        // near filters the repeats.
        forCells(box.minX, box.maxX, box.minZ, box.maxZ, [&](long long key) { cells_[key].push_back(index); });
    }

    // Calls fn once with each wall whose cells the box touches (and each wall
    // kept everywhere); seen is scratch of one int per wall.
    template <typename Fn>
    void near(float minX, float maxX, float minZ, float maxZ, std::vector<int>& seen, int stamp, Fn&& fn) const
    {
        // An entry of seen equal to stamp means the wall was already passed to fn in this query. A
        // new stamp for each query saves clearing seen, provided no stamp is reused and the
        // starting value is none of them.
        auto visit = [&](int index) {
            if (seen[std::size_t(index)] != stamp) {
                seen[std::size_t(index)] = stamp;
                fn(index);
            }
        };
        for (int index : everywhere_)
            visit(index);
        // Written as a negation so that NaN, for which these comparisons are false, also ends the
        // query here, before at() would convert it to an integer. The walls kept everywhere have
        // been visited by then.
        if (!(std::fabs(minX) < WallFootprint::farCoordinate && std::fabs(maxX) < WallFootprint::farCoordinate &&
              std::fabs(minZ) < WallFootprint::farCoordinate && std::fabs(maxZ) < WallFootprint::farCoordinate))
            return;
        forCells(minX, maxX, minZ, maxZ, [&](long long key) {
            if (auto found = cells_.find(key); found != cells_.end())
                for (int index : found->second)
                    visit(index);
        });
    }

private:
    // floor, not truncation: -1 / 4 must give cell -1, where truncation would give 0 and make the
    // cell at the origin twice as wide as the others.
    static long long at(float v) { return static_cast<long long>(std::floor(v / cell)); }
    static long long cellCount(float minX, float maxX, float minZ, float maxZ)
    {
        // Both end cells count, hence the + 1: x from -1 to 5 and z from 0 to 3 give 3 * 1 = 3
        // cells.
        return (at(maxX) - at(minX) + 1) * (at(maxZ) - at(minZ) + 1);
    }
    template <typename Fn>
    static void forCells(float minX, float maxX, float minZ, float maxZ, Fn&& fn)
    {
        // The column and row are packed into one key. Should two distant cells share a key, the
        // query only offers extra candidates, since checkPlay tests the exact shapes afterwards.
        for (long long i = at(minX); i <= at(maxX); ++i)
            for (long long k = at(minZ); k <= at(maxZ); ++k)
                fn(i * 1000003LL + k);
    }

    // Cell key to the indices of the walls covering that cell.
    std::unordered_map<long long, std::vector<int>> cells_;
    // Walls too large or too far out for cells; each query visits them whatever its box.
    std::vector<int> everywhere_;
};

// Holds the state of a single check. The report is moved out at the end and the used texture IDs
// pile up during the walk, so each check needs a new Checker.
class Checker {
public:
    LevelCheckReport CheckFile(const std::string& path)
    {
        // doc must live until Check returns, because elements_ points at its elements.
        XmlDocument doc;
        doc.skippedOutput = nullptr;
        doc.diagnostics = nullptr;
        LevelLoader loader;
        loader.diagnostics = nullptr;
        if (!loader.Load(path, doc)) {
            // A level that does not load yields this one problem and nothing else. The message
            // goes through "%s" because a percent sign in it must not be read as a format.
            report(doc.errorLine, true, nullptr, "%s", doc.errorMessage.c_str());
            return std::move(report_);
        }
        for (const auto& unknown : loader.unknownElements)
            reportOfKind("unknown elements", unknown.line, true, nullptr, "unknown element '%s'",
                         unknown.name.c_str());
        for (const auto& misread : loader.misreadElements)
            reportOfKind("misread elements", misread.line, true, nullptr, "%s", misread.message.c_str());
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
        // Stays empty when the texture node has no mapped element; Check then falls back to the
        // length of the list.
        if (auto found = elements_.find(texturesNode_); found != elements_.end())
            declaredTextures_ = xmlToInt(found->second->attribute("NumTextures"));
        return Check(parts);
    }

    // A missing part is reported and its own tests are skipped, but the other parts are still
    // checked. Called without CheckFile, no elements are mapped and the lines are all 0.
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

        // Set before the walk, together with floor_, because checkNode reads both. Without a
        // texture list the count is 0 and only TextureID 0 is in range.
        textureCount_ = parts.textures ? static_cast<int>(parts.textures->size()) : 0;
        floor_ = parts.levelFloor;
        int lights = 0;
        const CSGLight* firstUnlit = nullptr;
        if (parts.root)
            walkScene(*parts.root, [&](const CSGNode& node) {
                checkNode(node);
                if (auto* light = dynamic_cast<const CSGLight*>(&node)) {
                    ++lights;
                    // This light stands for the whole surplus in the single warning below. If none
                    // has this index, firstUnlit stays null and lineOf gives 0.
                    if (light->index == CSGLight::guaranteedLights)
                        firstUnlit = light;
                }
                return WalkNext::Continue;
            });
        if (lights > CSGLight::guaranteedLights)
            report(lineOf(firstUnlit), false, firstUnlit, "%d lights; only the first %d are lit", lights,
                   CSGLight::guaranteedLights);

        if (parts.textures) {
            // The declared count wins over the real one: an element declaring 500 textures with 3
            // entries is judged as 500.
            int declared = declaredTextures_ ? *declaredTextures_ : textureCount_;
            if (declared > TexturesNode::maxLoaded)
                report(lineOf(texturesNode_), true, nullptr, "NumTextures %d is more than the %d textures the game loads",
                       declared, TexturesNode::maxLoaded);
            // Relies on the walk above having filled usedTextureIDs_.
            checkTextures(*parts.textures, lineOf(texturesNode_));
        }
        if (parts.cubeMap)
            checkCubeMap(*parts.cubeMap);
        if (parts.gameSettings)
            checkSettings(*parts.gameSettings);
        if (parts.levelFloor)
            checkFloorSize(*parts.levelFloor);
        if (parts.levelGroup)
            checkPlay(*parts.levelGroup, parts.levelFloor, parts.gameSettings);
        return std::move(report_);
    }

private:
    LevelCheckReport report_;
    // In a file: the element each node was built from.
    std::unordered_map<const CSGNode*, const XmlElement*> elements_;
    // In a file: the node of the texture list and the count its element declares.
    const CSGNode* texturesNode_ = nullptr;
    std::optional<int> declaredTextures_;
    int textureCount_ = 0;
    // May be null; the test for items outside the floor is then left out.
    const LevelFloor* floor_ = nullptr;
    // TextureID values that floors and walls use.
    std::set<int> usedTextureIDs_;

    // 0 for a node with no known element, null included.
    int lineOf(const CSGNode* node) const
    {
        auto found = elements_.find(node);
        return found == elements_.end() ? 0 : found->second->line;
    }

    static std::string format(const char* fmt, va_list args)
    {
        va_list copy;
        // The measuring pass uses up the argument list it is given, so it runs on a copy and
        // leaves args for the pass that writes.
        va_copy(copy, args);
        int size = std::vsnprintf(nullptr, 0, fmt, copy);
        va_end(copy);
        // A size of 0, or a negative one for a formatting failure, gives an empty text.
        std::string text(size > 0 ? std::size_t(size) : 0, '\0');
        // The + 1 makes room for the terminator, which lands on the null the string already keeps
        // after its last character.
        if (size > 0)
            std::vsnprintf(text.data(), text.size() + 1, fmt, args);
        return text;
    }

    // The one place that appends a problem, so the two counters always add up to the length of the
    // list. An empty kind marks a problem that FoldRepeats never hides.
    void add(int line, bool error, const CSGNode* node, std::string message, std::string kind = {})
    {
        report_.problems.push_back(LevelProblem{error, line, node, std::move(message), std::move(kind)});
        ++(error ? report_.errors : report_.warnings);
    }

    // The attribute counts the hidden this as argument 1, which makes fmt the fifth and the
    // variable arguments the sixth.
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
        va_list args;
        va_start(args, fmt);
        add(line, error, node, format(fmt, args), kind);
        va_end(args);
    }

    static bool knownElement(std::string_view name)
    {
        // A separate loader makes the trial node, which is destroyed at once, so the loader
        // holding the level is not touched.
        LevelLoader probe;
        return probe.CreateNode(name) != nullptr;
    }

    // Walks the elements beside the nodes built from them.
    void mapElements(const XmlElement& element, const CSGGroup& group)
    {
        // Advances for known elements only, as unknown ones have no node. For the children Wall,
        // an unknown one and Item, the Item element pairs with node 1. This depends on the nodes
        // standing in document order.
        std::size_t index = 0;
        for (const XmlElement& child : element.children) {
            if (!knownElement(child.name))
                continue;
            // With fewer nodes than known elements, the remaining elements stay unmapped.
            if (index >= group.children.size())
                return;
            const CSGNode* node = group.children[index++].get();
            elements_.emplace(node, &child);
            // Only groups are entered; the child elements of any other node get no entry.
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
            // An unknown type is an error here, and checkItemSettings below then passes over the
            // item, so its values bring no further range warnings.
            if (!ItemKinds::isItem(item->ItemTypeID))
                reportOfKind("items of unknown type", line, true, &node, "Item type %d outside %s",
                             item->ItemTypeID, ItemKinds::typeRange(false).c_str());
            checkItemSettings(*item, line);
            // The floor is centred on the origin: at a Width of 40, x = 20 passes and x = 20.5 is
            // reported. Only the item's centre counts, not its size. NaN compares false and so is
            // not reported here.
            if (floor_ && (std::abs(item->x) > floor_->Width / 2.0f || std::abs(item->z) > floor_->Heigth / 2.0f))
                reportOfKind("items outside the floor", line, false, &node, "Item at (%g, %g) outside the floor",
                             double(item->x), double(item->z));
        }
        // The walk is the one the load-time limits use to fix values.
        ForEachLevelNumber(node, [&](const char* element, const char* attribute, float value) {
            // The second condition keeps one bad setting from being reported twice, here and by
            // checkSettings.
            if (!std::isfinite(value) && !isRangeChecked(node, attribute))
                reportOfKind("numbers that are not finite", line, false, &node,
                             "%s %s %g is not a finite number; the game uses 0", element, attribute, double(value));
        });
    }

    // The settings whose range check already names a value that is not finite
    // (the game brings them into range rather than to 0).
    static bool isRangeChecked(const CSGNode& node, std::string_view attribute)
    {
        // The names must be spelt as the walk over the numbers passes them, and they count only on
        // the settings node.
        return dynamic_cast<const GameSettingsNode*>(&node) &&
               (attribute == "SnakeTurningAngle" || attribute == "SnakeInitialLength" ||
                attribute == "SnakeInitialVelocity");
    }

    void checkTextureID(int id, int line, const CSGNode* node)
    {
        // IDs out of range are recorded too, which does no harm: checkTextures looks up only the
        // IDs of entries in the list.
        usedTextureIDs_.insert(id);
        // IDs count from 1 and 0 names no entry, so with 3 textures 0 to 3 pass and 4 is reported.
        if (id < 0 || id > textureCount_)
            reportOfKind("TextureIDs out of range", line, true, node, "TextureID %d outside 0 to %d", id,
                         textureCount_);
    }

    void checkTextures(const std::vector<std::string>& textures, int line)
    {
        // Filled by readImageSize and read only after it has failed.
        std::string reason;
        for (std::size_t k = 0; k < textures.size(); ++k) {
            const std::string& file = textures[k];
            int id = static_cast<int>(k + 1);
            // The editor leaves an empty entry for every texture it frees: harmless
            // until a surface asks for it.
            if (file.empty()) {
                // A warning-free pass for unused gaps; the set is complete because the scene walk
                // is over.
                if (usedTextureIDs_.count(id))
                    reportOfKind("empty textures in use", line, true, nullptr,
                                 "texture %d is empty but a surface uses it", id);
            } else if (!isFile(file)) {
                // Existence is tested before the image is read, so that a missing file is not
                // described as an unreadable one.
                reportOfKind("missing textures", line, true, nullptr, "texture %d '%s' does not exist", id,
                             file.c_str());
            } else if (int width = 0, height = 0; !readImageSize(file, width, height, reason)) {
                reportOfKind("unusable textures", line, true, nullptr, "texture %d '%s' cannot be loaded: %s", id,
                             file.c_str(), reason.c_str());
            }
        }
    }

    void checkCubeMap(const CICubeMapNode& cubeMap)
    {
        int line = lineOf(&cubeMap);
        const std::string& base = cubeMap.TextureBaseName;
        // Without a dot the check stops here, and no face names are built from the base.
        if (base.find('.') == std::string::npos) {
            report(line, true, &cubeMap, "cube map name '%s' has no extension", base.c_str());
            return;
        }
        CubeMap::FaceSize sizes[6];
        // All six faces are tried even after one fails, so one run names each bad face.
        for (int face = 0; face < 6; ++face) {
            std::string file = CubeMap::faceFileName(base, face);
            std::string reason;
            if (!isFile(file))
                report(line, true, &cubeMap, "cube map face '%s' does not exist", file.c_str());
            else if (!readImageSize(file, sizes[face].width, sizes[face].height, reason))
                report(line, true, &cubeMap, "cube map face '%s' cannot be loaded: %s", file.c_str(), reason.c_str());
        }
        // The game's sky stays blank when the faces cannot make one cube-map texture.
        std::string problem = CubeMap::faceSizeProblem(base, sizes);
        // An empty text means the six sizes fit together.
        if (!problem.empty())
            report(line, true, &cubeMap, "%s", problem.c_str());
    }

    // Compared in float, as the values are stored, so that 0.1 in a file is at
    // the bound 0.1; an int is printed as it is stored. kind is null for values
    // a level holds once (its settings, its floor).
    void checkRange(int line, const CSGNode* node, const char* what, double value, const ValueRange& range,
                    const char* kind = nullptr)
    {
        // A large int may be rounded for this comparison, while the message below prints it from
        // the double, which holds it exactly.
        if (range.contains(float(value)))
            return;
        // An Amount of 25 against a range of 5 to 20 reads "Amount 25 outside 5 to 20".
        std::string text = std::string(what) + " " + numberText(value) + " outside " + numberText(range.low) +
                           " to " + numberText(range.high);
        // Always a warning, never an error. A null kind becomes the empty one, which is never
        // folded.
        add(line, false, node, std::move(text), kind ? kind : "");
    }

    // A whole number as one ("2147483648", not "2.14748e+09"); any other as %g.
    static std::string numberText(double value)
    {
        char text[64];
        // The limit of 1e18 keeps the digits well within the buffer. A float 0.1 widened to double
        // is 0.10000000149, which %g shortens back to 0.1.
        if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e18)
            std::snprintf(text, sizeof text, "%.0f", value);
        else
            std::snprintf(text, sizeof text, "%g", value);
        return text;
    }

    void checkItemSettings(const Item& item, int line)
    {
        // Passes over normal food and unknown types alike.
        if (!ItemKinds::isSpecial(item.ItemTypeID))
            return;
        // One kind for all three values, so that FoldRepeats counts them together.
        const char* itemRanges = "item values outside their usual ranges";
        checkRange(line, &item, "RespawnTime", item.RespawnTime, ValueRanges::respawnTime, itemRanges);
        checkRange(line, &item, "TTLBeforePicked", item.TTLBeforePicked, ValueRanges::ttlBeforePicked, itemRanges);
        // A kind without a range for Amount has that value left unjudged.
        if (auto amount = ValueRanges::itemAmount(item.ItemTypeID))
            checkRange(line, &item, "Amount", item.Amount, *amount, itemRanges);
    }

    void checkSettings(const GameSettingsNode& s)
    {
        int line = lineOf(&s);
        checkRange(line, &s, "NormalItemsNumber", s.NormalItemsNumber, ValueRanges::normalItemsNumber);
        checkRange(line, &s, "SnakeTurningAngle", s.SnakeTurningAngle, ValueRanges::snakeTurningAngle);
        checkRange(line, &s, "SnakeInitialLength", s.SnakeInitialLength, ValueRanges::snakeInitialLength);
        checkRange(line, &s, "SnakeInitialVelocity", s.SnakeInitialVelocity, ValueRanges::snakeInitialVelocity);
        checkRange(line, &s, "GoalItems", s.GoalItems, ValueRanges::goalItems);
        checkRange(line, &s, "GoalScore", s.GoalScore, ValueRanges::goalScore);
    }

    void checkFloorSize(const LevelFloor& floor)
    {
        int line = lineOf(&floor);
        checkRange(line, &floor, "floor Width", floor.Width, ValueRanges::floorSize);
        checkRange(line, &floor, "floor Heigth", floor.Heigth, ValueRanges::floorSize);
    }

    // What spoils a game although the game loads the level: items and walls
    // where they cannot be reached or get in each other's way, and a start
    // that kills the snake or runs it into a wall at once.
    void checkPlay(const LevelGroupNode& group, const LevelFloor* floor, const GameSettingsNode* settings)
    {
        // walls and boxes run in parallel: boxes[k] belongs to walls[k]. The grid, seen and the
        // indices in StartRun use the same k, so both lists must grow together.
        std::vector<const Wall*> walls;
        std::vector<WallFootprint> boxes;
        std::vector<const Item*> items;
        walkScene(group, [&](const CSGNode& node) {
            if (auto* wall = dynamic_cast<const Wall*>(&node)) {
                WallFootprint box(*wall);
                // A wall with a number that is not finite is reported as such and has no place.
                if (box.finite()) {
                    walls.push_back(wall);
                    boxes.push_back(box);
                }
            } else if (auto* item = dynamic_cast<const Item*>(&node)) {
                // An item without a finite place or size cannot be compared with anything, so it
                // takes no part in the tests below.
                if (std::isfinite(item->x) && std::isfinite(item->z) && std::isfinite(item->size))
                    items.push_back(item);
            }
            return WalkNext::Continue;
        });

        // Also guards the use of floor just below, which may be null.
        const bool floorUsable = WrappingFloor(floor) != nullptr;
        if (floorUsable)
            for (std::size_t k = 0; k < walls.size(); ++k)
                if (boxes[k].offFloor(floor->Width / 2, floor->Heigth / 2))
                    reportOfKind("walls off the floor", lineOf(walls[k]), false, walls[k],
                                 "Wall at (%g, %g) wholly off the floor", double(walls[k]->x), double(walls[k]->z));

        WallGrid grid;
        for (std::size_t k = 0; k < walls.size(); ++k)
            grid.add(int(k), boxes[k]);
        // -1 is a value no stamp takes, as stamps start at 0 and rise by one for each item.
        std::vector<int> seen(walls.size(), -1);
        int stamp = 0;
        for (const Item* item : items) {
            const Circle circle = itemCircle(*item);
            const Wall* hit = nullptr;
            // The square around the circle only selects candidates; the circle itself is tested
            // against each wall's shape in the callback.
            grid.near(item->x - circle.radius, item->x + circle.radius, item->z - circle.radius,
                      item->z + circle.radius, seen, stamp++, [&](int k) {
                          // Once a wall is hit the rest are skipped, so an item over several walls
                          // gives one warning, naming the first one found.
                          if (!hit && circleHitsCross(circle, wallShape(*walls[std::size_t(k)])))
                              hit = walls[std::size_t(k)];
                      });
            if (hit)
                reportOfKind("items on walls", lineOf(item), false, item, "Item at (%g, %g) overlaps the wall at (%g, %g)",
                             double(item->x), double(item->z), double(hit->x), double(hit->z));
        }

        if (settings)
            checkStart(*settings, floorUsable ? floor : nullptr, walls, items);
    }

    void checkStart(const GameSettingsNode& s, const LevelFloor* floor, const std::vector<const Wall*>& walls,
                    const std::vector<const Item*>& items)
    {
        const Point2 start{s.SnakeInitialPosX, s.SnakeInitialPosZ};
        // underStart and wall in the result are indices into the walls passed here.
        const StartRun run = PredictStartRun(start, s.SnakeInitialOrientationAngle, s.SnakeInitialVelocity, floor, walls);
        if (!run.placed)
            return;
        // The line is that of the settings, where the start is given, while the node in each
        // problem is the wall or item in the way.
        const int line = lineOf(&s);

        for (int k : run.underStart)
            reportOfKind("walls on the snake's start", line, false, walls[std::size_t(k)],
                         "Snake start overlaps the wall at (%g, %g)", double(walls[std::size_t(k)]->x),
                         double(walls[std::size_t(k)]->z));
        // The snake is taken as a segment from tail to tip with snakeRadius around it. An item of
        // size 0.5 overlaps it when its centre is nearer than snakeRadius + 0.5; exact touching
        // does not count.
        for (const Item* item : items)
            if (distanceToSegment({item->x, item->z}, run.tail, run.tip) < snakeRadius + item->size)
                reportOfKind("items on the snake's start", line, false, item, "Snake start overlaps the item at (%g, %g)",
                             double(item->x), double(item->z));
        // A negative index means no wall was found ahead.
        if (run.wall >= 0) {
            const Wall* wall = walls[std::size_t(run.wall)];
            report(line, false, wall, "Snake runs into the wall at (%g, %g) %.1f s after the start", double(wall->x),
                   double(wall->z), double(run.seconds));
        }
    }

    // Looked up as the game looks it up: from the working directory, else installed.
    static bool isFile(const std::string& path)
    {
        // With an error code, a failed lookup answers false instead of throwing and ending the
        // check. A directory is not a regular file and counts as missing.
        std::error_code ec;
        return !path.empty() && std::filesystem::is_regular_file(resolveDataPath(path), ec);
    }
};

} // namespace

LevelCheckReport CheckLevelFile(const std::string& path)
{
    return Checker().CheckFile(path);
}

// Reads the parts through the caller's pointers, which must stay valid during the call; the nodes
// named in the report are the caller's own.
LevelCheckReport CheckLevel(const LevelParts& parts)
{
    return Checker().Check(parts);
}

// Keeps the first perKind problems of each kind in their place and ends with one summary per
// shortened kind: five missing textures with perKind 3 give three entries and "and 2 more missing
// textures".
std::vector<LevelProblem> FoldRepeats(const std::vector<LevelProblem>& problems, int perKind)
{
    struct Count {
        // Points into the caller's list, which does not change while this runs.
        const LevelProblem* first;
        int shown = 0;
        int hidden = 0;
    };
    std::vector<LevelProblem> shown;
    std::vector<Count> kinds;
    for (const LevelProblem& problem : problems) {
        if (problem.kind.empty()) {
            shown.push_back(problem);
            continue;
        }
        auto found = std::find_if(kinds.begin(), kinds.end(),
                                   [&](const Count& c) { return c.first->kind == problem.kind; });
        // The iterator is taken from insert because growing the vector may invalidate the old one.
        if (found == kinds.end())
            found = kinds.insert(kinds.end(), Count{&problem});
        // With perKind 0 each problem that has a kind is hidden and only the summaries stand for
        // them.
        if (found->shown < perKind) {
            ++found->shown;
            shown.push_back(problem);
        } else {
            ++found->hidden;
        }
    }
    // Summaries follow in the order the kinds first appeared. Each takes its severity from the
    // first problem of its kind and has no kind itself, so a second folding would leave it alone.
    for (const Count& kind : kinds)
        if (kind.hidden > 0)
            shown.push_back(LevelProblem{kind.first->error, 0, nullptr,
                                         "and " + std::to_string(kind.hidden) + " more " + kind.first->kind, {}});
    return shown;
}

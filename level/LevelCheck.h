#pragma once

#include <string>
#include <vector>

class CICubeMapNode;
class CSGGroup;
class CSGNode;
class GameSettingsNode;
class LevelFloor;
class LevelGroupNode;

// One thing the check found: something the game will refuse or get wrong
// (an error), or something that works but is probably not what the author
// meant (a warning).
struct LevelProblem {
    bool error = false;
    // The line of the element in the file, 0 when the problem has none (or
    // the level was checked in memory).
    int line = 0;
    // The node the problem is about, when it is one node of the tree (a wall,
    // an item, a light); null for the level as a whole.
    const CSGNode* node = nullptr;
    std::string message;
    // For a kind of problem a level can repeat many times, its plural noun
    // ("missing textures"), which names the sum FoldRepeats makes; else empty.
    std::string kind;
};

struct LevelCheckReport {
    // Every problem, in the order found.
    std::vector<LevelProblem> problems;
    int errors = 0;
    int warnings = 0;
};

// The parts of a level in memory that the check reads; any may be null
// (reported as missing, except the cube map, which a level may lack).
struct LevelParts {
    const CSGGroup* root = nullptr;
    const GameSettingsNode* gameSettings = nullptr;
    // The texture list: entry k - 1 is the image of TextureID k. Null when the
    // level has no TexturesNode.
    const std::vector<std::string>* textures = nullptr;
    const CICubeMapNode* cubeMap = nullptr;
    const LevelGroupNode* levelGroup = nullptr;
    const LevelFloor* levelFloor = nullptr;
};

// Reads the level file at path as the game would and checks it: the reader's
// error, unknown elements, missing level nodes, then everything CheckLevel
// checks, each problem with the line of its element.
LevelCheckReport CheckLevelFile(const std::string& path);

// Checks a level held in memory (the editor's): TextureIDs against the list,
// item types, settings and amounts outside their usual ranges, items outside
// the floor, numbers that are not finite, more lights than are lit, texture
// and cube-map images that are missing or unusable (looked up as the game
// looks them up: from the working directory, else the installed data). And
// what spoils a game (warnings): an item overlapping a wall, a wall wholly off
// the floor, a wall or an item under the snake as it starts, and a wall the
// snake runs into within startRunSeconds of going straight from its start at
// its initial speed (the floor's edges wrapping as in the game).
LevelCheckReport CheckLevel(const LevelParts& parts);

// How long a straight run from the start must stay clear of walls.
inline constexpr float startRunSeconds = 2.0f;

// The problems as a listing for people shows them: of each kind a level can
// repeat thousands of times, the first perKind, and the rest summed up in one
// problem at the end ("and 7 more missing textures").
std::vector<LevelProblem> FoldRepeats(const std::vector<LevelProblem>& problems, int perKind = 5);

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
};

struct LevelCheckReport {
    // In the order found. A kind of problem that a hostile level can repeat
    // thousands of times ("missing textures") is shown five times and then
    // summed up in one last problem ("and 7 more missing textures").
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
// looks them up: from the working directory, else the installed data).
LevelCheckReport CheckLevel(const LevelParts& parts);

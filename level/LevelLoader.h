#pragma once

#include "SceneLoader.h"

#include <string>
#include <vector>

class GameSettingsNode;
class TexturesNode;
class CICubeMapNode;
class LevelGroupNode;
class LevelFloor;
class XmlDocument;

// A SceneLoader that also knows the level nodes and remembers the most
// recently created node of each special kind. The pointers are views into the
// tree, never owners, and are null after Clear.
class LevelLoader : public SceneLoader {
public:
    GameSettingsNode* gameSettings = nullptr;
    TexturesNode* textures = nullptr;
    CICubeMapNode* cubeMap = nullptr;
    LevelGroupNode* levelGroup = nullptr;
    LevelFloor* levelFloor = nullptr;

    // The scene's Clear, and the special nodes forgotten.
    void Clear() override;

    // Level element names first, then the scene graph's own.
    std::unique_ptr<CSGNode> CreateNode(std::string_view name) override;

    // Reads the parsed document's top element into root (whatever its name).
    // No node keeps a view into the element tree. A tree larger than a level
    // may be (LevelSizes), or whose texture lists ask for more entries in all
    // than the allowance, builds nothing: returns false with the message that
    // says so in error (when given).
    bool Build(const XmlElement& top, std::string* error = nullptr);
    // Reads the file with doc (its maxElements set to the level limit) and
    // builds the scene from it. Returns false (and builds nothing) when the
    // read fails, doc keeping the reader's error, or when Build refuses the
    // level, doc's errorMessage then saying why (errorLine 0). doc holds the element tree afterwards and may be destroyed at once.
    bool Load(const std::string& path, XmlDocument& doc);

    // The level object under window point (x, y) (pixels of the current
    // viewport, y downwards), found by drawing levelGroup at time in GL
    // selection mode through a 4 x 4 pixel pick region on top of the current
    // projection and modelview. Returns the name path of the nearest hit: 0
    // for the level group, then the child index at each level down to the
    // object; ties in depth go to the smaller path. Hits on nodes that are not
    // level objects (a light, a cube map) are passed over. [-1] when nothing
    // is hit. Needs a current GL context; leaves the matrices as it found them.
    std::vector<int> Pick(int x, int y, float time);
    // The node that a path of Pick names, or null.
    CSGNode* NodeAtPath(const std::vector<int>& path) const;
};

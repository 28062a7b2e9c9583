#pragma once

#include "SceneLoader.h"

#include <string>

class GameSettingsNode;
class TexturesNode;
class CICubeMapNode;
class LevelGroupNode;
class LevelFloor;
class XmlDocument;

// A SceneLoader that also knows the level nodes and remembers the most
// recently created node of each special kind. The pointers are views into the
// tree, never owners, and are invalid after Clear.
class LevelLoader : public SceneLoader {
public:
    GameSettingsNode* gameSettings = nullptr;
    TexturesNode* textures = nullptr;
    CICubeMapNode* cubeMap = nullptr;
    LevelGroupNode* levelGroup = nullptr;
    LevelFloor* levelFloor = nullptr;

    // Level element names first, then the scene graph's own.
    std::unique_ptr<CSGNode> CreateNode(const std::string& name) override;

    // Reads the parsed document's top element into root (whatever its name).
    void Build(const XmlElement& top);
    // Reads the file with doc and builds the scene from it. Returns false (and
    // builds nothing) when the read fails; doc keeps the reader's error.
    bool Load(const std::string& path, XmlDocument& doc);
};

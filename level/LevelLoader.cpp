#include "LevelLoader.h"

#include "CICubeMapNode.h"
#include "GameSettingsNode.h"
#include "Item.h"
#include "LevelFloor.h"
#include "LevelGroupNode.h"
#include "TexturesNode.h"
#include "Wall.h"
#include "XmlDocument.h"

namespace {

template <typename T>
std::unique_ptr<CSGNode> remember(T*& pointer)
{
    auto node = std::make_unique<T>();
    pointer = node.get();
    return node;
}

} // namespace

std::unique_ptr<CSGNode> LevelLoader::CreateNode(std::string_view name)
{
    if (name == "GameSettingsNode")
        return remember(gameSettings);
    if (name == "TexturesNode")
        return remember(textures);
    if (name == "CICubeMapNode")
        return remember(cubeMap);
    if (name == "LevelGroupNode")
        return remember(levelGroup);
    if (name == "LevelFloor")
        return remember(levelFloor);
    if (name == "Wall")
        return std::make_unique<Wall>();
    if (name == "Item")
        return std::make_unique<Item>();
    return SceneLoader::CreateNode(name);
}

void LevelLoader::Build(const XmlElement& top)
{
    root.Read(top, *this);
}

bool LevelLoader::Load(const std::string& path, XmlDocument& doc)
{
    if (!doc.read(path) || !doc.root)
        return false;
    Build(*doc.root);
    return true;
}

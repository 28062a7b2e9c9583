/*
 * Builds a level's node tree from an XML file and refuses one that is too large. Load parses the
 * file and hands the top element to Build, which checks the size and then lets root read itself
 * with this loader at hand. CreateNode supplies the nodes and notes the special ones in member
 * pointers.
 */
#include "LevelLoader.h"

#include "CICubeMapNode.h"
#include "GameSettingsNode.h"
#include "Item.h"
#include "LevelFloor.h"
#include "LevelGroupNode.h"
#include "LevelSizes.h"
#include "TexturesNode.h"
#include "Wall.h"
#include "XmlDocument.h"

namespace {

// The raw pointer is taken before ownership passes to the caller, so it is good only while the
// tree keeps the node. When an element is repeated, the later node replaces the earlier one here.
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

void LevelLoader::Clear()
{
    SceneLoader::Clear();
    // These point into the tree just cleared, so they must not outlive it.
    gameSettings = nullptr;
    textures = nullptr;
    cubeMap = nullptr;
    levelGroup = nullptr;
    levelFloor = nullptr;
}

bool LevelLoader::Build(const XmlElement& top, std::string* error)
{
    std::string tooLarge = LevelSizes::Check(top);
    if (!tooLarge.empty()) {
        if (error)
            *error = std::move(tooLarge);
        return false;
    }
    root.Read(top, *this);
    // TexturesNode::Read raises this flag during the read above, so the tree already exists and
    // has to be thrown away.
    if (textureListCut) {
        Clear();
        if (error)
            *error = "the level's texture lists ask for more than " + std::to_string(textureEntryAllowance) +
                     " entries in all";
        return false;
    }
    return true;
}

bool LevelLoader::Load(const std::string& path, XmlDocument& doc)
{
    // The reader stops building at the limit, so that a file of millions of
    // elements is refused in the time it takes to scan it.
    doc.maxElements = LevelSizes::maxElements;
    if (!doc.read(path) || !doc.root) {
        // The count tells a file refused for its size from one that failed to parse, whose own
        // message and line are kept.
        if (doc.elementCount > LevelSizes::maxElements) {
            doc.errorMessage = LevelSizes::Refusal(doc.elementCount);
            doc.errorLine = 0;
        }
        return false;
    }
    if (!Build(*doc.root, &doc.errorMessage)) {
        doc.errorLine = 0;
        return false;
    }
    return true;
}

#pragma once

#include "CSGGroup.h"

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The handle of a loaded scene: its root group, the element-name factory and
// the light counter. Destroying the loader destroys the whole scene.
class SceneLoader {
public:
    // An element that no factory knew; it was skipped with its subtree.
    struct UnknownElement {
        std::string name;
        int line;
    };

    // Number of lights created so far; the next light gets it as its index.
    int lightCount = 0;
    // Texture-list entries the rest of this load may still make. A list is as
    // long as its element says, and a hostile file of a few kilobytes can say
    // 65536 in thousands of elements: the whole load shares one allowance.
    static constexpr int textureEntryAllowance = 65536;
    int textureEntriesLeft = textureEntryAllowance;
    // A list was cut short by the allowance. The list a level uses is its
    // last, so earlier lists may have spent what it needed: such a level
    // cannot be read as written.
    bool textureListCut = false;
    CSGGroup root;
    // An element that was there but could not be read as written; its node
    // kept what it had.
    struct MisreadElement {
        std::string message;
        int line;
    };

    // Elements skipped while reading, in document order.
    std::vector<UnknownElement> unknownElements;
    // Elements misread, in document order: a level that holds one is not what
    // its author wrote, though the game plays it.
    std::vector<MisreadElement> misreadElements;
    // Where skipped and misread elements are reported (null: nowhere).
    std::FILE* diagnostics = stderr;

    SceneLoader() = default;
    SceneLoader(const SceneLoader&) = delete;
    SceneLoader& operator=(const SceneLoader&) = delete;
    virtual ~SceneLoader() = default;

    // A new node in its state at creation for a known element name (compared
    // byte for byte), or null for any other name.
    virtual std::unique_ptr<CSGNode> CreateNode(std::string_view name);
    // Destroys every node of the scene and resets the light counter and the
    // texture-entry allowance.
    virtual void Clear();

    // Called by a group for a child element no factory knows: records and reports it.
    void ReportUnknownElement(std::string_view name, int line);
    // Called by a node for an element it cannot read as written: records and reports it.
    void ReportMisreadElement(std::string message, int line);
};

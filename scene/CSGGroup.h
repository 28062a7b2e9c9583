#pragma once

#include "CSGNode.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// A node with an ordered, owning list of children. A child's index in the list
// is its selection name while picking.
class CSGGroup : public CSGNode {
public:
    // Where a node sits: the group holding it and its index there.
    struct Slot {
        CSGGroup* group;
        std::size_t index;
    };

    // When set, the lighting state is saved before the children are drawn and
    // restored after them (file attribute SaveLightState).
    bool saveLightState = true;
    std::vector<std::unique_ptr<CSGNode>> children;

    ~CSGGroup() override;
    int GetNodeType() const override { return NODE_GROUP; }
    // Prepares every child in order, with the modelview matrix saved around it.
    void Prepare() override;
    // Draws the children in order, each under its index as selection name, with the
    // matrix (and, when saveLightState, the lighting attributes) saved around them.
    void Render(float time) override;
    // Says whether Render should draw the child at index; the child is never null.
    using ChildFilter = std::function<bool(std::size_t index, CSGNode& child)>;
    // Render, passing over the children that draw refuses. draw is asked just
    // before the child's turn, with the GL state as the earlier siblings left it,
    // inside the child's selection name.
    void RenderChildren(float time, const ChildFilter& draw);
    void Write(std::FILE* file) override;
    // Replaces the children by nodes made through the loader from the element's
    // children; SaveLightState is cleared only by the exact text "0".
    void Read(const XmlElement& element, SceneLoader& loader) override;

    // Deletes every child in list order (null entries skipped) and empties the list.
    virtual void DeleteChildren();

    // Appends node; the group takes ownership.
    void AddChild(std::unique_ptr<CSGNode> node);
    // The child at index, or null when index is not smaller than the number of children.
    CSGNode* GetChild(std::size_t index) const;
    // The group that holds node, searched depth-first in child order, or nothing.
    std::optional<Slot> FindParent(const CSGNode* node);

protected:
    // The writing of groups, under the element name given.
    void WriteGroup(std::FILE* file, const char* elementName);
};

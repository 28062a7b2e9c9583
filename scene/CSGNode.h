#pragma once

#include "NodeFields.h"

#include <cstdio>

struct XmlElement;
class SceneLoader;

// Node type codes. Item codes 16..21 are the only ones with bit 4 set, which
// is how the game recognises items; only groups (1) have children.
enum NodeType : int {
    NODE_PLAIN = 0,
    NODE_GROUP = 1,
    LEVEL_FLOOR = 2,
    WALL = 3,
    NODE_SNAKE = 4,
    ITEM_NORMAL = 16,
    ITEM_LIFE_EXTRA = 17,
    ITEM_NO_GROWTH = 18,
    ITEM_DECREASE_LENGTH = 19,
    ITEM_INCREASE_SPEED = 20,
    ITEM_DECREASE_SPEED = 21,
    SNAKE_START_POSITION = 256,
};

// The render time that asks level nodes for the editor's flat plan view.
inline constexpr float PLAN_VIEW_TIME = -1.0f;

// A node of the scene tree. Every node is created with new, owned by exactly
// one group and destroyed through this virtual destructor.
class CSGNode {
public:
    virtual ~CSGNode() = default;
    // The node's type code (NodeType).
    virtual int GetNodeType() const { return NODE_PLAIN; }
    // Creates GL resources or finishes a pending set-up; called after loading
    // and after edits, never per frame. Needs the GL context where it makes GL objects.
    virtual void Prepare() {}
    // Draws the node, or applies it to the current GL state, at time seconds.
    virtual void Render(float time) = 0;
    // Writes the node and its subtree as scene-file text.
    virtual void Write(std::FILE* file) = 0;
    // Sets the node from a parsed element; child nodes are created through the loader.
    virtual void Read(const XmlElement& element, SceneLoader& loader) = 0;
    // Calls visit for every float the node reads from its file, with its
    // element and attribute names; none for a node without such numbers.
    virtual void ForEachNumber(const NumberVisitor& /*visit*/) {}
};

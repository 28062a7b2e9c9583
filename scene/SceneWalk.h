#pragma once

#include "CSGGroup.h"

#include <type_traits>

// What the visitor of walkScene asks for after a node.
enum class WalkNext {
    Continue,   // go on with the next node (into a group's children first)
    LeaveGroup, // skip the rest of the group holding this node; its parent goes on
    Stop,       // end the whole walk
};

// The one walk of scene trees: visits every node under group depth first in
// child order, a group before its children, with a visitor that returns
// WalkNext. A child is entered as a group only when it reports NODE_GROUP and
// its C++ type is a CSGGroup: type codes alone never decide a node's kind, since
// an item reports whatever ItemTypeID its file gives it (1 included), and the
// code spares a cast, which compares type names when it fails, for every other
// node of every step. Null children are skipped. Returns true when the visitor
// stopped the walk.
template <typename Group, typename Visit>
    requires std::is_base_of_v<CSGGroup, std::remove_const_t<Group>>
bool walkScene(Group& group, Visit&& visit)
{
    using Node = std::conditional_t<std::is_const_v<Group>, const CSGNode, CSGNode>;
    using Subgroup = std::conditional_t<std::is_const_v<Group>, const CSGGroup, CSGGroup>;
    for (auto& child : group.children) {
        Node* node = child.get();
        if (!node)
            continue;
        switch (visit(*node)) {
        case WalkNext::Continue:
            break;
        case WalkNext::LeaveGroup:
            return false;
        case WalkNext::Stop:
            return true;
        }
        if (node->GetNodeType() == NODE_GROUP)
            if (auto* subgroup = dynamic_cast<Subgroup*>(node); subgroup && walkScene(*subgroup, visit))
                return true;
    }
    return false;
}

// Calls visit(node) for every node under group, groups included, in the order
// of walkScene.
template <typename Visit>
void ForEachNode(CSGGroup& group, Visit&& visit)
{
    walkScene(group, [&visit](CSGNode& node) {
        visit(node);
        return WalkNext::Continue;
    });
}

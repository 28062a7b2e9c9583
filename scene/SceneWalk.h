#pragma once

#include "CSGGroup.h"

// Calls visit(node) for every node under group, depth first in child order,
// descending into a child only when it is a CSGGroup by its C++ type: a type
// code alone can lie (an item reports its ItemTypeID, which may be 1).
template <typename Visit>
void ForEachNode(CSGGroup& group, Visit&& visit)
{
    for (auto& child : group.children) {
        if (!child)
            continue;
        visit(*child);
        if (auto* sub = dynamic_cast<CSGGroup*>(child.get()))
            ForEachNode(*sub, visit);
    }
}

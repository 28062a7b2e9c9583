#pragma once

#include "CSGNode.h"

#include <functional>

// Calls visit with the element name, the attribute name and a reference to the
// value for every float that node reads from its file (none for a node that
// reads no floats). The load-time limits fix these values and the level check
// reports them, so both see the same list: the one each node keeps of its
// attributes.
using LevelNumberVisitor = NumberVisitor;
void ForEachLevelNumber(CSGNode& node, const LevelNumberVisitor& visit);
// The same, only looking: visit gets each value.
void ForEachLevelNumber(const CSGNode& node,
                        const std::function<void(const char* element, const char* attribute, float value)>& visit);

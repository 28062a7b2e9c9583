#pragma once

#include <functional>

class CSGNode;

// Calls visit with the element name, the attribute name and a reference to the
// value for every float that node reads from its file (none for a node that
// reads no floats). The load-time limits fix these values and the level check
// reports them, so both see the same list.
using LevelNumberVisitor = std::function<void(const char* element, const char* attribute, float& value)>;
void ForEachLevelNumber(CSGNode& node, const LevelNumberVisitor& visit);

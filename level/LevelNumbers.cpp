#include "LevelNumbers.h"

void ForEachLevelNumber(CSGNode& node, const LevelNumberVisitor& visit)
{
    node.ForEachNumber(visit);
}

void ForEachLevelNumber(const CSGNode& node,
                        const std::function<void(const char* element, const char* attribute, float value)>& visit)
{
    // Nothing is written through the references: the visitor gets values.
    const_cast<CSGNode&>(node).ForEachNumber(
        [&visit](const char* element, const char* attribute, float& value) { visit(element, attribute, value); });
}

#include "LevelSizes.h"

#include "XmlElement.h"

#include <vector>

std::size_t LevelSizes::CountElements(const XmlElement& top)
{
    // An explicit stack, as the reader lets elements nest some thousands deep;
    // only elements with children go on it, so a flat file of millions costs
    // nothing to count.
    std::size_t count = 1;
    std::vector<const XmlElement*> pending{&top};
    while (!pending.empty()) {
        const XmlElement* element = pending.back();
        pending.pop_back();
        count += element->children.size();
        for (const XmlElement& child : element->children)
            if (!child.children.empty())
                pending.push_back(&child);
    }
    return count;
}

std::string LevelSizes::Refusal(std::size_t count)
{
    if (count <= maxElements)
        return {};
    return "the level has " + std::to_string(count) + " elements; a level may have at most " +
           std::to_string(maxElements);
}

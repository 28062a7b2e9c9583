#pragma once

#include "XmlElement.h"

#include <deque>
#include <initializer_list>
#include <utility>
#include <vector>

// Builds parsed elements in code, for tests of reading that need no parser.
// What an element points into is kept for the whole test program, as a
// document would keep it while its tree is read.
inline XmlElement element(const char* name, std::initializer_list<std::pair<const char*, const char*>> attributes = {},
                          std::vector<XmlElement> children = {})
{
    static std::deque<std::vector<XmlAttribute>> attributeArrays;
    static std::deque<std::vector<XmlElement>> childArrays;
    XmlElement e;
    e.name = name;
    auto& storedAttributes = attributeArrays.emplace_back();
    for (const auto& [key, value] : attributes)
        storedAttributes.push_back({key, value});
    e.attributes = XmlAttributes(storedAttributes.data(), storedAttributes.size());
    auto& storedChildren = childArrays.emplace_back(std::move(children));
    e.children = XmlChildren(storedChildren.data(), storedChildren.size());
    return e;
}

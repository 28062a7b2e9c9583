#pragma once

#include "XmlElement.h"

#include <initializer_list>
#include <utility>
#include <vector>

// Builds parsed elements in code, for tests of reading that need no parser.
inline XmlElement element(const char* name, std::initializer_list<std::pair<const char*, const char*>> attributes = {},
                          std::vector<XmlElement> children = {})
{
    XmlElement e;
    e.name = name;
    for (const auto& [key, value] : attributes)
        e.attributes.set(key, value);
    e.children = std::move(children);
    return e;
}

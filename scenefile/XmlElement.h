#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Attribute name to value text, ordered by name (byte-wise), names unique.
// Kept as a sorted vector: elements carry a handful of attributes, and a
// flat array reads and builds much faster than a node-based map.
class XmlAttributeMap {
public:
    using Entry = std::pair<std::string, std::string>;

    // Stores value under name; a name already present has its value replaced.
    void set(std::string name, std::string value);
    // Replaces the whole map by name/value pairs given in any order; of equal
    // names the later pair wins. One allocation for the lot, as the reader needs.
    void assign(std::span<const std::pair<std::string_view, std::string_view>> pairs);
    // The value of name, or nullptr when absent.
    const std::string* find(std::string_view name) const;
    // The value of name, or the empty text when absent.
    const std::string& get(std::string_view name) const;
    bool contains(std::string_view name) const { return find(name) != nullptr; }

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
    std::vector<Entry>::const_iterator end() const { return entries_.end(); }
    void clear() { entries_.clear(); }

    bool operator==(const XmlAttributeMap&) const = default;

private:
    std::vector<Entry> entries_;
};

// One parsed element: a value type, copying it copies the whole subtree.
struct XmlElement {
    std::string name;
    // All character data of the element in document order, joined without separator.
    std::string text;
    XmlAttributeMap attributes;
    std::vector<XmlElement> children;
    // Line of the element's start tag (1-based), for diagnostics.
    int line = 0;

    // The attribute's text, empty when absent.
    const std::string& attribute(std::string_view name) const { return attributes.get(name); }
    // The attribute converted as the C library's atof does (0 when absent or not numeric).
    float floatAttribute(std::string_view name) const;
    // The attribute converted as the C library's atoi does (0 when absent or not numeric).
    int intAttribute(std::string_view name) const;

    bool operator==(const XmlElement&) const = default;
};

// atof and atoi on a text that need not be NUL-terminated, with identical results.
double xmlToDouble(std::string_view text);
int xmlToInt(std::string_view text);

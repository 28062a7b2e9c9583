#pragma once

#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <span>
#include <string_view>
#include <vector>

// The tree of a parsed scene file is a set of views: names, attribute texts
// and character data point into bytes that the XmlDocument which read them
// owns, and children and attributes into arrays it owns too. Copying an
// element copies the views, not the subtree, and an element is valid only as
// long as its document lives (the scene build runs while it does). Reading a
// level this way allocates per block of elements instead of twice per
// attribute.

// One attribute as written in its start tag.
struct XmlAttribute {
    std::string_view name;
    // The characters between the quote marks, unchanged (empty when written without a value).
    std::string_view value;

    bool operator==(const XmlAttribute&) const = default;
};

// The attributes of one element in the order they were written. A name
// written twice appears twice; the later one is the element's value for it,
// so reading them front to back and letting each overwrite gives the map from
// name to value.
class XmlAttributes {
public:
    XmlAttributes() = default;
    XmlAttributes(const XmlAttribute* first, std::size_t count) : first_(first), count_(count) {}

    const XmlAttribute* begin() const { return first_; }
    const XmlAttribute* end() const { return first_ + count_; }
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }

    // The value of the last attribute of that name, or nullptr when absent.
    const std::string_view* find(std::string_view name) const;
    // The value of name, or the empty text when absent.
    std::string_view get(std::string_view name) const;
    bool contains(std::string_view name) const { return find(name) != nullptr; }
    // The map view: one entry per name, ordered by name byte-wise, holding the
    // later value of a repeated name.
    std::vector<XmlAttribute> byName() const;

    // Equal as maps (order written and overwritten duplicates do not count).
    bool operator==(const XmlAttributes& other) const { return byName() == other.byName(); }

private:
    const XmlAttribute* first_ = nullptr;
    std::size_t count_ = 0;
};

struct XmlElement;

// The children of one element, in document order.
class XmlChildren {
public:
    XmlChildren() = default;
    XmlChildren(const XmlElement* first, std::size_t count) : first_(first), count_(count) {}

    const XmlElement* begin() const { return first_; }
    const XmlElement* end() const;
    std::reverse_iterator<const XmlElement*> rbegin() const { return std::reverse_iterator(end()); }
    std::reverse_iterator<const XmlElement*> rend() const { return std::reverse_iterator(begin()); }
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    const XmlElement& operator[](std::size_t i) const;

private:
    const XmlElement* first_ = nullptr;
    std::size_t count_ = 0;
};

// One parsed element.
struct XmlElement {
    std::string_view name;
    // All character data of the element in document order, joined without separator.
    std::string_view text;
    XmlAttributes attributes;
    XmlChildren children;
    // Line of the element's start tag (1-based), for diagnostics.
    int line = 0;

    // The attribute's text, empty when absent.
    std::string_view attribute(std::string_view name) const { return attributes.get(name); }

    // Equal subtrees: names, texts, attribute maps, lines and children alike.
    bool operator==(const XmlElement& other) const;
};

inline const XmlElement* XmlChildren::end() const
{
    return first_ + count_;
}

inline const XmlElement& XmlChildren::operator[](std::size_t i) const
{
    return first_[i];
}

// A numeric field filled from the attribute of its name, as a float or an int.
struct XmlField {
    XmlField() = default;
    XmlField(std::string_view fieldName, float* target) : name(fieldName), asFloat(target) {}
    XmlField(std::string_view fieldName, int* target) : name(fieldName), asInt(target) {}

    std::string_view name;
    float* asFloat = nullptr;
    int* asInt = nullptr;
};

// Sets each field (of fields, then of moreFields) from its attribute, converted
// as the C library's atof or atoi would (0 when absent or not numeric; a
// repeated name gives its later value). One pass over the attributes: fields
// listed in the order files write them are matched at the first comparison.
void xmlReadFields(const XmlElement& element, std::span<const XmlField> fields,
                   std::span<const XmlField> moreFields = {});
inline void xmlReadFields(const XmlElement& element, std::initializer_list<XmlField> fields)
{
    xmlReadFields(element, std::span<const XmlField>(fields.begin(), fields.size()));
}

// atof and atoi on a text that need not be NUL-terminated, with identical results.
double xmlToDouble(std::string_view text);
int xmlToInt(std::string_view text);

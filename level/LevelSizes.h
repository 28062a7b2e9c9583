#pragma once

#include <cstddef>
#include <string>

struct XmlElement;

// How large a level may be. Every program builds, draws and steps through
// each node of a level, so a file that the 64 MB reader cap still lets hold
// millions of elements would stall all of them; a level past this size is
// refused as soon as it is parsed, before a node is built.
struct LevelSizes {
    // Elements of a level file in all: the top one, nested ones, and those
    // that make no node (a Matrix, an element no factory knows). Room for a
    // level of 50,000 walls and items twice over, so that such a level and
    // its animated groups load; small enough that the game still answers a key
    // within a second, the editor opens it in a few seconds, and no program
    // holds more than a few hundred megabytes for it.
    static constexpr std::size_t maxElements = 100000;

    // The number of elements in the tree under top, top included.
    static std::size_t CountElements(const XmlElement& top);
    // Empty when a level of count elements fits; else the message that
    // refuses it, naming the count and the limit.
    static std::string Refusal(std::size_t count);
    // Refusal for the tree under top.
    static std::string Check(const XmlElement& top) { return Refusal(CountElements(top)); }
};

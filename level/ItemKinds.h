#pragma once

#include "ValueRanges.h"

#include <array>
#include <optional>
#include <span>
#include <string>

// What the game, the editor and the level check know of each kind of item, in
// one table: a new kind is one row here and one effect in the game's rules.
struct ItemKind {
    // A line of the kind's glyph, in the sign's square from -1 to 1 each way
    // (x to the right, y up); a stroke from a point to itself is a dot.
    struct Stroke {
        float x0, y0, x1, y1;
    };

    // The node type code a level file gives the kind.
    int type;
    // The kind as the editor lists and labels it.
    const char* name;
    // The sign and the sphere under its image, in the game.
    std::array<float, 4> colour;
    // What the sign shows: a shape of its own for every kind, so that kinds
    // are told apart without their colours (in greyscale, and by players who
    // see fewer colours). Drawn as bars of strokeWidth (same units) that reach
    // half their width past each end of their stroke.
    std::span<const Stroke> glyph;
    float strokeWidth;
    // The range of Amount the editor accepts and the check expects; none where
    // the effect does not read it.
    std::optional<ValueRange> amount;
    // Placed by the level file, shown and hidden by turns; the others are the
    // normal food the game places itself.
    bool special;
    // The effect's sound, relative to the working directory.
    const char* sound;
};

namespace ItemKinds {

// Every kind, in order of type code.
std::span<const ItemKind> all();
// The special kinds, in order of type code (the editor's list).
std::span<const ItemKind> special();
// The kind of a type code; null for a code no kind has.
const ItemKind* find(int type);
// Whether any kind, or a special kind, has the type code.
bool isItem(int type);
bool isSpecial(int type);
// The glyph of a type code no kind has: the plus that every sign once showed.
std::span<const ItemKind::Stroke> unknownKindGlyph();
// The codes as a range for messages, "16 to 21" (all) or "17 to 21" (special).
std::string typeRange(bool specialOnly, const char* between = " to ");

} // namespace ItemKinds

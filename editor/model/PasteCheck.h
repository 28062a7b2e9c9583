#pragma once

#include <cstddef>
#include <string>

class CSGNode;

// Pasted text is checked as strictly as a level file and more: it comes from
// any program, and what it adds must be something the forms could have made.

// Text longer than this is refused before it is parsed.
inline constexpr std::size_t maxPasteBytes = std::size_t(4) << 20;
// Text with more elements than this is refused before it is parsed: a
// fragment is one wall or item, and no level holds this many objects.
inline constexpr std::size_t maxPasteElements = 100000;

// Why text of that many bytes is too big to be parsed as a fragment, or empty.
std::string PasteBytesRefusal(std::size_t bytes);
// Why text is too big to be parsed as a fragment, or empty. Looks only at its
// length and its count of '<'.
std::string PasteSizeRefusal(const std::string& text);

// "-100000 to 100000": where the forms and a paste put an object.
std::string PositionRangeText();

// Why node, a wall or an item taken from pasted text, must not be added to a
// level, or empty when it may: the first of a number that is not finite
// ("Wall Width nan is not a finite number"), a position beyond the forms'
// positionRange, a TextureID no texture table holds, an item type that is not
// a special item's, a wall size, item time or amount outside the range its
// form accepts, or a texture path (texturePath, empty for none) that a level
// cannot store or that names no file. Angles are not refused: a paste reduces
// them by whole turns, as the rotation field does.
std::string PasteRefusal(CSGNode& node, const std::string& texturePath);

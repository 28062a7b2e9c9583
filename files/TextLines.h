#pragma once

#include <string_view>
#include <vector>

// The lines of text, without their line ends ('\n'; a '\r' before it stays
// for the caller to trim). A last line without an end counts; an empty text
// has no lines. The views point into text.
std::vector<std::string_view> splitLines(std::string_view text);

#pragma once

#include <cstddef>
#include <string>

// Texts that come from a level (paths, element names, problem messages) may be
// megabytes long; every place that shows one cuts it first, so that a label,
// a list row or a message box lays out a few hundred characters, not millions.
inline constexpr std::size_t shownTextLength = 300;
// A tool tip may carry more of the text, still bounded.
inline constexpr std::size_t toolTipTextLength = 4000;

// text when it has at most max bytes; otherwise its first bytes up to max, cut
// at a character boundary (never inside a UTF-8 sequence), followed by "...".
std::string ShownText(const std::string& text, std::size_t max = shownTextLength);

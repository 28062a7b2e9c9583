#pragma once

#include <string>
#include <string_view>

// One fuzz input run through the editor's document as the editor runs it,
// headless. The input is a level, then a zero byte, then clipboard text. The
// level is written to scratchPath and opened (a new level stands in when it
// does not open); the text is pasted, the paste undone and redone; the level
// is saved, opened into a second document and saved again. Returns what broke
// (empty when nothing did): undo that does not give back the level as it was,
// a saved level that does not open again, or a second save that differs from
// the first.
std::string editFuzzInput(std::string_view input, const std::string& scratchPath);

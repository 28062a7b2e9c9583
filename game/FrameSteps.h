#pragma once

#include <vector>

// How a frame's elapsed time becomes game steps. The rules never move by more
// than stepMs at once, so a late frame cannot carry the snake past a wall or an
// item between two contact passes; and a frame runs at most maxSteps steps, so
// a frame that comes seconds late costs a bounded amount of work.
//
// The split depends on the elapsed time alone: the same frame times give the
// same steps on every machine, which a recorded game relies on.
namespace FrameSteps {

// The longest step, in milliseconds.
inline constexpr int stepMs = 20;
// The most steps one frame runs; time beyond stepMs * maxSteps is dropped.
inline constexpr int maxSteps = 250;

// The steps of a frame of elapsedMs, in order: as many whole steps of stepMs as
// fit, then the rest, if any; a frame of stepMs or less is one step of its own
// length (0 for a negative time). Never more than maxSteps entries.
std::vector<int> split(int elapsedMs);

} // namespace FrameSteps

#pragma once

#include <cstdio>
#include <string>

// Flushes standard output and returns status; when that or any earlier write
// to it failed (a full disk, a closed pipe), says so on standard error and
// returns 1 instead, so that lost output never passes for success.
int finishOutput(int status);

// Writes text to standard output whole or not at all, as far as the output
// allows: when the write fails and standard output is a regular file, the
// file is cut back to where this write began, so that no half level is left
// for a later read. Returns finishOutput's status for 0.
int writeWholeOutput(const std::string& text);

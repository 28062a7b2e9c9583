#pragma once

#include <cstdio>
#include <string>
#include <vector>

// Subcommands of coilrun-level. Each takes the arguments after its name and
// returns the process exit status (0 ok, 1 failure on the input, 2 usage).
int runDump(const std::vector<std::string>& args);
int runRewrite(const std::vector<std::string>& args);
int runCheck(const std::vector<std::string>& args);
int runSimulate(const std::vector<std::string>& args);

// Writes the usage text to out.
void printUsage(std::FILE* out);

// Flushes standard output and returns status; when that or any earlier write
// to it failed (a full disk, a closed pipe), says so on standard error and
// returns 1 instead, so that lost output never passes for success.
int finishOutput(int status);

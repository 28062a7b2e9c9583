#pragma once

#include <cstdio>
#include <string>
#include <vector>

// Writes the usage text to out.
void printUsage(std::FILE* out);

// The arguments of dump and rewrite: one path, optionally after --skipped.
// Returns false for anything else (a usage error).
bool readFileArguments(const std::vector<std::string>& args, std::string& path, bool& skipped);

#pragma once

#include "CommandLine.h"
#include "ToolOutput.h"

#include <string>
#include <vector>

// Subcommands of coilrun-level. Each takes the arguments after its name and
// returns the process exit status (0 ok, 1 failure on the input, 2 usage).
int runDump(const std::vector<std::string>& args);
int runRewrite(const std::vector<std::string>& args);
int runCheck(const std::vector<std::string>& args);
int runSimulate(const std::vector<std::string>& args);


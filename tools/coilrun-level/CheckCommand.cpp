/*
 * Checks the level files named on the command line and prints their problems to standard output.
 * An error in any file makes the exit status 1; warnings alone leave it at 0.
 */
#include "Commands.h"

#include "LevelCheck.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Prints the file's problems, one per line, as compilers do; returns whether it had no error.
bool checkFile(const std::string& path)
{
    LevelCheckReport report = CheckLevelFile(path);
    for (const LevelProblem& problem : FoldRepeats(report.problems)) {
        const char* severity = problem.error ? "error" : "warning";
        if (problem.line > 0)
            std::printf("%s:%d: %s: %s\n", path.c_str(), problem.line, severity, problem.message.c_str());
        else
            std::printf("%s: %s: %s\n", path.c_str(), severity, problem.message.c_str());
    }
    return report.errors == 0;
}

} // namespace

int runCheck(const std::vector<std::string>& args)
{
    if (args.empty()) {
        printUsage(stderr);
        return 2;
    }
    bool ok = true;
    // The check comes before ok, or short-circuiting would skip every file after the first bad
    // one.
    for (const std::string& path : args)
        ok = checkFile(path) && ok;
    return finishOutput(ok ? 0 : 1);
}

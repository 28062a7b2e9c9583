/*
 * Hands the arguments after the first to the subcommand it names and returns that command's result
 * as the exit status. Requests for help or the version are answered on standard output with 0,
 * while a missing or unknown command puts the usage on standard error and gives 2.
 */
#include "Commands.h"
#include "Version.h"

#include <csignal>
#include <cstring>

int main(int argc, char** argv)
{
    // A file-size limit fails the output (reported) rather than ending the tool unheard.
    std::signal(SIGXFSZ, SIG_IGN);
    if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        printUsage(stdout);
        return 0;
    }
    if (argc >= 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("coilrun-level %s\n", coilrunVersion);
        return 0;
    }
    if (argc < 2) {
        printUsage(stderr);
        return 2;
    }
    std::string command = argv[1];
    // At least two arguments are certain by now, so this range can be empty but never runs
    // backwards.
    std::vector<std::string> args(argv + 2, argv + argc);
    if (command == "dump")
        return runDump(args);
    if (command == "rewrite")
        return runRewrite(args);
    if (command == "check")
        return runCheck(args);
    if (command == "simulate")
        return runSimulate(args);
    std::fprintf(stderr, "coilrun-level: unknown command '%s'\n", command.c_str());
    printUsage(stderr);
    return 2;
}

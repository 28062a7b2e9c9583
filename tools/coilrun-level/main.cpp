/*
 * Dispatches the command line: main answers the help and version options itself, and otherwise
 * passes the arguments after the command name to one run function, whose result becomes the exit
 * status. A missing or unknown command prints the usage text to stderr and exits with 2.
 */
#include "Commands.h"
#include "Version.h"

#include <cstring>

void printUsage(std::FILE* out)
{
    std::fputs("usage: coilrun-level dump FILE\n"
               "       coilrun-level rewrite FILE\n"
               "       coilrun-level check FILE...\n"
               "       coilrun-level simulate LEVEL [SCRIPT]\n"
               "       coilrun-level simulate LEVEL --replay FILE\n"
               "       coilrun-level --help | --version\n"
               "\n"
               "  dump      print the parsed element tree of the file\n"
               "  rewrite   read the level as the game does and write it to standard output\n"
               "  check     report each level's problems, one per line with file and line\n"
               "  simulate  play the level headless on a virtual clock from a script of\n"
               "            new, space, left, right, frame MS, wait MS, load FILE, state;\n"
               "            with --replay, play a recorded game and print its final state\n"
               "            (status 1 when it does not end with its recorded score)\n",
               out);
}

// Stdout may be buffered, so a full disk can surface only at the flush. A failure turns any status
// into 1.
int finishOutput(int status)
{
    // ferror catches an earlier failed write that a later successful flush would not report.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "coilrun-level: cannot write the output\n");
        return 1;
    }
    return status;
}

int main(int argc, char** argv)
{
    if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        printUsage(stdout);
        return 0;
    }
    if (argc >= 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("coilrun-level %s\n", coilrunVersion);
        return 0;
    }
    // Must precede the std::string below, which cannot be built from the null argv[1].
    if (argc < 2) {
        printUsage(stderr);
        return 2;
    }
    std::string command = argv[1];
    // For "check a b" argc is 4, giving {a, b}; a lone command gives an empty vector.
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

/*
 * Prints the tool's usage text to whichever stream the caller picks, and sorts the arguments of
 * the commands that take one file into a path and a flag.
 */
#include "CommandLine.h"

void printUsage(std::FILE* out)
{
    std::fputs("usage: coilrun-level dump [--skipped] FILE\n"
               "       coilrun-level rewrite [--skipped] FILE\n"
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
               "            (status 1 when it does not end with its recorded score)\n"
               "\n"
               "  --skipped copy the blanks and text the reader skips to standard error\n",
               out);
}

bool readFileArguments(const std::vector<std::string>& args, std::string& path, bool& skipped)
{
    // The flag counts only in front of a second argument: "--skipped" alone is taken as the name
    // of a file, while "a.xml --skipped" leaves skipped false, and its two arguments then fail the
    // size check.
    skipped = args.size() == 2 && args[0] == "--skipped";
    if (args.size() != (skipped ? 2u : 1u))
        return false;
    // Set only on success, whereas skipped has been overwritten by now in either case.
    path = args.back();
    return true;
}

/*
 * Turns lost standard output into a message and status 1, and for text that must be whole also
 * cuts a partly written file back.
 */
#include "ToolOutput.h"

#include <sys/stat.h>
#include <unistd.h>

int finishOutput(int status)
{
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "coilrun-level: cannot write the output\n");
        return 1;
    }
    return status;
}

int writeWholeOutput(const std::string& text)
{
    // Earlier buffered output must be in the file before its position is taken, or the cut below
    // would remove that as well.
    if (std::fflush(stdout) != 0)
        return finishOutput(0);
    struct stat info {};
    const bool regular = fstat(STDOUT_FILENO, &info) == 0 && S_ISREG(info.st_mode);
    // -1 stands for output that cannot be cut back, such as a pipe.
    const off_t start = regular ? lseek(STDOUT_FILENO, 0, SEEK_CUR) : -1;
    std::fwrite(text.data(), 1, text.size(), stdout);
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return 0;
    if (start >= 0 && ftruncate(STDOUT_FILENO, start) != 0) {
        // Nothing more to do: the message below still says the output is lost.
    }
    return finishOutput(0);
}

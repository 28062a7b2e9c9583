// Replacing files as every writer of the programs does: whole or not at all,
// whatever fails and whatever signal arrives.
#include "AtomicFile.h"
#include "BestScores.h"
#include "PlayerChoices.h"
#include "Replay.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <set>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Checks atomic file replacement and the clearing of left temporaries in a scratch directory named
// after the process id, emptied before each test and deleted after it. A test sets up files,
// provokes a success or a failure, then compares contents, modes and the set of names in the
// directory, so a forgotten temporary shows up as an extra name. File-size limits, signal handlers
// and fatal signals are confined to forked children, and the parent judges by their wait status.
class AtomicFile : public testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("coilrun-atomic-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::set<std::string> names() const
    {
        std::set<std::string> found;
        for (const auto& entry : fs::directory_iterator(dir))
            found.insert(entry.path().filename().string());
        return found;
    }

    mode_t modeOf(const fs::path& path) const
    {
        // stat follows symbolic links, so a link would give its target's mode. The mask then drops
        // the file type and keeps the permission bits with setuid, setgid and sticky.
        struct stat info {};
        ::stat(path.c_str(), &info);
        return info.st_mode & 07777;
    }

    // Runs body in a child process and returns its wait status.
    template <typename F>
    static int inChild(F&& body)
    {
        pid_t child = fork();
        if (child == 0) {
            body();
            // Without _exit the child would return into the test and run on as a second test
            // program, deleting the shared directory in its own TearDown. A body may also call
            // _exit itself to report a result.
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        return status;
    }

    fs::path dir;
};

// A process id no process has: one that ran and was reaped.
pid_t deadPid()
{
    pid_t child = fork();
    if (child == 0)
        _exit(0);
    // An ended child keeps its id as a zombie until it is waited for, so reaping has to come
    // before the id is handed out as unused.
    waitpid(child, nullptr, 0);
    return child;
}

} // namespace

TEST_F(AtomicFile, ReplacesTheFileKeepingItsPermissions)
{
    const std::string level = (dir / "level.xml").string();
    writeFile(level, "old");
    ASSERT_EQ(::chmod(level.c_str(), 0640), 0);
    std::string error;
    ASSERT_TRUE(writeFileAtomically(level, "new", error)) << error;
    EXPECT_EQ(readFile(level), "new");
    EXPECT_EQ(modeOf(level), 0640u);

    // The mode of a new file depends on the umask, so it is fixed here: 0666 less 022 is the 0644
    // expected of "fresh", while 022 takes nothing from the 0600 asked for "private". The mask
    // belongs to the whole process and is put back afterwards.
    mode_t mask = ::umask(022);
    EXPECT_TRUE(writeFileAtomically((dir / "fresh").string(), "a", error));
    EXPECT_TRUE(writeFileAtomically((dir / "private").string(), "b", error, 0600));
    ::umask(mask);
    EXPECT_EQ(modeOf(dir / "fresh"), 0644u);
    EXPECT_EQ(modeOf(dir / "private"), 0600u);
    EXPECT_EQ(names(), (std::set<std::string>{"level.xml", "fresh", "private"}));
}

TEST_F(AtomicFile, AFailedWriteLeavesTheOldFileAndNoTemporary)
{
    const std::string level = (dir / "level.xml").string();
    writeFile(level, "old");
    fs::create_directories(dir / "folder.xml");
    struct Case {
        std::string path;
        const char* error;
    } cases[] = {
        {(dir / "folder.xml").string(), "Is a directory"},
        {(dir / "missing" / "level.xml").string(), "No such file or directory"},
        {"/dev/null", "not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string error;
        EXPECT_FALSE(writeFileAtomically(c.path, "new", error));
        EXPECT_EQ(error, c.error);
    }
    // Past a file-size limit: an error, not the end of the program.
    int status = inChild([&] {
        // The 65536 bytes run past the 4096 allowed. SIGXFSZ is not ignored in this child, and its
        // default action ends the process, so the write itself must keep the signal from doing so;
        // a killed child fails the WIFEXITED check.
        struct rlimit limit {4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        std::string error;
        bool written = writeFileAtomically(level, std::string(65536, 'x'), error);
        _exit(!written && error == "File too large" ? 0 : 1);
    });
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
    EXPECT_EQ(readFile(level), "old");
    EXPECT_EQ(names(), (std::set<std::string>{"level.xml", "folder.xml"}));
}

TEST_F(AtomicFile, AnEndingSignalWaitsUntilTheFileIsInPlace)
{
    const std::string level = (dir / "level.xml").string();
    // At 32 MiB a write lasts long enough that a signal sent after 30, 50 or 70 ms is likely to
    // land in the middle of one.
    const std::string bytes(std::size_t(32) << 20, 'x');
    for (int attempt = 0; attempt < 3; ++attempt) {
        pid_t child = fork();
        if (child == 0) {
            std::string error;
            for (;;)
                writeFileAtomically(level, bytes, error);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(30 + 20 * attempt));
        kill(child, attempt == 1 ? SIGINT : SIGTERM);
        int status = 0;
        waitpid(child, &status, 0);
        // The signal may be delayed but not swallowed: the endless loop leaves the child no other
        // way to end. The file must then have its full size, with no temporary beside it.
        ASSERT_TRUE(WIFSIGNALED(status)) << "wait status " << status;
        EXPECT_EQ(names(), (std::set<std::string>{"level.xml"})) << "attempt " << attempt;
        EXPECT_EQ(fs::file_size(level), bytes.size());
    }
    // A handler of the program's own is the program's business: it stays and is called.
    static volatile sig_atomic_t heard = 0;
    int status = inChild([&] {
        std::signal(SIGTERM, [](int) { heard = 1; });
        std::string error;
        raise(SIGTERM);
        writeFileAtomically(level, "small", error);
        // This raise comes after a write. Had the write left the default action in place of the
        // handler, the child would die here instead of exiting.
        raise(SIGTERM);
        _exit(heard == 1 ? 0 : 1);
    });
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
}

TEST_F(AtomicFile, OnlyTheLeftoversOfWritersThatAreGoneAreRemoved)
{
    const std::string dead = std::to_string(deadPid());
    const std::string alive = std::to_string(getpid());
    // The removable form is target, marker, process id and six characters. The entries each miss
    // it in one way, such as five characters, an added suffix or an empty id; the test's own id
    // stands for a writer still running.
    const std::set<std::string> kept = {
        "level.xml",
        "level.xml.coilrun-tmp-" + alive + "-a1B2c3",   // a save in progress
        "level.xml.tmp",                                // not ours
        "level.xml.coilrun-tmp-" + dead + "-a1B2c",     // not the pattern
        "level.xml.coilrun-tmp-" + dead + "-a1B2c3.bak",
        "level.xml.coilrun-tmp--a1B2c3",
        "other.xml.coilrun-tmp-" + dead + "-zzzzzz",    // another target
    };
    for (const std::string& name : kept)
        writeFile((dir / name).string(), "x");
    writeFile((dir / ("level.xml.coilrun-tmp-" + dead + "-Q9w8e7")).string(), "partial");
    // Both names fit the pattern in full, but they belong to a directory and a symbolic link,
    // which must stay.
    fs::create_directories(dir / ("level.xml.coilrun-tmp-" + dead + "-dir000"));
    fs::create_symlink(dir / "level.xml", dir / ("level.xml.coilrun-tmp-" + dead + "-link00"));

    EXPECT_EQ(removeLeftTemporaries(dir, "level.xml"), 1);
    std::set<std::string> left = kept;
    left.insert("level.xml.coilrun-tmp-" + dead + "-dir000");
    left.insert("level.xml.coilrun-tmp-" + dead + "-link00");
    EXPECT_EQ(names(), left);
    // Without a target, every target's.
    EXPECT_EQ(removeLeftTemporaries(dir), 1);
    left.erase("other.xml.coilrun-tmp-" + dead + "-zzzzzz");
    EXPECT_EQ(names(), left);
    EXPECT_EQ(removeLeftTemporaries(dir / "missing"), 0);
}

// The game's writers on a disk that takes no more: each says why, none ends the game.
TEST_F(AtomicFile, EveryGameWriterReportsAFileSizeLimit)
{
    int status = inChild([&] {
        // With the signal ignored, a write past the limit fails with EFBIG, whose text is the
        // "File too large" expected from each writer.
        std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit {1, 1};
        setrlimit(RLIMIT_FSIZE, &limit);
        int failures = 0;
        BestScores scores(dir / "best-scores");
        BestScores::Result result = scores.record("level.xml", 120);
        // A writer adds at most 1, so the exit status counts those that claimed success or gave
        // another reason; 0 means that all three reported the limit.
        failures += result.saved || result.saveError != "File too large";
        std::string error;
        Replay replay;
        failures += replay.write((dir / "game.replay").string(), error) || error != "File too large";
        // Cleared so that the message of the replay writer cannot pass for that of the next one.
        error.clear();
        failures += PlayerChoices{}.write(dir / "game.conf", error) || error != "File too large";
        _exit(failures);
    });
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
    EXPECT_TRUE(names().empty());
}

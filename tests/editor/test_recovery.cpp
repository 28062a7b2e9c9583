// Recovery copies: each editor owns its own, only those of editors that are
// gone are offered, the folder is read as hostile input, and copies follow
// edits within seconds.
#include "CLevelMapDoc.h"
#include "LevelFloor.h"
#include "LevelGroupNode.h"
#include "Recovery.h"
#include "RecoverySchedule.h"
#include "TestFiles.h"
#include "Wall.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Gives each recovery test a private state folder and the helpers to fill and read it. SetUp
// points XDG_STATE_HOME at a folder of this process and keeps what Recovery::Directory() returns
// in dir_, so the user's own recovery copies are never touched. Tests put copies there through
// Recovery::Copy or as raw files, then read them back with Recovery::ReadFolder, directly or
// through Offered. TearDown unsets the variable and removes the whole tree.
class RecoveryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run side by side out of each other's folders;
        // the removal below clears what an earlier process with the same id may have left.
        state_ = ::testing::TempDir() + "recovery_state_" + std::to_string(::getpid());
        fs::remove_all(state_);
        ::setenv("XDG_STATE_HOME", state_.c_str(), 1);
        // Has to come after the setenv. The folder must exist from here on: the flood test opens
        // files in it with fopen, which creates no folders.
        dir_ = Recovery::Directory();
        ASSERT_FALSE(dir_.empty());
    }
    void TearDown() override
    {
        ::unsetenv("XDG_STATE_HOME");
        fs::remove_all(state_);
    }
    // For folders whose copies are all well formed, since a single warning fails the test. Tests
    // that expect warnings call ReadFolder themselves.
    std::vector<Recovery::Entry> Offered()
    {
        std::vector<std::string> warnings;
        auto entries = Recovery::ReadFolder(dir_, warnings);
        // The message is evaluated only when the check fails, so front() is never called on an
        // empty vector.
        EXPECT_TRUE(warnings.empty()) << warnings.front();
        return entries;
    }
    // Opens the copy as a level, which also shows that it loads, and counts the walls directly
    // under the level's group; walls inside nested groups are not counted.
    static int Walls(const std::string& copy)
    {
        CLevelMapDoc doc;
        std::string error;
        EXPECT_TRUE(doc.OpenLevel(copy, error)) << error;
        int walls = 0;
        for (auto& child : doc.loader()->levelGroup->children)
            walls += dynamic_cast<Wall*>(child.get()) != nullptr;
        return walls;
    }
    // Walls are 1 by 1 at x = 0, 3, 6 and so on, so they never touch. The differing counts in a
    // test tell whose edits a copy holds.
    static void AddWalls(CLevelMapDoc& doc, int count)
    {
        for (int i = 0; i < count; ++i) {
            Wall* wall = doc.BeginWall(float(i * 3), 0);
            doc.SetWallGeometry(wall, float(i * 3), 0, 1, 1);
            doc.EndWall(wall);
        }
    }
    std::string state_, dir_;
};

TEST_F(RecoveryTest, EachEditorOwnsItsCopyAndOnlyCopiesOfEditorsGoneAreOffered)
{
    // Two untitled levels in two editors: two copies, neither offered while both run.
    CLevelMapDoc first, second;
    first.NewLevel();
    second.NewLevel();
    AddWalls(first, 1);
    AddWalls(second, 2);
    // Held by pointer so that the test can end this editor in mid-scope while the second one keeps
    // running.
    auto firstCopy = std::make_unique<Recovery::Copy>(dir_);
    Recovery::Copy secondCopy(dir_);
    std::string error;
    ASSERT_TRUE(firstCopy->Write(first, error)) << error;
    ASSERT_TRUE(secondCopy.Write(second, error)) << error;
    ASSERT_NE(firstCopy->file(), secondCopy.file());
    EXPECT_NE(firstCopy->file().find("untitled-"), std::string::npos);
    EXPECT_TRUE(Offered().empty()) << "both editors still run";
    // Built by hand, because the reader does not offer the copy of a running editor.
    Recovery::Entry running{secondCopy.file(), "", 0};
    EXPECT_FALSE(Recovery::Discard(running)) << "a running editor's copy is not deleted";
    EXPECT_TRUE(fs::exists(secondCopy.file()));

    // The first editor ends without a clean exit: its copy, and only it, is offered.
    std::string firstFile = firstCopy->file();
    // Destroying the Copy without Remove() gives up its ownership but leaves the file behind.
    firstCopy.reset();
    auto offered = Offered();
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0].recoveryPath, firstFile);
    EXPECT_EQ(offered[0].levelPath, "");
    EXPECT_EQ(Walls(firstFile), 1);
    EXPECT_NEAR(double(offered[0].changedAt), double(std::time(nullptr)), 60.0);

    // An editor that was killed: its process took the lock and is gone.
    TempFile level;
    CLevelMapDoc titled;
    titled.NewLevel();
    // Saved before any wall is added, so the three walls counted later can only come from the
    // recovery copy, not from the level file.
    ASSERT_TRUE(titled.SaveLevel(level.path(), error)) << error;
    AddWalls(titled, 3);
    pid_t child = ::fork();
    if (child == 0) {
        // Constructed in the child, so that the child process is the owner. _exit then skips
        // destructors, so nothing is tidied up, and the child never runs on into the rest of the
        // test.
        Recovery::Copy killed(dir_);
        std::string childError;
        ::_exit(killed.Write(titled, childError) ? 0 : 1);
    }
    int status = 0;
    // Waiting makes sure the child is gone before the folder is read; its exit status carries the
    // result of Write.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_EQ(WEXITSTATUS(status), 0);
    offered = Offered();
    ASSERT_EQ(offered.size(), 2u);
    // The first editor's untitled copy is still offered too; only the killed one has a level path.
    auto killed = std::find_if(offered.begin(), offered.end(), [](auto& e) { return !e.levelPath.empty(); });
    ASSERT_NE(killed, offered.end());
    EXPECT_EQ(killed->levelPath, fs::absolute(level.path()).lexically_normal().string());
    EXPECT_NE(fs::path(killed->recoveryPath).filename().string().find(fs::path(level.path()).stem().string()), std::string::npos);
    EXPECT_EQ(Walls(killed->recoveryPath), 3);

    // Discarding deletes a copy; a clean exit removes an editor's own.
    EXPECT_TRUE(Recovery::Discard(*killed));
    EXPECT_FALSE(fs::exists(killed->recoveryPath));
    EXPECT_EQ(Offered().size(), 1u);
    // Kept beforehand, because Remove() also clears the name that file() returns.
    std::string secondFile = secondCopy.file();
    secondCopy.Remove();
    EXPECT_FALSE(fs::exists(secondFile));
    EXPECT_TRUE(secondCopy.file().empty());
}

TEST_F(RecoveryTest, TheFolderIsReadAsHostileInputAndLeftAsItIs)
{
    auto put = [&](const std::string& name, const std::string& bytes) { writeFile(dir_ + "/" + name, bytes); };
    // truncate sets the length without writing data, so a file of gigabytes takes next to no disk
    // space. It needs an existing file, hence the empty put first.
    auto sparse = [&](const std::string& name, off_t size) {
        put(name, "");
        ASSERT_EQ(::truncate((dir_ + "/" + name).c_str(), size), 0);
    };
    const std::string level = "<CSGGroup/>";
    // The one sound pair: it must still be offered among all the bad ones.
    put("good.xml", level);
    put("good.path", "/home/me/Levels/ground.xml");

    struct Hostile {
        const char* name;
        std::function<void()> make;
    };
    // Each name is the stem of the files its function makes, and the warnings are matched by it
    // below. The casts to off_t come before the shifts because 3 << 30 does not fit a 32-bit int.
    // A plain blocking open of a FIFO waits for a writer, so a reader that tried it would hang
    // here. The link points at the sound copy, so being a link is its only flaw.
    const std::vector<Hostile> hostile = {
        {"hugepath", [&] { put("hugepath.xml", level); sparse("hugepath.path", off_t(3) << 30); }},
        {"longpath", [&] { put("longpath.xml", level); put("longpath.path", std::string(Recovery::maxPathFileBytes + 1, 'a')); }},
        {"fifopath", [&] { put("fifopath.xml", level); ASSERT_EQ(::mkfifo((dir_ + "/fifopath.path").c_str(), 0600), 0); }},
        {"dirpath", [&] { put("dirpath.xml", level); fs::create_directory(dir_ + "/dirpath.path"); }},
        {"fifocopy", [&] { ASSERT_EQ(::mkfifo((dir_ + "/fifocopy.xml").c_str(), 0600), 0); put("fifocopy.path", ""); }},
        {"dircopy", [&] { fs::create_directory(dir_ + "/dircopy.xml"); put("dircopy.path", ""); }},
        {"hugecopy", [&] { sparse("hugecopy.xml", off_t(65) << 20); put("hugecopy.path", ""); }},
        {"linkcopy", [&] { fs::create_symlink(dir_ + "/good.xml", dir_ + "/linkcopy.xml"); put("linkcopy.path", ""); }},
        {"badutf8", [&] { put("badutf8.xml", level); put("badutf8.path", "/levels/\xff\xfe.xml"); }},
        {"overlong", [&] { put("overlong.xml", level); put("overlong.path", "/levels/\xc0\xaf.xml"); }},
        {"control", [&] { put("control.xml", level); put("control.path", "/levels/a\nb.xml"); }},
        {"escape", [&] { put("escape.xml", level); put("escape.path", "/levels/\x1b[2J.xml"); }},
        {"nopath", [&] { put("nopath.xml", level); }},
        {"fifolock", [&] { put("fifolock.xml", level); put("fifolock.path", ""); ASSERT_EQ(::mkfifo((dir_ + "/fifolock.lock").c_str(), 0600), 0); }},
    };
    for (const Hostile& h : hostile)
        h.make();
    // Files of no copy are none of the reader's business.
    put("stray.lock", "");
    put("notes.txt", "hello");
    std::vector<std::string> before;
    for (auto& item : fs::directory_iterator(dir_))
        before.push_back(item.path().filename().string());
    // Directory order is unspecified, so both listings are sorted before they are compared.
    std::sort(before.begin(), before.end());

    std::vector<std::string> warnings;
    auto entries = Recovery::ReadFolder(dir_, warnings);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].recoveryPath, dir_ + "/good.xml");
    EXPECT_EQ(entries[0].levelPath, "/home/me/Levels/ground.xml");
    // Together with the loop below: one warning for each bad copy, and none for the stray lock or
    // the text file.
    EXPECT_EQ(warnings.size(), hostile.size());
    for (const Hostile& h : hostile) {
        int mentions = 0;
        for (const std::string& warning : warnings)
            mentions += warning.find("/" + std::string(h.name) + ".xml:") != std::string::npos;
        EXPECT_EQ(mentions, 1) << h.name;
    }

    std::vector<std::string> after;
    for (auto& item : fs::directory_iterator(dir_))
        after.push_back(item.path().filename().string());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, before) << "nothing deleted, nothing created";

    warnings.clear();
    EXPECT_TRUE(Recovery::ReadFolder(dir_ + "/missing", warnings).empty());
    EXPECT_TRUE(Recovery::ReadFolder(dir_ + "/good.xml", warnings).empty());
    // The vector is not cleared between the two calls, so this also shows that a missing folder
    // gives no warning.
    EXPECT_EQ(warnings.size(), 1u) << "a file where the folder should be";
}

// A flooded folder is read up to its cap, each copy taken up whole: no copy
// is short of the .path file that lies beyond the cap in directory order.
TEST_F(RecoveryTest, AFloodedFolderIsCappedWithOneWarning)
{
    // 1200 copies make 2400 files, while the cap counts copies. A copy without its .path file
    // earns a warning of its own, as "nopath" does above, so a single warning in total means no
    // pair was split.
    for (int i = 0; i < 1200; ++i) {
        std::string base = dir_ + "/level-" + std::to_string(i);
        std::FILE* copy = std::fopen((base + ".xml").c_str(), "w");
        std::FILE* path = std::fopen((base + ".path").c_str(), "w");
        ASSERT_TRUE(copy && path);
        std::fputs("/tmp/level.xml", path);
        std::fclose(copy);
        std::fclose(path);
    }
    std::vector<std::string> warnings;
    auto entries = Recovery::ReadFolder(dir_, warnings);
    EXPECT_EQ(entries.size(), 1000u);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings.front().find("more than 1000 recovery copies"), std::string::npos) << warnings.front();
}

// An editor killed while writing its copy leaves a temporary file; the next
// editor to start removes it, and leaves those of editors still writing.
TEST_F(RecoveryTest, TheTemporariesOfKilledWritesGoAtTheNextStart)
{
    // Forking and reaping a child that exits at once yields a process id that was real and is no
    // longer running.
    pid_t child = fork();
    if (child == 0)
        _exit(0);
    waitpid(child, nullptr, 0);
    const std::string dead = dir_ + "/level-1-00000001.xml.coilrun-tmp-" + std::to_string(child) + "-Zx9Yw8";
    const std::string alive = dir_ + "/level-2-00000002.xml.coilrun-tmp-" + std::to_string(::getpid()) + "-Zx9Yw8";
    writeFile(dead, "<CSGGroup>");
    writeFile(alive, "<CSGGroup>");
    // Constructing the Copy is enough to clear up; nothing is written here. The process id inside
    // the file name tells the two temporaries apart.
    Recovery::Copy copy(dir_);
    EXPECT_FALSE(fs::exists(dead));
    EXPECT_TRUE(fs::exists(alive));
    EXPECT_TRUE(Offered().empty()) << "a temporary file is no copy";
}

// The schedule is handed its times in milliseconds, so two minutes of editing are simulated
// without sleeping.
TEST(RecoverySchedule, ACopyFollowsTheLastChangeWithinSecondsAndContinuousEditingEveryHalfMinute)
{
    RecoverySchedule schedule;
    EXPECT_FALSE(schedule.DueAt());
    schedule.Changed(1000);
    EXPECT_EQ(schedule.DueAt(), 1000 + RecoverySchedule::quietDelayMs);
    schedule.Changed(2500);
    EXPECT_EQ(schedule.DueAt(), 2500 + RecoverySchedule::quietDelayMs) << "a burst makes one copy";
    schedule.Written();
    EXPECT_FALSE(schedule.DueAt());

    // An edit every second for two minutes: copies come at most 30 s apart.
    std::vector<std::int64_t> copies;
    // The clock moves in steps of 100 ms. An edit is reported before the due time is checked, so a
    // copy due at the same moment still has to come although the edit has just restarted the quiet
    // delay.
    for (std::int64_t now = 0; now <= 120000; now += 100) {
        if (now % 1000 == 0)
            schedule.Changed(now);
        if (schedule.DueAt() && *schedule.DueAt() <= now) {
            copies.push_back(now);
            schedule.Written();
        }
    }
    ASSERT_GE(copies.size(), 3u);
    EXPECT_LE(copies[0], RecoverySchedule::maxWaitMs);
    // The extra second is the gap until the next edit, from which the wait starts anew: with a
    // wait of 30000, a copy at 30000 and an edit at 31000 allow the next copy at 61000, 31000
    // later.
    for (std::size_t i = 1; i < copies.size(); ++i)
        EXPECT_LE(copies[i] - copies[i - 1], RecoverySchedule::maxWaitMs + 1000);
    EXPECT_LE(RecoverySchedule::quietDelayMs, 5000) << "a crash loses at most a few seconds";
}

} // namespace

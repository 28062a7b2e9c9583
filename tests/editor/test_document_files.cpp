// The document's New, Open and Save: what is written, what is kept, and what
// a failed read or write leaves behind.
#include "CLevelMapDoc.h"
#include "GameSettingsNode.h"
#include "HostileImages.h"
#include "Item.h"
#include "LevelFloor.h"
#include "LevelGroupNode.h"
#include "SnakeStartMarker.h"
#include "TestFiles.h"
#include "TestImages.h"
#include "Wall.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <ctime>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const std::string dataDir = COILRUN_TEST_DATA "/editor/";

// A directory under the test temporary directory, removed afterwards.
class TempDir {
public:
    TempDir()
    {
        std::string pattern = ::testing::TempDir() + "editor_XXXXXX";
        // mkdtemp fills in the X characters in place and makes the directory, so parallel runs do
        // not share one.
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempDir()
    {
        std::error_code ec;
        // A test may have taken away the write permission, and then the files inside could not be
        // deleted, so it is restored first. The error_code forms keep both calls from throwing out
        // of a destructor.
        fs::permissions(path_, fs::perms::owner_all, ec);
        fs::remove_all(path_, ec);
    }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Saves and returns the bytes written. As with any save, the document takes the new path and title
// and becomes unmodified. It uses EXPECT because ASSERT needs a function that returns void.
std::string savedText(CLevelMapDoc& doc, const TempDir& dir, const std::string& name = "out.xml")
{
    std::string error;
    EXPECT_TRUE(doc.SaveLevel(dir.file(name), error)) << error;
    return readFile(dir.file(name));
}

TEST(DocumentFiles, NewLevelSavedAtOnceMatchesGolden)
{
    CLevelMapDoc doc;
    doc.NewLevel();
    EXPECT_EQ(doc.title(), "Untitled");
    EXPECT_FALSE(doc.IsModified());
    // A new level has one texture row, and its single user is the floor.
    EXPECT_EQ(doc.textures().rows.size(), 1u);
    EXPECT_EQ(doc.textures().rows[0].useCount, 1);
    TempDir dir;
    EXPECT_EQ(savedText(doc, dir), readFile(dataDir + "new_level.xml"));
    // The first save turns an untitled document into one with a file: the title is the bare file
    // name, the path the full one.
    EXPECT_EQ(doc.title(), "out.xml");
    EXPECT_EQ(doc.path(), dir.file("out.xml"));
}

TEST(DocumentFiles, OpenThenSaveReproducesTheFileByteForByte)
{
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(COILRUN_SOURCE_DIR "/Levels"))
        files.push_back(entry.path().string());
    for (const char* name : {"cube_map_light.xml", "nested_group.xml", "freed_entry.xml"})
        files.push_back(dataDir + name);
    // Three of the files are fixtures, so this asks for at least six shipped levels. Without it,
    // an empty or moved Levels directory would let the test pass after checking almost nothing.
    ASSERT_GE(files.size(), 9u);
    TempDir dir;
    for (const std::string& file : files) {
        // A new document for each file keeps one level's textures and settings from showing up in
        // the next one's output.
        CLevelMapDoc doc;
        std::string error;
        ASSERT_TRUE(doc.OpenLevel(file, error)) << error;
        EXPECT_TRUE(doc.openWarnings().empty()) << file;
        EXPECT_EQ(savedText(doc, dir), readFile(file)) << file;
    }
}

TEST(DocumentFiles, StartMarkerComesFromTheSettingsAndGoesBack)
{
    CLevelMapDoc doc;
    std::string error;
    ASSERT_TRUE(doc.OpenLevel(dataDir + "cube_map_light.xml", error)) << error;
    // The marker has no element of its own in the file. It is made from the snake's starting
    // position and angle in the settings and placed first in the level group.
    SnakeStartMarker* marker = doc.startMarker();
    ASSERT_TRUE(marker);
    EXPECT_EQ(doc.loader()->levelGroup->children.front().get(), marker);
    EXPECT_FLOAT_EQ(marker->x, 2.5f);
    EXPECT_FLOAT_EQ(marker->z, -3);
    EXPECT_FLOAT_EQ(marker->angle, 90);

    doc.MoveObject(marker, 4, 5);
    doc.SetMarkerAngle(-400);
    TempDir dir;
    // Saving copies the marker back into the settings attributes, with six decimals. The angle was
    // reduced when it was set: -400 + 360 = -40.
    std::string text = savedText(doc, dir);
    EXPECT_NE(text.find("SnakeInitialPosX = \"4.000000\""), std::string::npos) << text;
    EXPECT_NE(text.find("SnakeInitialPosZ = \"5.000000\""), std::string::npos);
    EXPECT_NE(text.find("SnakeInitialOrientationAngle = \"-40.000000\""), std::string::npos);
}

TEST(DocumentFiles, FailedOpenKeepsTheCurrentLevel)
{
    TempDir dir;
    writeFile(dir.file("broken.xml"), "<CSGGroup>\n<LevelGroupNode>\n</CSGGroup>\n");
    writeFile(dir.file("no_floor.xml"),
              "<CSGGroup><GameSettingsNode/><TexturesNode NumTextures=\"0\"/><LevelGroupNode/></CSGGroup>\n");
    writeFile(dir.file("unreadable.xml"), "<CSGGroup/>");
    ::chmod(dir.file("unreadable.xml").c_str(), 0);
    // The paths fail at different stages: parsing, checking the level, finding the file, and
    // reading it. An empty reason marks a case that cannot be provoked, because permission bits do
    // not stop root.
    const struct {
        std::string path;
        std::string reason;
    } cases[] = {
        {dir.file("broken.xml"), "at line 3"},
        {dir.file("no_floor.xml"), "the level has no LevelFloor"},
        {dir.file("missing.xml"), "No such file or directory"},
        {dir.path(), "not a regular file"},
        {dir.file("unreadable.xml"), getuid() == 0 ? "" : "Permission denied"},
    };

    CLevelMapDoc doc;
    doc.NewLevel();
    // The level gets an unsaved item, so losing it to a failed open would be a real loss of work.
    doc.InsertItem(1, 2);
    ASSERT_TRUE(doc.IsModified());
    // Comparing the pointer, not the contents, shows that the same tree stayed in place and was
    // not thrown away and rebuilt.
    CSGNode* before = doc.loader()->levelGroup;
    for (const auto& c : cases) {
        std::string error;
        bool opened = doc.OpenLevel(c.path, error);
        if (c.reason.empty()) // root reads any file: nothing to refuse
            continue;
        EXPECT_FALSE(opened) << c.path;
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(doc.loader()->levelGroup, before);
        EXPECT_TRUE(doc.IsModified());
        // The document was never saved, so its path must still be empty. If it took the failed
        // path, the next save would write there.
        EXPECT_EQ(doc.path(), "");
    }
}

TEST(DocumentFiles, FailedSaveLeavesTheOldFileAndTheFlag)
{
    TempDir dir;
    writeFile(dir.file("level.xml"), "old contents");
    fs::create_directory(dir.file("adir"));
    CLevelMapDoc doc;
    doc.NewLevel();
    std::string error;
    // This save gives the document its path. The file is then overwritten with known text, so that
    // any later write to it would show.
    ASSERT_TRUE(doc.SaveLevel(dir.file("level.xml"), error));
    writeFile(dir.file("level.xml"), "old contents");
    // Makes the document modified, so the checks below can see whether a failed save wrongly
    // clears the flag.
    doc.InsertItem(0, 0);

    struct Case {
        std::string path;
        const char* reason;
    };
    std::vector<Case> cases = {
        {dir.file("adir"), "Is a directory"},
        {dir.file("nowhere/level.xml"), "No such file or directory"},
    };
    if (fs::exists("/dev/full"))
        cases.push_back({"/dev/full", "not a regular file"});
    for (const Case& c : cases) {
        EXPECT_FALSE(doc.SaveLevel(c.path, error)) << c.path;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
        EXPECT_TRUE(doc.IsModified());
        // A failed save to another place must not move the document there.
        EXPECT_EQ(doc.path(), dir.file("level.xml"));
    }
    // Root may write to a directory whatever its mode, so this part would not fail as expected for
    // root.
    if (getuid() != 0) {
        ::chmod(dir.path().c_str(), 0500);
        EXPECT_FALSE(doc.SaveLevel(dir.file("level.xml"), error));
        EXPECT_NE(error.find("Permission denied"), std::string::npos) << error;
        ::chmod(dir.path().c_str(), 0700);
    }
    // A file-size limit: the save fails with its reason, the level stays changed.
    pid_t child = fork();
    // The limit is set in a child process because it covers the whole process, and an ordinary
    // user cannot raise a hard limit again once it is lowered.
    if (child == 0) {
        // By default this signal kills the process when the limit is passed. Ignored, it lets the
        // write fail with an error that the save can report.
        std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit {16, 16};
        setrlimit(RLIMIT_FSIZE, &limit);
        bool refused = !doc.SaveLevel(dir.file("level.xml"), error) && error.find("File too large") != std::string::npos;
        // _exit skips destructors and exit handlers. A normal return would run the child's copy of
        // TempDir and delete the directory the parent still uses. The exit code carries the result
        // back.
        _exit(refused && doc.IsModified() ? 0 : 1);
    }
    int status = 0;
    // The parent waits before looking at the directory, so the child's save is over by then.
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
    EXPECT_EQ(readFile(dir.file("level.xml")), "old contents");
    EXPECT_EQ(fs::directory_iterator(dir.path()) == fs::directory_iterator(), false);
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.path()))
        ++entries;
    // The two entries are level.xml and adir.
    EXPECT_EQ(entries, 2) << "no temporary file left behind";
}

// The check a save runs sizes every texture and face through the game's gate:
// none of these may crash, hang or swell the editor, and the level saves.
TEST(DocumentFiles, HostileImagesAreReportedBySavesCheckAndTheLevelSaves)
{
    TempDataTree tree;
    ASSERT_TRUE(tree.valid());
    // Each image comes with its path and the reason expected for it, so the loop below needs no
    // table of its own.
    std::vector<HostileImage> images = writeHostileImages(tree);
    const std::string level = (tree.root() / "hostile.xml").string();
    writeFile(level, hostileImageLevel(images));
    CLevelMapDoc doc;
    std::string error;
    ASSERT_TRUE(doc.OpenLevel(level, error)) << error;
    LevelCheckReport report = doc.Check();
    std::string listed;
    // Every message is ended with a line break, and the search below includes that break, so a
    // reason has to match to its end and not merely begin the same way.
    for (const LevelProblem& problem : report.problems)
        listed += problem.message + "\n";
    for (const HostileImage& image : images)
        EXPECT_NE(listed.find("'" + image.path + "' cannot be loaded: " + image.reason + "\n"), std::string::npos)
            << image.path << " in:\n" << listed;
    // The problems are reports, not refusals: the level still saves over its own file and the flag
    // is cleared.
    EXPECT_TRUE(doc.SaveLevel(level, error)) << error;
    EXPECT_FALSE(doc.IsModified());
}

// A save killed halfway leaves its temporary file beside the level; the next
// open or save of that level removes it, never one of a save still running.
TEST(DocumentFiles, LeftoversOfAKilledSaveGoWhenTheLevelIsOpenedOrSaved)
{
    TempDir dir;
    CLevelMapDoc doc;
    doc.NewLevel();
    std::string error;
    ASSERT_TRUE(doc.SaveLevel(dir.file("level.xml"), error)) << error;
    pid_t child = fork();
    if (child == 0)
        _exit(0);
    // Waiting removes the ended child from the process table. Until then its number would still
    // count as a living process, and the leftover would look like a save in progress.
    waitpid(child, nullptr, 0);
    // The name holds the level's file name, the saving process's number and a random-looking
    // ending. The first file belongs to a process that has ended, the second to this running one,
    // and the third to the ended process but a different level.
    const std::string dead = dir.file("level.xml.coilrun-tmp-" + std::to_string(child) + "-a1b2c3");
    const std::string alive = dir.file("level.xml.coilrun-tmp-" + std::to_string(getpid()) + "-a1b2c3");
    const std::string other = dir.file("other.xml.coilrun-tmp-" + std::to_string(child) + "-a1b2c3");
    for (const std::string& path : {dead, alive, other})
        writeFile(path, "<CSGGroup>");
    ASSERT_TRUE(doc.OpenLevel(dir.file("level.xml"), error)) << error;
    EXPECT_FALSE(fs::exists(dead));
    EXPECT_TRUE(fs::exists(alive));
    EXPECT_TRUE(fs::exists(other)) << "another level's";
    // The leftover is written again because opening has already removed it; saving has to clean up
    // by itself.
    writeFile(dead, "<CSGGroup>");
    ASSERT_TRUE(doc.SaveLevel(dir.file("level.xml"), error)) << error;
    EXPECT_FALSE(fs::exists(dead));
    EXPECT_TRUE(fs::exists(alive));
}

TEST(DocumentFiles, HostileItemTypesStayItems)
{
    CLevelMapDoc doc;
    std::string error;
    ASSERT_TRUE(doc.OpenLevel(dataDir + "hostile_items.xml", error)) << error;
    auto& children = doc.loader()->levelGroup->children;
    // The items are collected first because the loop below deletes them, which would upset a walk
    // over the children themselves.
    std::vector<Item*> items;
    for (auto& child : children)
        if (auto* item = dynamic_cast<Item*>(child.get()))
            items.push_back(item);
    ASSERT_EQ(items.size(), 4u);
    // Type codes 1, 2, 3 and 256 look like a group, a floor, a wall and the
    // marker: nothing may treat the items as such.
    EXPECT_EQ(doc.textures().rows[0].useCount, 2) << "the floor and one wall, never an item";
    for (Item* item : items) {
        doc.Select(item);
        // The type code must not be taken for a node type, so the name is UNKNOWN and not that of
        // a wall or floor.
        EXPECT_STREQ(SelectionTypeName(item), "UNKNOWN");
        doc.MoveObject(item, 3, 3);
        EXPECT_FLOAT_EQ(item->x, 3);
        EXPECT_TRUE(doc.DeleteSelection());
    }
    // Deleting the items must not release a texture use they never had, or the floor's row would
    // seem less used than it is.
    EXPECT_EQ(doc.textures().rows[0].useCount, 2);
    TempDir dir;
    std::string text = savedText(doc, dir);
    EXPECT_EQ(text.find("<Item"), std::string::npos);
}

TEST(DocumentFiles, OpenWarnsOfWhatItWillNotKeep)
{
    CLevelMapDoc doc;
    std::string error;
    ASSERT_TRUE(doc.OpenLevel(dataDir + "unknown_and_outside.xml", error)) << error;
    // There is one warning for each kind of loss, not for each object: the first counts floors and
    // walls, the second names the unknown elements together.
    ASSERT_EQ(doc.openWarnings().size(), 2u);
    EXPECT_NE(doc.openWarnings()[0].find("2 floor or wall"), std::string::npos) << doc.openWarnings()[0];
    EXPECT_NE(doc.openWarnings()[1].find("Gizmo, Widget"), std::string::npos) << doc.openWarnings()[1];
    EXPECT_EQ(doc.textures().rows[0].useCount, 2);
    EXPECT_EQ(doc.textures().rows[1].useCount, 1);
    EXPECT_EQ(doc.loader()->levelFloor->GetTextureID(), 0);
    // Warnings belong to the file that was opened, so a new level clears them.
    doc.NewLevel();
    EXPECT_TRUE(doc.openWarnings().empty());
}

} // namespace

namespace {

// What the document decides when its file changes behind its back: a file
// touched but unchanged is no change, an edit or a deletion is one, told once
// each, and the document's own saves are never one.
TEST(DocumentFiles, ChangesOnDiskAreToldOnceAndOwnSavesAreNone)
{
    using Change = CLevelMapDoc::DiskChange;
    CLevelMapDoc doc;
    doc.NewLevel();
    EXPECT_EQ(doc.ChangeOnDisk(), Change::None) << "an untitled level has no file";
    TempFile level;
    std::string error;
    ASSERT_TRUE(doc.SaveLevel(level.path(), error)) << error;
    // Straight after a save the file matches what the document wrote, so there is nothing to tell.
    EXPECT_EQ(doc.NewChangeOnDisk(), Change::None);
    std::string saved = readFile(level.path());

    // Written again with the same bytes and a new time: no change.
    writeFile(level.path(), saved);
    // The access time is left as it is and the modification time is moved five seconds ahead. The
    // time is then sure to differ, however coarse the file system's clock.
    struct timespec later[2] = {{0, UTIME_OMIT}, {std::time(nullptr) + 5, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, level.path().c_str(), later, 0), 0);
    EXPECT_EQ(doc.ChangeOnDisk(), Change::None);
    EXPECT_EQ(doc.NewChangeOnDisk(), Change::None);

    // A wall added by another program, of the same length as what it replaces.
    std::string edited = saved;
    // In Width = "20" the digit 2 stands at index 9, so the width becomes 30. The length stays the
    // same, so the size of the file cannot give the change away.
    edited[edited.find("Width = \"20\"") + 9] = '3';
    writeFile(level.path(), edited);
    EXPECT_EQ(doc.ChangeOnDisk(), Change::Changed);
    // NewChangeOnDisk remembers what it has reported and stays quiet until the file differs again.
    // ChangeOnDisk remembers nothing and answers for the present state each time.
    EXPECT_EQ(doc.NewChangeOnDisk(), Change::Changed);
    EXPECT_EQ(doc.NewChangeOnDisk(), Change::None) << "told once";
    EXPECT_EQ(doc.ChangeOnDisk(), Change::Changed) << "Save still asks";
    writeFile(level.path(), edited + "\n");
    EXPECT_EQ(doc.NewChangeOnDisk(), Change::Changed) << "a further change is told again";

    // Saving makes the file the document's again; a copy elsewhere does not touch it.
    ASSERT_TRUE(doc.SaveLevel(level.path(), error)) << error;
    EXPECT_EQ(doc.ChangeOnDisk(), Change::None);
    TempFile other;
    // SaveCopy writes elsewhere without making that file the document's own, so the comparison
    // stays with the first file.
    ASSERT_TRUE(doc.SaveCopy(other.path(), error)) << error;
    EXPECT_EQ(doc.ChangeOnDisk(), Change::None);

    ASSERT_EQ(std::remove(level.path().c_str()), 0);
    // A deletion is told once as well, just like an edit.
    EXPECT_EQ(doc.NewChangeOnDisk(), Change::Deleted);
    EXPECT_EQ(doc.NewChangeOnDisk(), Change::None);
    // The document was not edited between its two saves, so these bytes equal its last save, and
    // the file counts as unchanged even though it was deleted and made again.
    writeFile(level.path(), saved);
    EXPECT_EQ(doc.ChangeOnDisk(), Change::None) << "put back as it was";

    // Opening starts afresh from what was read.
    writeFile(level.path(), edited);
    ASSERT_TRUE(doc.OpenLevel(level.path(), error)) << error;
    EXPECT_EQ(doc.ChangeOnDisk(), Change::None);
    // The width of 30 shows that the edited file was really read, and that its contents are now
    // what later changes are measured against.
    EXPECT_EQ(doc.loader()->levelFloor->Width, 30);
}

} // namespace

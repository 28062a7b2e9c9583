// The document's edit operations: what each changes, the modified flag, the
// notifications, and the numbers and paths written whatever the environment.
#include "CICubeMapNode.h"
#include "CLevelMapDoc.h"
#include "ChosenPath.h"
#include "GameSettingsNode.h"
#include "Item.h"
#include "LevelFloor.h"
#include "LevelGroupNode.h"
#include "SnakeStartMarker.h"
#include "TestFiles.h"
#include "Wall.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Records the notifications as text.
class Recorder : public DocumentListener {
public:
    // Events are kept in the order they arrive, so a test can check what came first as well as
    // what came at all.
    std::vector<std::string> events;
    void DocumentChanged(DocChange change, CSGNode*) override { events.push_back("changed " + std::to_string(int(change))); }
    // The node is still whole when this is called, so its type name can be read here. The name is
    // stored as text because the pointer must not be used once the node is gone.
    void NodeAboutToBeDestroyed(CSGNode* node) override
    {
        events.push_back(std::string("destroying ") + SelectionTypeName(node));
    }
    void LevelAboutToBeReplaced() override { events.push_back("replacing"); }
};

// Each edit starts from a freshly saved document, and two answers are compared with the table:
// what the modified flag says and whether a second save writes different bytes. A flag set for an
// edit that changes nothing in the file fails, and so does a change that leaves the flag clear.
TEST(DocumentEdits, ModifiedFlagFollowsWhatSaveWrites)
{
    using Edit = std::function<void(CLevelMapDoc&)>;
    // Returns the first wall directly in the level group. The null at the end is cast to Wall*
    // because both returns of a lambda must deduce the same type.
    auto wallOf = [](CLevelMapDoc& doc) {
        for (auto& child : doc.loader()->levelGroup->children)
            if (auto* wall = dynamic_cast<Wall*>(child.get()))
                return wall;
        return static_cast<Wall*>(nullptr);
    };
    auto itemOf = [](CLevelMapDoc& doc) {
        for (auto& child : doc.loader()->levelGroup->children)
            if (auto* item = dynamic_cast<Item*>(child.get()))
                return item;
        return static_cast<Item*>(nullptr);
    };
    // Declared before the table because the texture case's lambda captures it by reference and
    // passes it on.
    std::string error;
    // The cases expected to change nothing repeat a value already in place: the wall stands at 3,
    // 4, a new floor is 20 by 16, the texture scale starts at 1, and a rotation of 360 is the same
    // as 0. If such a default changes, its case here must change too.
    const struct {
        const char* name;
        bool modifies;
        Edit edit;
    } cases[] = {
        {"select", false, [&](CLevelMapDoc& d) { d.Select(wallOf(d)); }},
        {"clock", false, [&](CLevelMapDoc& d) { d.ToggleAnimation(); d.AdvanceClock(5); }},
        {"insert item", true, [&](CLevelMapDoc& d) { d.InsertItem(1, 1); }},
        {"wall drag", true,
         [&](CLevelMapDoc& d) {
             // The three calls follow a mouse drag: begin, resize, end. The size has to be set
             // before EndWall, which drops a wall that still has none.
             Wall* w = d.BeginWall(0, 0);
             d.SetWallGeometry(w, 0.5f, 0.5f, 1, 1);
             d.EndWall(w);
         }},
        {"move wall", true, [&](CLevelMapDoc& d) { d.MoveObject(wallOf(d), 7, 7); }},
        {"move wall nowhere", false, [&](CLevelMapDoc& d) { d.MoveObject(wallOf(d), 3, 4); }},
        {"move floor", false, [&](CLevelMapDoc& d) { d.MoveObject(d.loader()->levelFloor, 7, 7); }},
        {"move marker", true, [&](CLevelMapDoc& d) { d.MoveObject(d.startMarker(), 2, 2); }},
        {"delete wall", true, [&](CLevelMapDoc& d) { d.Select(wallOf(d)); d.DeleteSelection(); }},
        {"delete floor", false, [&](CLevelMapDoc& d) { d.Select(d.loader()->levelFloor); d.DeleteSelection(); }},
        {"delete marker", false, [&](CLevelMapDoc& d) { d.Select(d.startMarker()); d.DeleteSelection(); }},
        {"texture", true, [&](CLevelMapDoc& d) { d.AssignTexture(d.loader()->levelFloor, "a.jpg", error); }},
        {"placement", true,
         [&](CLevelMapDoc& d) { d.SetTexturePlacement(wallOf(d), TexturePlacement::ScaleX, 2); }},
        {"same placement", false,
         [&](CLevelMapDoc& d) { d.SetTexturePlacement(wallOf(d), TexturePlacement::ScaleX, 1); }},
        {"rotation by whole turns", false,
         [&](CLevelMapDoc& d) { d.SetTexturePlacement(wallOf(d), TexturePlacement::RotationDeg, 360); }},
        {"floor size", true, [&](CLevelMapDoc& d) { d.SetFloorSize(30, 16); }},
        {"same floor size", false, [&](CLevelMapDoc& d) { d.SetFloorSize(20, 16); }},
        {"items number", true, [&](CLevelMapDoc& d) { d.SetNormalItemsNumber(5); }},
        {"turning angle", true, [&](CLevelMapDoc& d) { d.SetSnakeTurningAngle(45); }},
        {"length", true, [&](CLevelMapDoc& d) { d.SetSnakeInitialLength(10); }},
        {"velocity", true, [&](CLevelMapDoc& d) { d.SetSnakeInitialVelocity(3); }},
        {"goal", true, [&](CLevelMapDoc& d) { d.SetGoal(10, 0); }},
        {"no goal as before", false, [&](CLevelMapDoc& d) { d.SetGoal(0, 0); }},
        {"cube map on", true, [&](CLevelMapDoc& d) { d.SetCubeMapEnabled(true); }},
        {"wall size", true, [&](CLevelMapDoc& d) { d.SetWallSize(wallOf(d), 4, 5); }},
        {"wall angle", true, [&](CLevelMapDoc& d) { d.SetWallAngle(wallOf(d), 725); }},
        {"marker angle", true, [&](CLevelMapDoc& d) { d.SetMarkerAngle(30); }},
        {"item type", true, [&](CLevelMapDoc& d) { d.SetItemType(itemOf(d), ITEM_NO_GROWTH); }},
        {"same item type", false, [&](CLevelMapDoc& d) { d.SetItemType(itemOf(d), ITEM_LIFE_EXTRA); }},
        {"respawn", true, [&](CLevelMapDoc& d) { d.SetItemRespawnTime(itemOf(d), 30); }},
        {"ttl", true, [&](CLevelMapDoc& d) { d.SetItemTTL(itemOf(d), 7); }},
        {"amount", true, [&](CLevelMapDoc& d) { d.SetItemAmount(itemOf(d), 0.7f); }},
    };
    TempFile saved;
    for (const auto& c : cases) {
        CLevelMapDoc doc;
        doc.NewLevel();
        // Every case gets one wall and one item, so the lookups above find something to edit.
        Wall* wall = doc.BeginWall(3, 4);
        doc.SetWallGeometry(wall, 3, 4, 1, 1);
        doc.EndWall(wall);
        doc.InsertItem(5, 5);
        // InsertItem leaves the item selected. Clearing the selection makes each case start with
        // nothing selected, so a delete acts on what the case itself selects.
        doc.Select(nullptr);
        // This save does two jobs: it clears the modified flag left by the setup, and it provides
        // the bytes the edited level is compared with.
        ASSERT_TRUE(doc.SaveLevel(saved.path(), error)) << error;
        std::string before = readFile(saved.path());
        ASSERT_FALSE(doc.IsModified());

        c.edit(doc);
        // The flag is read before the next save, because saving clears it.
        EXPECT_EQ(doc.IsModified(), c.modifies) << c.name;
        ASSERT_TRUE(doc.SaveLevel(saved.path(), error)) << error;
        EXPECT_EQ(readFile(saved.path()) != before, c.modifies) << c.name;
    }
}

TEST(DocumentEdits, WallDragOfSizeZeroLeavesNoWall)
{
    CLevelMapDoc doc;
    doc.NewLevel();
    Recorder recorder;
    // The listener is added after NewLevel, so the record holds the events of the drag and not
    // those of setting up the level.
    doc.AddListener(&recorder);
    std::size_t children = doc.loader()->levelGroup->children.size();
    // The wall joins the level and is selected as soon as the drag begins, before it has a size,
    // so that it can be shown while it grows.
    Wall* wall = doc.BeginWall(2, 3);
    EXPECT_EQ(doc.selection(), wall);
    EXPECT_TRUE(wall->selected);
    // No geometry was set, so ending the drag takes the wall out again, along with the selection
    // and its use of texture row 0. The count returns to 1, the floor.
    doc.EndWall(wall);
    EXPECT_EQ(doc.loader()->levelGroup->children.size(), children);
    EXPECT_EQ(doc.selection(), nullptr);
    EXPECT_EQ(doc.textures().rows[0].useCount, 1);
    EXPECT_NE(std::find(recorder.events.begin(), recorder.events.end(), "destroying WALL"), recorder.events.end());
    // The recorder is declared after the document and so is destroyed before it. It must be
    // removed first, or the document would be left holding a pointer to a dead listener.
    doc.RemoveListener(&recorder);
}

TEST(DocumentEdits, ListenersHearOfDestructionBeforeItHappens)
{
    CLevelMapDoc doc;
    doc.NewLevel();
    // Inserting selects the item and gives it the starting values checked below.
    Item* item = doc.InsertItem(1, 2);
    EXPECT_STREQ(SelectionTypeName(doc.selection()), "ITEM_LIFE_EXTRA");
    EXPECT_FLOAT_EQ(item->RespawnTime, 20);
    EXPECT_FLOAT_EQ(item->TTLBeforePicked, CLevelMapDoc::newItemTTL);
    EXPECT_FLOAT_EQ(CLevelMapDoc::newItemTTL, 5) << "inside the item form's 2-20 seconds";
    EXPECT_FLOAT_EQ(item->Amount, 0.2f);

    Recorder recorder;
    doc.AddListener(&recorder);
    EXPECT_TRUE(doc.DeleteSelection());
    ASSERT_FALSE(recorder.events.empty());
    // The warning must be the very first event. A view that handled a change event before it could
    // still be holding the item.
    EXPECT_EQ(recorder.events.front(), "destroying ITEM_LIFE_EXTRA");
    recorder.events.clear();
    doc.SetCubeMapEnabled(true);
    doc.SetCubeMapEnabled(false);
    // Cube maps have no selection name of their own, so the node is reported as UNKNOWN. The event
    // comes when the node leaves the level, even though undo may keep it alive afterwards.
    EXPECT_NE(std::find(recorder.events.begin(), recorder.events.end(), "destroying UNKNOWN"), recorder.events.end());
    recorder.events.clear();
    doc.NewLevel();
    // Replacing a level is announced once for the whole level, ahead of any other event, so that
    // views drop their pointers in time.
    EXPECT_EQ(recorder.events.front(), "replacing");
    doc.RemoveListener(&recorder);
}

TEST(DocumentEdits, NodesOwningGLObjectsDieInsideTheGLScope)
{
    CLevelMapDoc doc;
    int scopes = 0;
    bool inside = false;
    // Stands in for making a GL context current. The function passed in does the actual
    // destruction, so a scope has to call it; one that did not would leave the nodes undestroyed.
    doc.SetGLScope([&](const std::function<void()>& fn) {
        ++scopes;
        inside = true;
        fn();
        inside = false;
    });
    doc.NewLevel();
    doc.SetCubeMapEnabled(true);
    // The counter is reset so that scopes entered while setting up the level are not counted.
    scopes = 0;
    doc.SetCubeMapEnabled(false);
    EXPECT_EQ(scopes, 0) << "kept for undo";
    // Two sets of nodes die here: first the cube map that the undo history was holding, then the
    // level itself. Each gets its own scope.
    doc.NewLevel();
    EXPECT_EQ(scopes, 2) << "the history's cube map, then the level";
    EXPECT_FALSE(inside);
}

TEST(DocumentEdits, CubeMapOffAndOnGivesTheDefault)
{
    CLevelMapDoc doc;
    std::string error;
    ASSERT_TRUE(doc.OpenLevel(COILRUN_TEST_DATA "/editor/cube_map_light.xml", error)) << error;
    // The name is changed first so that it differs from the default. Otherwise the last checks
    // could not tell a new cube map from the old one coming back.
    ASSERT_TRUE(doc.SetCubeMapBaseName("../data/CubeMaps/Day/day.png", error));
    doc.SetCubeMapEnabled(false);
    EXPECT_EQ(doc.loader()->cubeMap, nullptr);
    TempFile file;
    ASSERT_TRUE(doc.SaveLevel(file.path(), error));
    // The save in between shows that switching off removes the element from the file as well as
    // from memory.
    EXPECT_EQ(readFile(file.path()).find("CICubeMapNode"), std::string::npos);
    EXPECT_FALSE(doc.SetCubeMapBaseName("x.png", error)) << "no cube map to name";
    doc.SetCubeMapEnabled(true);
    ASSERT_TRUE(doc.loader()->cubeMap);
    // The new node has to be the first child of the root, since the order of the children is the
    // order in which they are drawn and written.
    EXPECT_EQ(doc.loader()->root.children.front().get(), doc.loader()->cubeMap);
    EXPECT_EQ(doc.loader()->cubeMap->TextureBaseName, CLevelMapDoc::defaultCubeMapPath);
    // A double quote would end the attribute early in the file, so the name is refused and the
    // earlier one stays.
    EXPECT_FALSE(doc.SetCubeMapBaseName("sky\".png", error));
    EXPECT_EQ(doc.loader()->cubeMap->TextureBaseName, CLevelMapDoc::defaultCubeMapPath);
}

TEST(DocumentEdits, AnglesLoseWholeTurnsAndItemTypesSetTheirAmount)
{
    CLevelMapDoc doc;
    doc.NewLevel();
    Wall* wall = doc.BeginWall(0, 0);
    const struct {
        // Whole turns go and the sign stays: 725 - 720 = 5 and -400 + 360 = -40. For 1e12,
        // 2777777777 turns make 999999999720, which leaves 280. The input is a double because
        // floats of that size lie 65536 apart and would lose the remainder.
        double in;
        float out;
    } angles[] = {{725, 5}, {-400, -40}, {360, 0}, {359.5, 359.5f}, {-359.5, -359.5f}, {1e12, 280}};
    for (const auto& a : angles) {
        doc.SetWallAngle(wall, a.in);
        EXPECT_FLOAT_EQ(wall->OrientationAngle, a.out) << a.in;
        doc.SetMarkerAngle(a.in);
        EXPECT_FLOAT_EQ(doc.startMarker()->angle, a.out) << a.in;
    }

    Item* item = doc.InsertItem(0, 0);
    // The rows run in order on one item, so each type change starts from the amount the row before
    // it left. ITEM_LIFE_EXTRA shows this: it expects 0.5 here, whereas a newly inserted item of
    // that type has 0.2. Reordering the rows may change the expected numbers.
    const struct {
        int type;
        float amount;
    } types[] = {{ITEM_NO_GROWTH, 5}, {ITEM_DECREASE_LENGTH, 0.5f}, {ITEM_LIFE_EXTRA, 0.5f},
                 {ITEM_INCREASE_SPEED, 0.1f}, {ITEM_DECREASE_SPEED, 0.1f}};
    for (const auto& t : types) {
        doc.SetItemType(item, t.type);
        EXPECT_FLOAT_EQ(item->Amount, t.amount) << t.type;
    }
    // The last row left the item at ITEM_DECREASE_SPEED, so setting that type again is no change
    // and must not bring back the 0.1.
    doc.SetItemAmount(item, 0.7f);
    doc.SetItemType(item, ITEM_DECREASE_SPEED);
    EXPECT_FLOAT_EQ(item->Amount, 0.7f) << "choosing the same type keeps the amount";
}

TEST(DocumentEdits, AnimationClockRunsOnlyWhileOnAndAcrossLevels)
{
    CLevelMapDoc doc;
    doc.NewLevel();
    // AdvanceClock takes the current time, not a step. A tick while the animation is off adds
    // nothing but is still remembered, so the tick at 1.5 after switching on adds 0.5 and not 1.5.
    doc.AdvanceClock(1);
    EXPECT_FLOAT_EQ(doc.AnimationTime(), 0);
    doc.ToggleAnimation();
    doc.AdvanceClock(1.5f);
    EXPECT_FLOAT_EQ(doc.AnimationTime(), 0.5f);
    // A new level resets neither the total nor the last tick: 0.5 + (2 - 1.5) = 1.
    doc.NewLevel();
    doc.AdvanceClock(2);
    EXPECT_FLOAT_EQ(doc.AnimationTime(), 1);
    doc.ToggleAnimation();
    doc.AdvanceClock(10);
    EXPECT_FLOAT_EQ(doc.AnimationTime(), 1) << "frozen";
    doc.ToggleAnimation();
    // Counted from the paused tick at 10, this adds 0.25. Counted from the last running tick at 2,
    // it would add 8.25.
    doc.AdvanceClock(10.25f);
    EXPECT_FLOAT_EQ(doc.AnimationTime(), 1.25f) << "no jump on resume";
}

// Builds a decimal-comma locale into a temporary directory; empty when the
// machine cannot (no locale sources).
std::string decimalCommaLocale(const std::string& dir)
{
    // Any of these locales will do, since they share the decimal comma; the first that can be
    // built is used.
    for (const char* source : {"de_DE", "fr_FR", "it_IT"}) {
        // The -c option makes localedef write its output even when it has warnings, and the
        // redirection keeps those out of the test log.
        std::string command = "localedef -c -i " + std::string(source) + " -f UTF-8 " + dir + "/" + source +
                              ".UTF-8 >/dev/null 2>&1";
        // localedef can return a failure code for mere warnings, so a locale that exists on disk
        // counts as built.
        if (std::system(command.c_str()) == 0 || fs::exists(dir + "/" + source + ".UTF-8"))
            return std::string(source) + ".UTF-8";
    }
    return {};
}

TEST(DocumentEdits, NumbersAreWrittenWithAPointUnderADecimalCommaLocale)
{
    std::string pattern = ::testing::TempDir() + "editor_locale_XXXXXX";
    // mkdtemp replaces the six X characters inside the string it is given, so afterwards the
    // pattern holds the real directory name.
    ASSERT_TRUE(::mkdtemp(pattern.data()));
    std::string dir = pattern;
    std::string name = decimalCommaLocale(dir);
    if (name.empty())
        GTEST_SKIP() << "localedef cannot build a decimal-comma locale here";
    ::setenv("LOCPATH", dir.c_str(), 1);
    // LOCPATH is set before this call because the C library looks there for the locale while
    // setlocale runs.
    ASSERT_TRUE(std::setlocale(LC_ALL, name.c_str())) << name;
    char probe[16];
    // Without this probe the test could pass under a locale that uses a point, and so prove
    // nothing.
    std::snprintf(probe, sizeof probe, "%.1f", 0.5);
    EXPECT_STREQ(probe, "0,5") << "the locale must really use a comma";

    CLevelMapDoc doc;
    std::string error;
    // Both results are stored instead of asserted at once. A failing ASSERT leaves the function,
    // and the comma locale would then stay in force for the tests that follow.
    bool opened = doc.OpenLevel(COILRUN_TEST_DATA "/editor/cube_map_light.xml", error);
    TempFile file;
    bool saved = opened && doc.SaveLevel(file.path(), error);
    std::setlocale(LC_ALL, "C");
    ::unsetenv("LOCPATH");
    fs::remove_all(dir);
    ASSERT_TRUE(saved) << error;
    // Opening and saving under the comma locale must give back the same bytes, which covers
    // reading the numbers as well as writing them.
    EXPECT_EQ(readFile(file.path()), readFile(COILRUN_TEST_DATA "/editor/cube_map_light.xml"));
}

TEST(DocumentEdits, ChosenPathsInTheTreeAreStoredRelative)
{
    fs::path cwd = fs::current_path();
    // The expected paths hang on the working directory: its parent counts as the top of the tree,
    // and stored paths start from the working directory with "../".
    std::string top = fs::weakly_canonical(cwd / "..").string();
    // The second case resolves the data directory first, which gives a different absolute path if
    // that directory is a link. A path that is already relative, and one outside the tree, are
    // stored as they are.
    const struct {
        std::string chosen;
        std::string stored;
    } cases[] = {
        {top + "/data/Textures/Ground/grass.jpg", "../data/Textures/Ground/grass.jpg"},
        {fs::weakly_canonical(cwd / "../data").string() + "/Textures/Brick/brick.jpg",
         "../data/Textures/Brick/brick.jpg"},
        {top + "/Levels/x.png", "../Levels/x.png"},
        {"../data/Textures/a.jpg", "../data/Textures/a.jpg"},
        {"/usr/share/pixmaps/outside.png", "/usr/share/pixmaps/outside.png"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StoredPathFor(c.chosen), c.stored) << c.chosen;
    // An empty answer means the path can be stored; any other text is the reason why it cannot.
    EXPECT_EQ(CheckStorablePath("/tmp/ok.jpg"), "");
    EXPECT_NE(CheckStorablePath("/tmp/\"quoted\".jpg"), "");
}

} // namespace

TEST(AnimationClock, FrozenWhileOffResumesWithoutAJumpAndKeepsCountingAcrossLevels)
{
    CLevelMapDoc doc;
    doc.NewLevel();
    EXPECT_FALSE(doc.IsAnimating());
    // Two ticks pass while the clock is off. The later one, 2.5, is the base for the next step, so
    // the tick at 3 adds 0.5.
    doc.AdvanceClock(1.0f);
    doc.AdvanceClock(2.5f);
    EXPECT_EQ(doc.AnimationTime(), 0.0f) << "off: frozen";

    doc.ToggleAnimation();
    doc.AdvanceClock(3.0f);
    EXPECT_FLOAT_EQ(doc.AnimationTime(), 0.5f) << "on: only the time since the last tick counts";
    doc.AdvanceClock(4.0f);
    EXPECT_FLOAT_EQ(doc.AnimationTime(), 1.5f);

    doc.ToggleAnimation();
    doc.AdvanceClock(10.0f);
    EXPECT_FLOAT_EQ(doc.AnimationTime(), 1.5f) << "off again: frozen";
    doc.ToggleAnimation();
    // The pause ran from 4 to 10. The tick at 10 was remembered while off, so this one adds 0.25
    // to the 1.5.
    doc.AdvanceClock(10.25f);
    EXPECT_FLOAT_EQ(doc.AnimationTime(), 1.75f) << "resumed without the paused 6 s";

    // The running state survives along with the time, and the next tick adds 11.25 - 10.25 = 1.
    doc.NewLevel();
    EXPECT_TRUE(doc.IsAnimating());
    doc.AdvanceClock(11.25f);
    EXPECT_FLOAT_EQ(doc.AnimationTime(), 2.75f) << "New keeps the clock";
    std::string error;
    // Opening a file goes through reading and replacing the level, and must leave the clock alone
    // just as New does: 2.75 + 1 = 3.75.
    ASSERT_TRUE(doc.OpenLevel(COILRUN_TEST_DATA "/editor/freed_entry.xml", error)) << error;
    doc.AdvanceClock(12.25f);
    EXPECT_FLOAT_EQ(doc.AnimationTime(), 3.75f) << "Open keeps the clock";
}

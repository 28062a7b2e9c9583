// Undo and redo of every edit that changes what Save writes.
#include "CLevelMapDoc.h"
#include "Item.h"
#include "LevelFloor.h"
#include "LevelGroupNode.h"
#include "SnakeStartMarker.h"
#include "TestFiles.h"
#include "Wall.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Returns the bytes the document would write now. The tests check IsModified right after calling
// this, so they rely on SaveCopy leaving the modified flag as it was. A failed save is reported,
// but the function still goes on to read the file.
std::string saved(CLevelMapDoc& doc)
{
    TempFile file;
    std::string error;
    EXPECT_TRUE(doc.SaveCopy(file.path(), error)) << error;
    return readFile(file.path());
}

// Looks only at direct children of the level group, so a wall inside a nested group is not found
// and the result is then null. The edits below pass the result on unchecked, which means the level
// they open needs a wall and an item at the top level. The tree keeps ownership of the node.
Wall* firstWall(CLevelMapDoc& doc)
{
    for (auto& child : doc.loader()->levelGroup->children)
        if (auto* wall = dynamic_cast<Wall*>(child.get()))
            return wall;
    return nullptr;
}

Item* firstItem(CLevelMapDoc& doc)
{
    for (auto& child : doc.loader()->levelGroup->children)
        if (auto* item = dynamic_cast<Item*>(child.get()))
            return item;
    return nullptr;
}

TEST(Undo, EveryEditIsUndoneAndRedoneExactly)
{
    using Edit = std::function<void(CLevelMapDoc&)>;
    // Declared before the table because several edits capture it by reference and write to it when
    // they run.
    std::string error;
    // Each row needs an edit that really changes the opened level: setting a value the file
    // already holds would leave the saved text equal and fail the EXPECT_NE below. The second
    // string is expected from both UndoText and RedoText.
    const struct {
        const char* name;
        const char* text;
        Edit edit;
    } cases[] = {
        {"insert item", "Insert Item", [](CLevelMapDoc& d) { d.InsertItem(4, 4); }},
        {"create wall", "Create Wall",
         [](CLevelMapDoc& d) {
             // Three calls, yet one step: the single Undo below has to remove the whole wall, not
             // just its last geometry.
             Wall* w = d.BeginWall(-3, -3);
             d.SetWallGeometry(w, -2.5f, -2.5f, 1, 1);
             d.EndWall(w);
         }},
        {"move wall", "Move Wall", [](CLevelMapDoc& d) { d.MoveObject(firstWall(d), 9, 9); }},
        {"move marker", "Move Start Position", [](CLevelMapDoc& d) { d.MoveObject(d.startMarker(), 1, 2); }},
        {"delete wall", "Delete Wall", [](CLevelMapDoc& d) { d.Select(firstWall(d)); d.DeleteSelection(); }},
        {"delete item", "Delete Item", [](CLevelMapDoc& d) { d.Select(firstItem(d)); d.DeleteSelection(); }},
        {"texture", "Texture", [&](CLevelMapDoc& d) { d.AssignTexture(firstWall(d), "new.jpg", error); }},
        {"floor texture", "Texture",
         [&](CLevelMapDoc& d) { d.AssignTexture(d.loader()->levelFloor, "a.jpg", error); }},
        {"placement", "Texture Placement",
         [](CLevelMapDoc& d) { d.SetTexturePlacement(firstWall(d), TexturePlacement::RotationDeg, 100); }},
        {"floor size", "Floor Size", [](CLevelMapDoc& d) { d.SetFloorSize(40, 30); }},
        {"settings", "Game Settings", [](CLevelMapDoc& d) { d.SetSnakeInitialVelocity(4.5f); }},
        {"cube map off", "Remove CubeMap", [](CLevelMapDoc& d) { d.SetCubeMapEnabled(false); }},
        {"cube map images", "CubeMap Images",
         [&](CLevelMapDoc& d) { d.SetCubeMapBaseName("../data/CubeMaps/Night/night.png", error); }},
        {"wall size", "Wall Size", [](CLevelMapDoc& d) { d.SetWallSize(firstWall(d), 7, 8); }},
        {"wall angle", "Wall Rotation", [](CLevelMapDoc& d) { d.SetWallAngle(firstWall(d), 45); }},
        {"marker angle", "Start Heading", [](CLevelMapDoc& d) { d.SetMarkerAngle(180); }},
        {"item type", "Item Type", [](CLevelMapDoc& d) { d.SetItemType(firstItem(d), ITEM_DECREASE_LENGTH); }},
        {"item ttl", "Item Properties", [](CLevelMapDoc& d) { d.SetItemTTL(firstItem(d), 12); }},
    };
    for (const auto& c : cases) {
        // A new document for each row keeps the history down to that one edit, so one Undo must
        // land on the opened state.
        CLevelMapDoc doc;
        ASSERT_TRUE(doc.OpenLevel(COILRUN_TEST_DATA "/editor/cube_map_light.xml", error)) << error;
        std::string before = saved(doc);
        std::string rowsBefore;
        // Use counts are compared apart from the saved text, as "file:count " for each row in
        // order, so a count left one too high or a changed row order shows up.
        for (auto& row : doc.textures().rows)
            rowsBefore += row.fileName + ":" + std::to_string(row.useCount) + " ";

        c.edit(doc);
        std::string after = saved(doc);
        EXPECT_NE(after, before) << c.name;
        EXPECT_TRUE(doc.IsModified()) << c.name;
        EXPECT_EQ(doc.UndoText(), c.text) << c.name;

        doc.Undo();
        // Compares the whole saved text, so a side effect of the edit that Undo leaves behind
        // fails the test too.
        EXPECT_EQ(saved(doc), before) << c.name;
        EXPECT_FALSE(doc.IsModified()) << c.name << ": back at the saved state";
        std::string rowsUndone;
        for (auto& row : doc.textures().rows)
            rowsUndone += row.fileName + ":" + std::to_string(row.useCount) + " ";
        EXPECT_EQ(rowsUndone, rowsBefore) << c.name;
        EXPECT_EQ(doc.RedoText(), c.text);

        doc.Redo();
        EXPECT_EQ(saved(doc), after) << c.name;
        EXPECT_TRUE(doc.IsModified()) << c.name;
    }
}

TEST(Undo, ADragIsOneStepAndTheFlagFollowsTheCleanState)
{
    CLevelMapDoc doc;
    std::string error;
    ASSERT_TRUE(doc.OpenLevel(COILRUN_TEST_DATA "/editor/cube_map_light.xml", error)) << error;
    Wall* wall = firstWall(doc);
    // Copied before the drag, since wall->x changes with each move and the later checks need the
    // starting point.
    float x = wall->x, z = wall->z;
    // Each move is measured from the start and not from the last position, so the drag ends at x +
    // 300 * 0.1 = x + 30, the value expected after the first Undo.
    for (int i = 1; i <= 300; ++i)
        doc.MoveObject(wall, x + i * 0.1f, z);
    // Closes the drag, so that the move to (0, 0) becomes a step of its own. The first Undo then
    // goes back to x + 30 and the second to x.
    doc.EndGesture();
    doc.MoveObject(wall, 0, 0);
    doc.Undo();
    EXPECT_FLOAT_EQ(wall->x, x + 30.0f);
    doc.Undo();
    EXPECT_FLOAT_EQ(wall->x, x);
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_FALSE(doc.IsModified());

    // Saved after one edit: undoing past it modifies, coming back clears,
    // and the title hears of both.
    doc.Redo();
    // Two steps were undone and one redone, so the drag is applied and the move to (0, 0) can
    // still be redone. Saving here makes this middle point of the history the clean state.
    TempFile file;
    ASSERT_TRUE(doc.SaveLevel(file.path(), error));
    int titles = 0;
    struct TitleCounter : DocumentListener {
        int* count;
        void DocumentChanged(DocChange change, CSGNode*) override { *count += change == DocChange::Title; }
        void NodeAboutToBeDestroyed(CSGNode*) override {}
        void LevelAboutToBeReplaced() override {}
    } counter;
    counter.count = &titles;
    // Added only after the save, so title changes caused by saving are not counted.
    doc.AddListener(&counter);
    doc.Undo();
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(titles, 1);
    doc.Redo();
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(titles, 2);
    // The counter is declared after doc and therefore destroyed before it, so it has to be taken
    // off the document first.
    doc.RemoveListener(&counter);
    // A new edit after undoing past the saved state loses that state for good.
    doc.Undo();
    // The saved state now lies on the redo side, and a new edit drops that side. No number of
    // undos or redos can reach it again.
    doc.SetFloorSize(50, 50);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_FALSE(doc.CanRedo());
}

TEST(Undo, UndoOfDeleteRestoresTheSameNodeInItsPlace)
{
    CLevelMapDoc doc;
    std::string error;
    ASSERT_TRUE(doc.OpenLevel(COILRUN_TEST_DATA "/editor/nested_group.xml", error)) << error;
    // The wall inside the nested groups.
    CSGGroup* inner = nullptr;
    // Takes the last child of a group at the top level as the inner group. If several groups
    // match, the last one decides.
    for (auto& child : doc.loader()->levelGroup->children)
        if (auto* group = dynamic_cast<CSGGroup*>(child.get()))
            inner = dynamic_cast<CSGGroup*>(group->children.back().get());
    ASSERT_TRUE(inner);
    auto* wall = dynamic_cast<Wall*>(inner->children.front().get());
    ASSERT_TRUE(wall);
    // Two users share this texture row, the wall being one of them, so the count should go 2, 1
    // and back to 2.
    EXPECT_EQ(doc.textures().rows[1].useCount, 2);
    doc.Select(wall);
    ASSERT_TRUE(doc.DeleteSelection());
    EXPECT_TRUE(inner->children.empty());
    EXPECT_EQ(doc.textures().rows[1].useCount, 1);
    doc.Undo();
    ASSERT_EQ(inner->children.size(), 1u);
    // Compares addresses: an equal copy would not do. The pointer taken before the delete is also
    // dereferenced below, so the history must keep the removed node alive.
    EXPECT_EQ(inner->children.front().get(), wall);
    EXPECT_EQ(doc.textures().rows[1].useCount, 2);
    EXPECT_TRUE(wall->IsTexturePending()) << "the preview gives it its texture again";

    // New clears the history.
    doc.NewLevel();
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_FALSE(doc.CanRedo());
}

TEST(Undo, SpinClicksOnOneFieldMergeUntilTheGestureEnds)
{
    CLevelMapDoc doc;
    doc.NewLevel();
    LevelFloor* floor = doc.loader()->levelFloor;
    // Sets 1.05, 1.10 and 1.15 with no EndGesture between them, which must merge into one step.
    // The ScaleY call then starts a second step just because it names another field.
    for (int i = 1; i <= 3; ++i)
        doc.SetTexturePlacement(floor, TexturePlacement::ScaleX, 1 + 0.05f * i);
    doc.SetTexturePlacement(floor, TexturePlacement::ScaleY, 2);
    doc.Undo();
    EXPECT_FLOAT_EQ(floor->TexScaleY, 1);
    EXPECT_FLOAT_EQ(floor->TexScaleX, 1.15f);
    // One Undo goes from 1.15 straight to 1 without stopping at 1.10 or 1.05, and leaves the
    // history empty.
    doc.Undo();
    EXPECT_FLOAT_EQ(floor->TexScaleX, 1);
    EXPECT_FALSE(doc.CanUndo());
}

} // namespace

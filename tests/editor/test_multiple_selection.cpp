// Several objects at once: each group edit is one undo step, which takes the
// saved file back to what it was and redo brings the edit back byte for byte;
// the floor and the start marker never go with a group.
#include "AddWall.h"
#include "CLevelMapDoc.h"
#include "Item.h"
#include "LevelFloor.h"
#include "LevelGroupNode.h"
#include "SnakeStartMarker.h"
#include "TestFiles.h"
#include "Wall.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Runs group edits on a level document and judges them mostly by the text of the saved level,
// since comparing whole files also catches a value that no single check names. The table-driven
// test gives each edit a fresh Level, saves before and after, then undoes and redoes the expected
// number of steps and compares the bytes each time. The other tests cover which objects may be
// selected together and how an open gesture or an unfinished wall is abandoned. Gestures matter
// throughout: moves made before EndGesture belong to one undo step.
std::string Saved(CLevelMapDoc& doc)
{
    TempFile file;
    std::string error;
    EXPECT_TRUE(doc.SaveCopy(file.path(), error)) << error;
    return readFile(file.path());
}

// Searching resumes one character after each hit, so a tag prefix such as "<Wall" counts every
// element whose name begins that way.
int Count(const std::string& text, const std::string& what)
{
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// Two walls (one textured), two items, the floor and the start marker.
struct Level {
    // The document holds the objects; the pointers below only refer to them. A deletion can
    // therefore outdate them, and the checks after a deletion ask the document instead.
    CLevelMapDoc doc;
    Wall* plain;
    Wall* textured;
    Item* first;
    Item* second;

    Level()
    {
        doc.NewLevel();
        plain = AddWall(doc, -4, -2, 2, 1);
        // The only object that uses planks.jpg, so deleting it must also take the name out of the
        // saved file.
        textured = AddWall(doc, 3, 2, 1, 3);
        std::string error;
        EXPECT_TRUE(doc.AssignTexture(textured, "../data/Textures/Wood/planks.jpg", error)) << error;
        first = doc.InsertItem(1, -3);
        // This insertion is the last recorded step, which is why the cancel test expects "Insert
        // Item" as the undo text.
        second = doc.InsertItem(-2, 4);
        doc.Select(nullptr);
    }
};

TEST(MultipleSelection, EachGroupEditIsOneStepThatUndoesAndRedoesToTheByte)
{
    using Edit = std::function<void(Level&)>;
    // Leaves out the second item on purpose, as the object that no group edit may touch. The floor
    // is passed in although a group does not accept it, so each case also shows that it is
    // dropped.
    auto selectMost = [](Level& l) {
        l.doc.SelectObjects({l.plain, l.textured, l.first, l.doc.startMarker(), l.doc.loader()->levelFloor});
    };
    struct Case {
        const char* name;
        Edit edit;
        // What the saved level holds after the edit.
        std::function<void(const std::string& saved, Level&)> check;
    };
    // The move case calls MoveSelection twice and the nudge case calls NudgeSelection five times,
    // all before EndGesture, and each must still come out as one step. Five nudges of 0.1 take the
    // plain wall from -4 to -3.5, compared with a tolerance because 0.1f is not exact.
    const Case cases[] = {
        {"move", [&](Level& l) { selectMost(l); l.doc.MoveSelection(1, -2); l.doc.MoveSelection(1, 0); },
         [](const std::string& s, Level& l) {
             // Both moves add up: x is -4 + 1 + 1 = -2 and z is -2 - 2 + 0 = -4.
             EXPECT_EQ(l.plain->x, -2);
             EXPECT_EQ(l.plain->z, -4);
             EXPECT_EQ(l.first->x, 3);
             EXPECT_EQ(l.second->x, -2) << "not selected";
             EXPECT_NE(s.find("SnakeInitialPosX = \"2.000000\""), std::string::npos) << "the marker moves too";
         }},
        {"nudge run", [&](Level& l) { selectMost(l); for (int k = 0; k < 5; ++k) l.doc.NudgeSelection(0.1f, 0); },
         [](const std::string&, Level& l) { EXPECT_NEAR(l.plain->x, -3.5f, 1e-5f); }},
        {"delete", [&](Level& l) { selectMost(l); EXPECT_TRUE(l.doc.DeleteSelection()); },
         [](const std::string& s, Level& l) {
             EXPECT_EQ(Count(s, "<Wall"), 0);
             // The item left is the second one, which was not selected.
             EXPECT_EQ(Count(s, "<Item"), 1);
             EXPECT_EQ(Count(s, "<LevelFloor"), 1);
             EXPECT_EQ(l.doc.selectedObjects(), std::vector<LevelObject*>{l.doc.startMarker()})
                 << "what could not be deleted stays selected";
             EXPECT_EQ(Count(s, "planks.jpg"), 0) << "the texture goes with its last wall";
         }},
        {"select all, delete", [&](Level& l) { l.doc.SelectAll(); EXPECT_TRUE(l.doc.DeleteSelection()); },
         [](const std::string& s, Level&) {
             // SelectAll also reaches the second item, so here no item is left, unlike in the case
             // before.
             EXPECT_EQ(Count(s, "<Wall") + Count(s, "<Item"), 0);
             EXPECT_EQ(Count(s, "<LevelFloor"), 1);
         }},
        {"cut and paste",
         [&](Level& l) {
             selectMost(l);
             // The text has to be taken before the deletion, which removes the very objects it
             // describes.
             std::string text = l.doc.SelectionText();
             EXPECT_TRUE(l.doc.DeleteSelection());
             std::string error;
             EXPECT_TRUE(l.doc.PasteText(text, 10, 0, error)) << error;
         },
         [](const std::string& s, Level& l) {
             EXPECT_EQ(Count(s, "<Wall"), 2);
             // One item is the pasted copy, the other is the second item that was never cut.
             EXPECT_EQ(Count(s, "<Item"), 2);
             // The plain wall stood at x = -4 and is pasted with an offset of 10, which gives 6.
             EXPECT_NE(s.find("CenterX = \"6.000000\""), std::string::npos) << s;
             EXPECT_EQ(Count(s, "planks.jpg"), 1);
             // Two walls and one item; the start marker was selected too but is not carried by the
             // text.
             EXPECT_EQ(l.doc.selectedObjects().size(), 3u) << "the pasted objects";
         }},
        {"duplicate",
         [&](Level& l) {
             selectMost(l);
             std::string error;
             EXPECT_TRUE(l.doc.PasteText(l.doc.SelectionText(), 1, 1, error)) << error;
         },
         [](const std::string& s, Level&) {
             // The two originals stay and two copies join them; only one item was selected, so the
             // items go from 2 to 3.
             EXPECT_EQ(Count(s, "<Wall"), 4);
             EXPECT_EQ(Count(s, "<Item"), 3);
             EXPECT_EQ(Count(s, "planks.jpg"), 1) << "the copy shares the texture row";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Level level;
        const std::string before = Saved(level.doc);
        // Cut and paste is two steps, by design the same as the menu makes them.
        const int steps = std::string(c.name) == "cut and paste" ? 2 : 1;
        c.edit(level);
        // Closes the step still open after the edit, so that the first Undo takes back the whole
        // run of moves.
        level.doc.EndGesture();
        const std::string after = Saved(level.doc);
        // An edit that did nothing would pass the undo comparison below without proving anything,
        // so the case stops here.
        ASSERT_NE(after, before);
        c.check(after, level);
        // Undoing as many steps as the edit should make must give the level back.
        for (int k = 0; k < steps; ++k)
            level.doc.Undo();
        EXPECT_EQ(Saved(level.doc), before);
        for (int k = 0; k < steps; ++k)
            level.doc.Redo();
        EXPECT_EQ(Saved(level.doc), after);
        // Redoing as many steps as were undone must use up the redo list.
        EXPECT_FALSE(level.doc.CanRedo());
    }
}

TEST(MultipleSelection, TheFloorIsOnlyEverSelectedAlone)
{
    Level l;
    LevelFloor* floor = l.doc.loader()->levelFloor;
    l.doc.SelectObjects({floor, l.plain});
    EXPECT_EQ(l.doc.selectedObjects(), std::vector<LevelObject*>{l.plain});
    // Toggling the floor on does not add to the selection but replaces it, and the reverse holds
    // below: toggling an item on drops the floor.
    l.doc.ToggleSelected(floor);
    EXPECT_EQ(l.doc.selectedObjects(), std::vector<LevelObject*>{floor});
    // Selection is kept both in the document's list and as a flag on the object, and the two must
    // agree.
    EXPECT_FALSE(l.plain->selected);
    l.doc.ToggleSelected(l.first);
    EXPECT_EQ(l.doc.selectedObjects(), std::vector<LevelObject*>{l.first});
    l.doc.ToggleSelected(l.second);
    l.doc.ToggleSelected(l.first);
    EXPECT_EQ(l.doc.selectedObjects(), std::vector<LevelObject*>{l.second});
    EXPECT_EQ(l.doc.selection(), l.second);
    EXPECT_FALSE(l.first->selected);

    // Only the floor and the marker selected: nothing to delete, cut or copy.
    l.doc.SelectObjects({l.doc.startMarker()});
    EXPECT_FALSE(l.doc.DeleteSelection());
    EXPECT_TRUE(l.doc.SelectionText().empty());

    // The corners are given from high to low, so the rectangle covers x from -5 to 0 and z from -3
    // to 0. The marker sits on its corner and the plain wall reaches its left edge at -4 - 1 = -5;
    // the first item, at x = 1, is outside.
    std::vector<LevelObject*> inside = l.doc.ObjectsWithin(0, 0, -5, -3);
    EXPECT_EQ(inside, (std::vector<LevelObject*>{l.doc.startMarker(), l.plain})) << "tree order, edges included";
}

// Escape: a drag's moves go back as if never made, and nothing is left to undo or redo.
TEST(MultipleSelection, ACancelledGestureLeavesNoTrace)
{
    Level l;
    const std::string before = Saved(l.doc);
    l.doc.SelectAll();
    // Ends whatever is open beforehand, so that the cancel below covers the two moves and nothing
    // earlier.
    l.doc.EndGesture();
    l.doc.MoveSelection(2, 0);
    l.doc.MoveSelection(2, 1);
    EXPECT_TRUE(l.doc.CancelGesture());
    EXPECT_EQ(Saved(l.doc), before);
    EXPECT_FALSE(l.doc.CanRedo());
    EXPECT_EQ(l.doc.UndoText(), "Insert Item") << "the history as before the drag";
    EXPECT_FALSE(l.doc.CancelGesture()) << "nothing open any more";

    // A wall being drawn has its own way back: CancelWall must remove the wall, its undo step and
    // its use of texture row 0.
    Wall* wall = l.doc.BeginWall(5, 5);
    l.doc.SetWallGeometry(wall, 6, 6, 2, 2);
    l.doc.CancelWall(wall);
    EXPECT_EQ(Saved(l.doc), before);
    EXPECT_EQ(l.doc.UndoText(), "Insert Item");
    EXPECT_EQ(l.doc.textures().rows[0].useCount, 2) << "the floor's and the plain wall's";
}

} // namespace

// The edits behind the plan view's handles: a wall's side moved with the
// opposite side staying, on turned walls too, and a selection turned about
// its common centre; each one step whose undo gives back the saved text.
#include "CLevelMapDoc.h"
#include "EditViewMath.h"
#include "Item.h"
#include "SnakeStartMarker.h"
#include "TestFiles.h"
#include "Wall.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

std::string SavedText(CLevelMapDoc& doc)
{
    TempFile file;
    std::string error;
    EXPECT_TRUE(doc.SaveCopy(file.path(), error)) << error;
    return readFile(file.path());
}

Wall* MakeWall(CLevelMapDoc& doc, float x, float z, float width, float depth, float angle)
{
    Wall* wall = doc.BeginWall(x, z);
    doc.SetWallGeometry(wall, x, z, width, depth);
    doc.EndWall(wall);
    doc.SetWallAngle(wall, angle);
    return wall;
}

TEST(Handles, ASideMovesAndTheOppositeSideStays)
{
    using Side = CLevelMapDoc::WallSide;
    struct Case {
        float angle;
        Side side;
        float toX, toZ;
        float x, z, width, depth;
    } cases[] = {
        // A 4 x 2 wall at (0, 0): its +width side from x = 2 to 5.
        {0, Side::PlusWidth, 5, 0.7f, 1.5f, 0, 7, 2},
        // Its -width side pulled inwards, to x = 0: 2 wide, centre at 1.
        {0, Side::MinusWidth, 0, 0, 1, 0, 2, 2},
        // Across the opposite side: held at the least size the form takes.
        {0, Side::MinusWidth, 9, 0, 1.5f, 0, 1, 2},
        {0, Side::PlusDepth, 0, 4, 0, 1.5f, 4, 5},
        // Turned a quarter: its own x axis points to world -z.
        {90, Side::PlusWidth, 0, -5, 0, -1.5f, 7, 2},
        {90, Side::MinusDepth, -3, 0, -1, 0, 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "angle " << c.angle << " side " << int(c.side));
        CLevelMapDoc doc;
        doc.NewLevel();
        Wall* wall = MakeWall(doc, 0, 0, 4, 2, c.angle);
        const std::string before = SavedText(doc);
        doc.ResizeWallSide(wall, c.side, c.toX, c.toZ);
        EXPECT_NEAR(wall->x, c.x, 1e-5);
        EXPECT_NEAR(wall->z, c.z, 1e-5);
        EXPECT_NEAR(wall->Width, c.width, 1e-5);
        EXPECT_NEAR(wall->Depth, c.depth, 1e-5);
        EXPECT_EQ(wall->OrientationAngle, c.angle);
        // The moves of one drag are one step.
        doc.ResizeWallSide(wall, c.side, c.toX, c.toZ);
        EXPECT_EQ(doc.UndoText(), "Resize Wall");
        doc.Undo();
        EXPECT_EQ(SavedText(doc), before);
    }
}

TEST(Handles, ASelectionTurnsAboutItsCommonCentre)
{
    CLevelMapDoc doc;
    doc.NewLevel();
    Wall* wall = MakeWall(doc, 4, 0, 2, 1, 10);
    Item* item = doc.InsertItem(0, 0);
    doc.SelectObjects({wall, item});
    const std::string before = SavedText(doc);
    doc.TurnSelection(90);
    // The centre is (2, 0): a quarter turn takes x + 2 to z - 2.
    EXPECT_NEAR(wall->x, 2, 1e-5);
    EXPECT_NEAR(wall->z, -2, 1e-5);
    EXPECT_NEAR(item->x, 2, 1e-5);
    EXPECT_NEAR(item->z, 2, 1e-5);
    EXPECT_FLOAT_EQ(wall->OrientationAngle, 100);
    doc.TurnSelection(270);
    EXPECT_FLOAT_EQ(wall->OrientationAngle, 10) << "whole turns dropped";
    EXPECT_EQ(doc.UndoText(), "Turn Objects");
    doc.Undo();
    EXPECT_EQ(SavedText(doc), before);

    // One wall alone turns about itself; the start marker turns its heading.
    doc.EndGesture();
    doc.SelectObjects({wall, doc.startMarker()});
    doc.Select(wall);
    doc.TurnSelection(-15);
    EXPECT_FLOAT_EQ(wall->x, 4);
    EXPECT_FLOAT_EQ(wall->OrientationAngle, -5);
    EXPECT_EQ(doc.UndoText(), "Turn Wall");
    doc.EndGesture();
    doc.Select(doc.startMarker());
    doc.TurnSelection(30);
    EXPECT_FLOAT_EQ(doc.startMarker()->angle, 30);
}

} // namespace

namespace {

TEST(Handles, AWallDrawnAlongALineIsOneStep)
{
    CLevelMapDoc doc;
    doc.NewLevel();
    const std::string before = SavedText(doc);
    Wall* wall = doc.BeginWall(1, 2);
    doc.SetWallLine(wall, 1, 2, 9, 2, 0.5f);
    // From (1, 2) up and to the right: 3 along x, 4 along -z.
    doc.SetWallLine(wall, 1, 2, 4, -2, 0.5f);
    doc.EndWall(wall);
    EXPECT_NEAR(wall->x, 2.5, 1e-6);
    EXPECT_NEAR(wall->z, 0, 1e-6);
    EXPECT_NEAR(wall->Width, 5, 1e-6);
    EXPECT_FLOAT_EQ(wall->Depth, 0.5f);
    EXPECT_NEAR(wall->OrientationAngle, 53.130102, 1e-4);
    // Its ends lie on the line's.
    const WallHandles handles = HandlesOf(wall->x, wall->z, wall->Width, wall->Depth, wall->OrientationAngle);
    EXPECT_NEAR(handles.sides[1].x, 1, 1e-5);
    EXPECT_NEAR(handles.sides[1].z, 2, 1e-5);
    EXPECT_NEAR(handles.sides[0].x, 4, 1e-5);
    EXPECT_NEAR(handles.sides[0].z, -2, 1e-5);
    const std::string after = SavedText(doc);
    EXPECT_EQ(doc.UndoText(), "Create Wall");
    doc.Undo();
    EXPECT_EQ(SavedText(doc), before);
    EXPECT_FALSE(doc.CanUndo());
    doc.Redo();
    EXPECT_EQ(SavedText(doc), after);

    // A line of no length leaves no wall.
    Wall* none = doc.BeginWall(3, 3);
    doc.SetWallLine(none, 3, 3, 3, 3, 0.5f);
    doc.EndWall(none);
    EXPECT_EQ(SavedText(doc), after);
}

} // namespace

// The plan view in a real window: mouse gestures at computed points, what
// they do to the level through the document, and what the view draws.
#include "AddWall.h"
#include "CEditGLView.h"
#include "CLevelMapDoc.h"
#include "EditViewMath.h"
#include "Item.h"
#include "LevelFloor.h"
#include "LevelGroupNode.h"
#include "ScriptedDialogs.h"
#include "SnakeStartMarker.h"
#include "Wall.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

// Each test gets a new level, its own settings and a 400 by 300 window, then turns world
// coordinates into widget pixels and sends the view mouse and key events there. The view acts on
// doc and settings, which the tests also read and write directly, so a changed field such as
// settings.mode counts at the next event without a setter. What the view reports through its
// status signal is gathered in status, where last() is the newest message. The document and
// settings are declared before the window, so they outlive the view that the window owns and
// deletes.
class EditView : public ::testing::Test {
protected:
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 300;

    void SetUp() override
    {
        doc.NewLevel();
        window = std::make_unique<QWidget>();
        window->resize(kWidth, kHeight);
        view = new CEditGLView(doc, settings, window.get());
        view->setGeometry(0, 0, kWidth, kHeight);
        QObject::connect(view, &CGLView::statusText, [this](const QString& text) { status << text; });
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // Tests compute points from the view's camera, so its width, height and aspect have to be
        // known before the first call to At.
        frame(); // the first paint sets the size
    }

    // The widget point showing world (x, z): the camera's inverse.
    QPoint At(double x, double z) const
    {
        // With zoom 0.05 and no panning, 400 by 300 pixels give aspect 4/3, so one unit is 7.5
        // pixels. World (5, 4) becomes ndc (0.1875, -0.2) and lands near pixel (238, 179).
        PlanCamera c = view->Camera();
        double ndcX = c.zoom * (x - c.copX) / c.aspect;
        // World z grows down the screen while ndc y grows up, hence the minus sign here and the
        // flip against the height below.
        double ndcY = c.zoom * (-z - c.copY);
        double px = (ndcX + 1) / 2 * c.width;
        double py = c.height - 1 - (ndcY + 1) / 2 * c.height;
        // Rounding to a whole pixel shifts a point by up to about 0.07 units, so an unsnapped
        // result can't be compared with the requested coordinates to four decimals.
        return QPoint(int(std::lround(px)), int(std::lround(py)));
    }

    // Grabbing renders the view on the spot, so the image reflects the document and settings of
    // this moment, with no wait for a paint event.
    QImage frame() { return view->grabFramebuffer(); }

    void press(QPoint p, Qt::MouseButton button = Qt::LeftButton) { QTest::mousePress(view, button, {}, p); }
    void release(QPoint p, Qt::MouseButton button = Qt::LeftButton) { QTest::mouseRelease(view, button, {}, p); }
    void click(QPoint p)
    {
        press(p);
        release(p);
    }
    // The event is built by hand so that a test decides which buttons count as held: the left one
    // during a drag, none for a cursor that merely passes over. sendEvent delivers it before
    // returning, so results can be checked on the next line.
    void move(QPoint p, Qt::MouseButtons held = Qt::LeftButton)
    {
        QMouseEvent event(QEvent::MouseMove, p, view->mapToGlobal(p), Qt::NoButton, held, {});
        QApplication::sendEvent(view, &event);
    }

    Wall* addWall(float x, float z, float width, float depth) { return AddWall(doc, x, z, width, depth); }
    std::size_t childCount() const { return doc.loader()->levelGroup->children.size(); }
    // How many users the first texture row has; tests compare it before and after to see that
    // walls take and return their use of the texture.
    int rowZeroUses() const { return doc.textures().rows.at(0).useCount; }

    CLevelMapDoc doc;
    EditSettings settings;
    std::unique_ptr<QWidget> window;
    CEditGLView* view = nullptr;
    QStringList status;
};

// Whether a pixel within radius of p has the colour (0..1 each), give or take two 8-bit steps.
bool ColourNear(const QImage& image, QPoint p, double r, double g, double b, int radius = 1)
{
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            // A point at the image's border may have neighbours outside it; those are skipped, so
            // a point wholly outside yields false.
            QPoint q = p + QPoint(dx, dy);
            if (!image.rect().contains(q))
                continue;
            QColor c = image.pixelColor(q);
            // The margin of 2.5 allows for the fraction as well: 0.3 * 255 is 76.5, so 74 to 79
            // pass. The grid's greys 0.3, 0.55 and 0.7 (76.5, 140.25 and 178.5) stay well apart.
            if (std::abs(c.red() - r * 255) <= 2.5 && std::abs(c.green() - g * 255) <= 2.5 &&
                std::abs(c.blue() - b * 255) <= 2.5)
                return true;
        }
    return false;
}

TEST_F(EditView, ClickSelectsWithThePathAndEmptySpaceClears)
{
    Wall* wall = addWall(5, 4, 2, 2);
    click(At(5, 4));
    EXPECT_EQ(doc.selection(), wall);
    ASSERT_FALSE(status.isEmpty());
    // A new level already holds the marker and the floor as children 0 and 1, so the first wall is
    // child 2. The release of a click without movement adds no message, which leaves the path as
    // the last one.
    EXPECT_EQ(status.last(), "Path of picked object = 0 -> 2 -> ");
    EXPECT_FALSE(view->IsDragging());

    status.clear();
    click(At(-15, 15)); // off the 20 by 16 floor
    EXPECT_EQ(doc.selection(), nullptr);
    EXPECT_TRUE(status.isEmpty()) << "a miss leaves the status bar as it was";

    // Inside the floor and clear of both the wall and the marker, so only the floor is left to
    // pick.
    click(At(-5, -5));
    EXPECT_EQ(doc.selection(), doc.loader()->levelFloor);
}

TEST_F(EditView, APressOnAnObjectSelectsItAndTheDragLandsOnTheNearestGridPoint)
{
    Item* item = doc.InsertItem(7.3f, 0);
    doc.Select(nullptr);
    // A coarse grid makes the switch easy to see: between 10 and 15 it lies at 12.5, so 12.4 below
    // still gives 10 and 12.6 gives 15.
    settings.gridSize = 5;
    press(At(7.3, 0)); // selects and grabs at once
    EXPECT_EQ(doc.selection(), item);
    EXPECT_TRUE(view->IsDragging());
    move(At(9.3, 0));
    EXPECT_NEAR(item->x, 10, 1e-4) << "two units of travel reach the nearer grid point";
    EXPECT_EQ(status.last(), "Dragging...");
    move(At(12.4, 0));
    EXPECT_NEAR(item->x, 10, 1e-4);
    move(At(12.6, 0));
    EXPECT_NEAR(item->x, 15, 1e-4);
    EXPECT_NEAR(item->z, 0, 1e-4);
    release(At(12.6, 0));
    EXPECT_FALSE(view->IsDragging());
    EXPECT_EQ(status.last(), view->ModeHint());
    // No button is held here, so an object that still followed the cursor would show a drag that
    // outlived its release.
    move(At(25, 0), Qt::NoButton);
    EXPECT_NEAR(item->x, 15, 1e-4) << "the drag is over";
    EXPECT_EQ(doc.UndoText(), "Move Item");
    // Three moves were made, yet one undo returns to 7.3 and not to the intermediate 10. The redo
    // then puts the item back at 15 for the free drag that follows.
    doc.Undo();
    EXPECT_NEAR(item->x, 7.3, 1e-4) << "the drag is one step";
    doc.Redo();

    settings.snapToGrid = false;
    QPoint from = At(15, 0);
    press(from);
    QPoint to = At(20, -3);
    move(to);
    // Without snapping the item follows the exact pixels, so the expected travel is taken from the
    // view's own mapping of the two rounded points, not from 15 and 20.
    WorldXZ a = view->WindowToWorld(from), b = view->WindowToWorld(to);
    EXPECT_NEAR(item->x, 15 + (b.x - a.x), 1e-4);
    EXPECT_NEAR(item->z, b.z - a.z, 1e-4);
    release(to);

    // The start marker moves the same way.
    click(At(0, 0));
    ASSERT_EQ(doc.selection(), doc.startMarker());
    press(At(0, 0));
    move(At(-4, 6));
    release(At(-4, 6));
    // Snapping is still off, so the tolerance has to take in the pixel rounding of both the press
    // and the move.
    EXPECT_NEAR(doc.startMarker()->x, -4, 0.3);
    EXPECT_NEAR(doc.startMarker()->z, 6, 0.3);
}

// A question shown in the middle of a gesture takes the mouse away: the
// gesture ends there as Escape ends it, and the object no longer follows
// the cursor afterwards.
TEST_F(EditView, AQuestionDuringAGestureEndsIt)
{
    ScriptedDialogs dialogs;
    Item* item = doc.InsertItem(2, 2);
    press(At(2, 2));
    move(At(6, 2));
    ASSERT_NEAR(item->x, 6, 1e-4);
    // The answer is queued before the question is asked, so the scripted dialog can return at once
    // and the test doesn't wait for a user.
    dialogs.questionAnswers.push_back(false);
    UserDialogs::current().question(window.get(), "Save the level?");
    EXPECT_FALSE(view->IsDragging());
    EXPECT_NEAR(item->x, 2, 1e-4);
    // The newest step is still the insertion: the interrupted drag put the item back and left no
    // move to undo.
    EXPECT_EQ(doc.UndoText(), "Insert Item");
    // The button's release arrives only after the gesture has ended, as it would once a real
    // dialog closes. Neither event may move the item again.
    move(At(9, 2), Qt::NoButton);
    release(At(9, 2));
    EXPECT_NEAR(item->x, 2, 1e-4);

    settings.mode = MODE_CREATE_WALL;
    press(At(-4, -4));
    move(At(-1, -2));
    ASSERT_TRUE(view->IsCreatingWall());
    dialogs.questionAnswers.push_back(false);
    UserDialogs::current().question(window.get(), "Save the level?");
    // The wall exists in the level from the press on, so ending the gesture also has to take it
    // out, again without an undo step.
    EXPECT_FALSE(view->IsCreatingWall());
    EXPECT_EQ(doc.UndoText(), "Insert Item");
}

// A wall selected alone shows handles: a side's drag resizes it with the
// opposite side staying, a corner's turns it about its centre in 15 degree
// steps (free with Shift); each drag is one undo step.
TEST_F(EditView, HandlesResizeAndTurnAWall)
{
    Wall* wall = addWall(0, 0, 4, 2);
    doc.Select(wall);
    frame();
    press(At(2, 0)); // the +width side's middle
    EXPECT_TRUE(view->IsDraggingHandle());
    // The dragged side goes from 2 to the grid point nearest 5.2, which is 5. From -2 to 5 gives
    // width 7 and centre 1.5; the 0.4 of sideways travel leaves the depth alone.
    move(At(5.2, 0.4));
    release(At(5.2, 0.4));
    EXPECT_FALSE(view->IsDraggingHandle());
    EXPECT_NEAR(wall->Width, 7, 1e-4);
    EXPECT_NEAR(wall->x, 1.5, 1e-4) << "the -width side stays at -2";
    EXPECT_NEAR(wall->Depth, 2, 1e-4);
    EXPECT_EQ(doc.UndoText(), "Resize Wall");
    doc.Undo();
    EXPECT_NEAR(wall->Width, 4, 1e-4);
    EXPECT_NEAR(wall->x, 0, 1e-4);

    // The (+2, +1) corner lies at heading -26.6 degrees; taken to heading 4
    // the wall turns by 30.6, snapped to 30 (a pixel is a degree or two here).
    frame();
    press(At(2, 1));
    EXPECT_TRUE(view->IsDraggingHandle());
    const double r = 5;
    // Headings count from +x towards -z, hence the negated sine. The cursor is 5 units from the
    // centre while the corner is about 2.24 away: only the direction matters, and the wall keeps
    // its size.
    move(At(r * std::cos(4 * M_PI / 180), -r * std::sin(4 * M_PI / 180)));
    EXPECT_NEAR(wall->OrientationAngle, 30, 1e-3);
    QTest::mouseMove(view, At(r * std::cos(4 * M_PI / 180), -r * std::sin(4 * M_PI / 180)));
    release(At(r * std::cos(4 * M_PI / 180), -r * std::sin(4 * M_PI / 180)));
    EXPECT_NEAR(wall->x, 0, 1e-4) << "turned about its centre";
    EXPECT_EQ(doc.UndoText(), "Turn Wall");
    doc.Undo();
    EXPECT_NEAR(wall->OrientationAngle, 0, 1e-4);
    // The turn is restored so that the next drag runs on a wall at 30 degrees, and so that its
    // step is the one Escape must leave on top.
    doc.Redo();

    // Escape mid-drag takes the drag back, leaving no step.
    frame();
    // On a turned wall the handles no longer lie at round coordinates, so they are computed from
    // the wall's present geometry.
    WallHandles h = HandlesOf(wall->x, wall->z, wall->Width, wall->Depth, wall->OrientationAngle);
    press(At(h.sides[1].x, h.sides[1].z));
    ASSERT_TRUE(view->IsDraggingHandle());
    move(At(h.sides[1].x - 3, h.sides[1].z + 3));
    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_FALSE(view->IsDraggingHandle());
    EXPECT_NEAR(wall->Width, 4, 1e-4);
    EXPECT_EQ(doc.UndoText(), "Turn Wall");

    // A thin wall's depth handles lie too near its centre: a press there drags the wall.
    Wall* thin = addWall(-5, 5, 4, 0.2f);
    doc.Select(thin);
    frame();
    // The depth handles would be 0.1 units from the centre, less than one pixel. If they could be
    // grabbed, a wall this thin could hardly be moved.
    press(At(-5, 5));
    EXPECT_FALSE(view->IsDraggingHandle());
    move(At(-3, 5));
    release(At(-3, 5));
    EXPECT_NEAR(thin->x, -3, 1e-4);
    EXPECT_NEAR(thin->Depth, 0.2, 1e-4);
}

// A kind hidden or locked is never picked, by a click or by a rectangle; a
// hidden one is not drawn either.
TEST_F(EditView, HiddenOrLockedKindsAreNotPicked)
{
    Wall* wall = addWall(5, 4, 2, 2);
    Item* item = doc.InsertItem(-3, -3);
    doc.Select(nullptr);
    const QImage shown = frame();
    settings.lockWalls = true;
    click(At(5, 4));
    EXPECT_NE(doc.selection(), wall);
    EXPECT_EQ(frame(), shown) << "a locked kind is still drawn";
    settings.hideItems = true;
    EXPECT_NE(frame(), shown) << "a hidden kind is not";
    // The rectangle holds the centres of the wall at (5, 4), the item at (-3, -3) and the marker
    // at (0, 0). With walls locked and items hidden, only the marker is selected.
    press(At(-8, -7));
    move(At(8, 7));
    release(At(8, 7));
    EXPECT_EQ(doc.selectedObjects(), std::vector<LevelObject*>{doc.startMarker()});
    // Lifting both flags is enough to make the item pickable again; nothing has to be rebuilt or
    // reselected first.
    settings.lockWalls = settings.hideItems = false;
    click(At(-3, -3));
    EXPECT_EQ(doc.selection(), item);
}

TEST_F(EditView, TheMeasureReadsADistanceAndAnAngleAndChangesNothing)
{
    settings.mode = MODE_MEASURE;
    const QImage before = frame();
    press(At(0, 0));
    move(At(4, -3));
    EXPECT_TRUE(view->IsMeasuring());
    // The legs 4 and 3 give the distance 5, and atan(3/4) is 36.87 degrees, shown as 36.9. The
    // angle is positive because -z is up the screen.
    EXPECT_EQ(status.last(), "Distance 5.00, angle 36.9 degrees (from (0.00, 0.00) to (4.00, -3.00))");
    release(At(4, -3));
    EXPECT_FALSE(view->IsMeasuring());
    EXPECT_NE(frame(), before) << "the line stays in view";
    EXPECT_FALSE(doc.IsModified());
    EXPECT_FALSE(doc.CanUndo());
    // Escape after the release leaves the measure mode and removes the line, so the picture
    // matches the one taken before the press.
    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_EQ(settings.mode, MODE_SELECT);
    EXPECT_EQ(frame(), before);
}

TEST_F(EditView, CtrlClickAddsAndRemovesAndARectangleSelectsWhatItHolds)
{
    Wall* wall = addWall(5, 4, 2, 2);
    Item* near = doc.InsertItem(-3, -3);
    Item* far = doc.InsertItem(8, -6);
    doc.Select(nullptr);

    click(At(5, 4));
    QTest::mouseClick(view, Qt::LeftButton, Qt::ControlModifier, At(-3, -3));
    // The list follows the order of the level's children, not that of the clicks: the marker comes
    // first in the rectangle's result further down.
    EXPECT_EQ(doc.selectedObjects(), (std::vector<LevelObject*>{wall, near}));
    QTest::mouseClick(view, Qt::LeftButton, Qt::ControlModifier, At(5, 4));
    EXPECT_EQ(doc.selectedObjects(), std::vector<LevelObject*>{near});
    EXPECT_FALSE(wall->selected);

    // From the floor, around the marker, the near item and the wall's centre; not the far item.
    QPoint from = At(-4.5, -4.5), to = At(6, 5);
    // A press on bare floor starts a rectangle instead of dragging the floor, even though a plain
    // click there selects it.
    press(from);
    move(At(0, 0));
    EXPECT_TRUE(view->IsBanding());
    move(to);
    release(to);
    EXPECT_FALSE(view->IsBanding());
    EXPECT_EQ(doc.selectedObjects(), (std::vector<LevelObject*>{doc.startMarker(), wall, near}));
    EXPECT_FALSE(far->selected);
    // The floor's centre (0, 0) is inside the rectangle too, but a rectangle leaves the floor out.
    EXPECT_FALSE(doc.loader()->levelFloor->selected);

    // Ctrl adds a second rectangle's objects; a plain click on the floor selects it alone.
    QTest::mousePress(view, Qt::LeftButton, Qt::ControlModifier, At(7, -7));
    move(At(9, -5));
    QTest::mouseRelease(view, Qt::LeftButton, Qt::ControlModifier, At(9, -5));
    EXPECT_EQ(doc.selectedObjects().size(), 4u);
    click(At(-8, 6));
    EXPECT_EQ(doc.selectedObjects(), std::vector<LevelObject*>{doc.loader()->levelFloor});
}

TEST_F(EditView, ADragMovesEverySelectedObjectAndEscapeTakesItBack)
{
    Wall* wall = addWall(5, 4, 2, 2);
    Item* item = doc.InsertItem(-3, -3);
    doc.SelectObjects({wall, item});
    const std::string undoBefore = doc.UndoText();
    settings.gridSize = 1;

    // The wall is already part of the selection, so pressing on it keeps the item selected as
    // well. Both then move by the same (+2, +1).
    press(At(5, 4));
    ASSERT_TRUE(view->IsDragging());
    move(At(7, 5));
    EXPECT_NEAR(wall->x, 7, 1e-4);
    EXPECT_NEAR(item->x, -1, 1e-4);
    EXPECT_NEAR(item->z, -2, 1e-4);
    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_FALSE(view->IsDragging());
    EXPECT_NEAR(wall->x, 5, 1e-4);
    EXPECT_NEAR(item->z, -3, 1e-4);
    // The button comes up after Escape has ended the drag; this release must not record the move
    // after all.
    release(At(7, 5));
    EXPECT_EQ(doc.UndoText(), undoBefore) << "no step left by the cancelled drag";
    // Cancelling is not the same as undoing: the dropped move must not turn up as something to
    // redo.
    EXPECT_FALSE(doc.CanRedo()) << doc.RedoText();
    EXPECT_EQ(doc.selectedObjects().size(), 2u);

    // A wall being drawn goes with Escape, leaving nothing to undo either.
    settings.mode = MODE_CREATE_WALL;
    std::size_t children = childCount();
    press(At(-6, 5));
    move(At(-3, 7));
    QTest::keyClick(view, Qt::Key_Escape);
    release(At(-3, 7));
    EXPECT_EQ(childCount(), children);
    EXPECT_EQ(doc.UndoText(), undoBefore);
}

TEST_F(EditView, ArrowKeysNudgeAndEachRunIsOneUndoStep)
{
    Wall* wall = addWall(5, 4, 2, 2);
    Item* item = doc.InsertItem(-3, -3);
    doc.SelectObjects({wall, item});
    settings.gridSize = 2;
    view->setFocus();
    const std::string undoBefore = doc.UndoText();

    // A held key: presses with auto-repeat releases between them, then one real release.
    QTest::keyPress(view, Qt::Key_Right);
    // The last argument marks the release as auto-repeat. Such a release must not end the run, or
    // a held key would leave one undo step for each repeat.
    QKeyEvent repeatRelease(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(view, &repeatRelease);
    QTest::keyPress(view, Qt::Key_Right);
    QTest::keyRelease(view, Qt::Key_Right);
    // Two presses at a grid size of 2 make 4 units: 5 becomes 9 and -3 becomes 1. The Shift press
    // below moves by 0.1 instead.
    EXPECT_NEAR(wall->x, 9, 1e-4);
    EXPECT_NEAR(item->x, 1, 1e-4);
    QTest::keyClick(view, Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_NEAR(wall->z, 3.9, 1e-4) << "up the screen is -z";

    doc.Undo();
    EXPECT_NEAR(wall->z, 4, 1e-4);
    EXPECT_NEAR(wall->x, 9, 1e-4) << "the second run was its own step";
    // One undo takes back both presses of the held key, from 9 straight to 5.
    doc.Undo();
    EXPECT_NEAR(wall->x, 5, 1e-4);
    EXPECT_NEAR(item->x, -3, 1e-4);
    EXPECT_EQ(doc.UndoText(), undoBefore);
}

TEST_F(EditView, WallsAreDrawnOneAfterAnotherAndAClickLeavesNone)
{
    settings.mode = MODE_CREATE_WALL;
    std::size_t before = childCount();
    int uses = rowZeroUses();
    // Drawn corners go up to the far edge of their cell: (2.5, 3.5) gives (3, 4) and later (6.5,
    // 5.5) gives (7, 6). The wall then spans 3 to 7 and 4 to 6, so it is 4 by 2 with its centre at
    // (5, 5).
    press(At(2.5, 3.5));
    EXPECT_EQ(status.last(), "Creazione WALL: start creation point = (3.000000, 4.000000)");
    auto* wall = dynamic_cast<Wall*>(doc.selection());
    ASSERT_NE(wall, nullptr);
    EXPECT_TRUE(view->IsCreatingWall());
    move(At(2.7, 3.7)); // still in the start cell: one by one
    // Both corners are (3, 4) here, which would make a wall of no size, so it is held at one grid
    // cell, from 3 to 4 and from 4 to 5.
    EXPECT_FLOAT_EQ(wall->Width, 1);
    EXPECT_FLOAT_EQ(wall->Depth, 1);
    EXPECT_FLOAT_EQ(wall->x, 3.5);
    EXPECT_FLOAT_EQ(wall->z, 4.5);
    move(At(6.5, 5.5)); // corner (7, 6)
    release(At(6.5, 5.5));
    EXPECT_FLOAT_EQ(wall->Width, 4);
    EXPECT_FLOAT_EQ(wall->Depth, 2);
    EXPECT_FLOAT_EQ(wall->x, 5);
    EXPECT_FLOAT_EQ(wall->z, 5);
    EXPECT_EQ(childCount(), before + 1);
    EXPECT_EQ(rowZeroUses(), uses + 1);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(settings.mode, MODE_CREATE_WALL) << "several walls in a row";
    doc.Undo();
    EXPECT_EQ(childCount(), before);
    EXPECT_EQ(rowZeroUses(), uses) << "undo gives the wall's texture use back";
    doc.Redo();
    EXPECT_EQ(childCount(), before + 1);
    EXPECT_EQ(rowZeroUses(), uses + 1);

    // This drag runs along x only, within one row of cells, and still leaves a wall.
    press(At(-5, -5));
    move(At(-9, -5));
    release(At(-9, -5));
    EXPECT_EQ(childCount(), before + 2);

    doc.SetModifiedFlag(false);
    // The press adds a wall and the release without movement removes it, so the child count, the
    // selection and the texture's use count must show no trace of it.
    click(At(0, -6)); // press and release without moving
    EXPECT_EQ(childCount(), before + 2);
    EXPECT_EQ(doc.selection(), nullptr);
    EXPECT_EQ(rowZeroUses(), uses + 2);
    EXPECT_FALSE(view->IsCreatingWall());
}

// Near another wall a drawn corner goes onto its end, a dragged item onto
// its side; elsewhere, or with that snapping off, the grid decides.
TEST_F(EditView, DrawingAndDraggingSnapOntoOtherWalls)
{
    // Corners at x -1.7 and 2.3, z -0.7 and 1.3: off every grid line.
    Wall* other = addWall(0.3f, 0.3f, 4, 2);
    doc.Select(nullptr);
    settings.mode = MODE_CREATE_WALL;
    // The point is 0.06 from the other wall's corner (2.3, 1.3) in both directions, so the new
    // wall starts there. It runs to (6, 4), which makes it 3.7 wide.
    press(At(2.36, 1.24));
    move(At(5.6, 3.4)); // the far corner on the grid: (6, 4)
    release(At(5.6, 3.4));
    auto* wall = dynamic_cast<Wall*>(doc.selection());
    ASSERT_TRUE(wall && wall != other);
    EXPECT_NEAR(wall->x - wall->Width / 2, 2.3, 1e-5);
    EXPECT_NEAR(wall->z - wall->Depth / 2, 1.3, 1e-5);
    EXPECT_NEAR(wall->x + wall->Width / 2, 6, 1e-5);

    // The new wall is removed before the same gesture is repeated, so only the snapping setting
    // differs. With it off, the start corner goes to 3 on the grid.
    doc.Undo();
    settings.snapToWalls = false;
    press(At(2.36, 1.24));
    move(At(5.6, 3.4));
    release(At(5.6, 3.4));
    wall = dynamic_cast<Wall*>(doc.selection());
    ASSERT_TRUE(wall);
    EXPECT_NEAR(wall->x - wall->Width / 2, 3, 1e-5);
    doc.Undo();

    settings.snapToWalls = true;
    settings.mode = MODE_SELECT;
    Item* item = doc.InsertItem(6, 6);
    doc.Select(nullptr);
    press(At(6, 6));
    // The cursor is 0.12 from the side at z 1.3. Only z is pulled onto the side; x stays with the
    // cursor and off the grid.
    move(At(0.6, 1.42));
    EXPECT_NEAR(item->x, 0.6, 0.1); // a pixel is some 0.07 units
    EXPECT_NEAR(item->z, 1.3, 1e-5) << "onto the side, not the grid";
    move(At(4.4, 4.4));
    EXPECT_NEAR(item->x, 4, 1e-5) << "away from walls the grid's nearest point";
    EXPECT_NEAR(item->z, 4, 1e-5);
    release(At(4.4, 4.4));
}

TEST_F(EditView, AWallAlongALineTakesTheLastOnesDepth)
{
    settings.mode = MODE_DRAW_WALL_LINE;
    const std::size_t before = childCount();
    // The ends (1, 1) and (5, -2) are 4 and 3 apart, so the wall is 5 long, centred at (3, -0.5)
    // and turned by atan(3/4), about 36.87 degrees.
    press(At(1.2, 0.9));
    move(At(3, 0));
    move(At(4.9, -2.1)); // the ends on the nearest grid points: (1, 1) to (5, -2)
    release(At(4.9, -2.1));
    auto* wall = dynamic_cast<Wall*>(doc.selection());
    ASSERT_TRUE(wall);
    EXPECT_NEAR(wall->x, 3, 1e-5);
    EXPECT_NEAR(wall->z, -0.5, 1e-5);
    EXPECT_NEAR(wall->Width, 5, 1e-5);
    EXPECT_FLOAT_EQ(wall->Depth, 1);
    EXPECT_NEAR(wall->OrientationAngle, 36.8699, 1e-3);
    EXPECT_EQ(doc.UndoText(), "Create Wall");
    EXPECT_EQ(settings.mode, MODE_DRAW_WALL_LINE);

    // The thickness is changed after drawing, so the next wall has to take the last one's present
    // depth, not the 1 it was drawn with.
    doc.SetWallSize(wall, wall->Width, 0.5f);
    press(At(-6, 4));
    move(At(-2, 4));
    release(At(-2, 4));
    wall = dynamic_cast<Wall*>(doc.selection());
    ASSERT_TRUE(wall);
    EXPECT_FLOAT_EQ(wall->Depth, 0.5f) << "as thick as the last wall drawn so";
    EXPECT_NEAR(wall->Width, 4, 1e-5);
    EXPECT_NEAR(wall->OrientationAngle, 0, 1e-5);
    click(At(0, -6));
    EXPECT_EQ(childCount(), before + 2) << "a click draws no wall";
}

TEST_F(EditView, InsertedItemIsSnappedToItsCellThenTheModeIsSelectAgain)
{
    QSignalSpy modeSpy(view, &CEditGLView::settingsChanged);
    settings.gridSize = 2;
    settings.mode = MODE_INSERT_ITEM;
    // The mode was written straight into the settings, so the view has to be told before its
    // cursor can match. The click itself reads the mode directly: the second insertion below works
    // without this call.
    view->ApplySettings();
    EXPECT_EQ(view->cursor().shape(), Qt::BitmapCursor) << "the item cursor from res/Item_insert.cur";
    EXPECT_EQ(view->cursor().hotSpot(), QPoint(16, 16));

    std::size_t before = childCount();
    // With a grid of 2 the point lies in the cell from -2 to 0 and from 0 to 2, whose centre is
    // (-1, 1). With a grid of 1, further down, the same point gives (-0.5, 1.5).
    click(At(-0.2, 1.7));
    ASSERT_EQ(childCount(), before + 1);
    auto* item = dynamic_cast<Item*>(doc.selection());
    ASSERT_NE(item, nullptr);
    EXPECT_FLOAT_EQ(item->x, -1);
    EXPECT_FLOAT_EQ(item->z, 1);
    EXPECT_EQ(item->ItemTypeID, ITEM_LIFE_EXTRA);
    EXPECT_EQ(status.last(), "Item inserted on position = (-1.000000, 1.000000)");
    EXPECT_EQ(settings.mode, MODE_SELECT);
    // The return to select mode is announced exactly once, so whatever displays the mode can
    // follow it.
    EXPECT_EQ(modeSpy.count(), 1);
    EXPECT_EQ(view->cursor().shape(), Qt::ArrowCursor);

    // The next click selects.
    click(At(0, 0));
    EXPECT_EQ(childCount(), before + 1);
    EXPECT_EQ(doc.selection(), doc.startMarker());

    settings.gridSize = 1;
    settings.mode = MODE_INSERT_ITEM;
    click(At(-0.2, 1.7));
    item = dynamic_cast<Item*>(doc.selection());
    ASSERT_NE(item, nullptr);
    EXPECT_FLOAT_EQ(item->x, -0.5);
    EXPECT_FLOAT_EQ(item->z, 1.5);
}

TEST_F(EditView, MiddleButtonPansAndGesturesNeverOverlap)
{
    const float aspect = float(kWidth) / kHeight;
    press(QPoint(200, 150), Qt::MiddleButton);
    EXPECT_TRUE(view->IsPanning());
    EXPECT_EQ(status.last(), "Panning enabled");
    EXPECT_EQ(view->cursor().shape(), Qt::SizeAllCursor);
    move(QPoint(300, 150), Qt::MiddleButton);
    // 100 of 400 pixels are 0.5 in ndc, which is 0.5 * (4/3) / 0.05, or about 13.33 units. The
    // camera moves against the mouse, so the level appears to follow the cursor.
    EXPECT_NEAR(view->copX, -100 * aspect * 2 / kWidth / 0.05f, 1e-3);
    EXPECT_FLOAT_EQ(view->copY, 0);
    EXPECT_EQ(status.last(), QString::asprintf("Panning enabled: COP = (%f, %f)", double(view->copX), 0.0));

    // A left press during the pan does nothing, in any mode.
    settings.mode = MODE_CREATE_WALL;
    std::size_t before = childCount();
    press(QPoint(250, 100));
    EXPECT_EQ(childCount(), before);
    release(QPoint(250, 100));
    // The release of the ignored left button must not end the pan either; only the middle button's
    // does.
    EXPECT_TRUE(view->IsPanning());
    release(QPoint(300, 150), Qt::MiddleButton);
    EXPECT_FALSE(view->IsPanning());
    EXPECT_EQ(status.last(), view->ModeHint());
    EXPECT_EQ(view->cursor().shape(), Qt::CrossCursor);

    // The panned view still maps the mouse to the world it shows.
    settings.mode = MODE_SELECT;
    Wall* wall = addWall(5, 4, 2, 2);
    click(At(5, 4));
    ASSERT_EQ(doc.selection(), wall);

    // A middle press during a drag is ignored: the drag goes on.
    float copX = view->copX;
    press(At(5, 4));
    ASSERT_TRUE(view->IsDragging());
    press(At(5, 4), Qt::MiddleButton);
    EXPECT_FALSE(view->IsPanning());
    move(At(8.5, 4), Qt::LeftButton | Qt::MiddleButton); // three whole steps
    // The middle button comes up first while the left one is still down. It started nothing, so it
    // must end nothing: the drag finishes with the left release.
    release(At(8.5, 4), Qt::MiddleButton);
    release(At(8.5, 4));
    EXPECT_FLOAT_EQ(view->copX, copX);
    EXPECT_NEAR(wall->x, 8, 1e-4);
}

TEST_F(EditView, DeleteRemovesWallsButNeverTheFloorOrTheMarker)
{
    Wall* wall = addWall(5, 4, 2, 2);
    std::size_t before = childCount();
    click(At(5, 4));
    ASSERT_EQ(doc.selection(), wall);
    EXPECT_TRUE(doc.DeleteSelection());
    EXPECT_EQ(childCount(), before - 1);
    EXPECT_EQ(doc.selection(), nullptr);

    click(At(-5, -5));
    ASSERT_EQ(doc.selection(), doc.loader()->levelFloor);
    EXPECT_FALSE(doc.DeleteSelection());
    click(At(0, 0));
    ASSERT_EQ(doc.selection(), doc.startMarker());
    // A refused deletion returns false, and the child count below confirms that neither the floor
    // nor the marker was taken out.
    EXPECT_FALSE(doc.DeleteSelection());
    EXPECT_EQ(childCount(), before - 1);
}

// Del or New while a wall is being dragged out: the gesture ends there, and
// the next mouse events touch nothing of the destroyed wall.
TEST_F(EditView, DeleteOrNewDuringAWallDragEndsTheGesture)
{
    settings.mode = MODE_CREATE_WALL;
    std::size_t before = childCount();
    int uses = rowZeroUses();
    press(At(1, 1));
    move(At(4, 3));
    ASSERT_TRUE(view->IsCreatingWall());
    // The wall being drawn is the selection, so deleting works in the middle of the drag. The view
    // must drop its hold on the wall at that moment, because the events below arrive after the
    // object is gone.
    EXPECT_TRUE(doc.DeleteSelection());
    EXPECT_FALSE(view->IsCreatingWall());
    move(At(6, 5));
    release(At(6, 5));
    EXPECT_EQ(childCount(), before);
    EXPECT_EQ(rowZeroUses(), uses) << "the deleted wall had taken no use of its texture";

    press(At(1, 1));
    move(At(4, 3));
    // A new level replaces all objects at once, including the wall under the cursor. The late move
    // and release must leave the new level unmodified.
    doc.NewLevel();
    EXPECT_FALSE(view->IsCreatingWall());
    move(At(6, 5));
    release(At(6, 5));
    EXPECT_EQ(childCount(), 2u) << "the new level: marker and floor";
    EXPECT_FALSE(doc.IsModified());

    // The same for a drag of the selection.
    settings.mode = MODE_SELECT;
    Wall* wall = addWall(5, 4, 2, 2);
    click(At(5, 4));
    press(At(5, 4));
    ASSERT_TRUE(view->IsDragging());
    ASSERT_EQ(doc.selection(), wall);
    doc.DeleteSelection();
    EXPECT_FALSE(view->IsDragging());
    // No expectation follows: these events only have to run without reaching for the deleted wall.
    move(At(8, 8));
    release(At(8, 8));
}

TEST_F(EditView, ACollapsedPaneDrawsPansAndEditsNothing)
{
    // With a height of 0 there is no usable aspect ratio, so this part uses fixed pixels and does
    // not call At.
    view->setGeometry(0, 0, kWidth, 0);
    QApplication::processEvents();
    frame();
    EXPECT_FALSE(view->HasArea());
    std::size_t before = childCount();
    for (EditMode mode : {MODE_SELECT, MODE_CREATE_WALL, MODE_INSERT_ITEM}) {
        settings.mode = mode;
        press(QPoint(10, 0));
        move(QPoint(50, 0));
        release(QPoint(50, 0));
    }
    press(QPoint(10, 0), Qt::MiddleButton);
    move(QPoint(50, 0), Qt::MiddleButton);
    release(QPoint(50, 0), Qt::MiddleButton);
    EXPECT_EQ(childCount(), before);
    // Panning is ruled out as well: a division by the missing height would otherwise spoil the
    // camera, and it would stay spoilt once the pane opens again.
    EXPECT_FLOAT_EQ(view->copX, 0);
    EXPECT_FLOAT_EQ(view->copY, 0);

    // Back to a height: it draws and edits again.
    view->setGeometry(0, 0, kWidth, kHeight);
    QApplication::processEvents();
    frame();
    EXPECT_TRUE(view->HasArea());
    settings.mode = MODE_INSERT_ITEM;
    click(At(3, 3));
    EXPECT_EQ(childCount(), before + 1);
}

TEST_F(EditView, DrawsGridFloorMarkerAndSelection)
{
    QImage image = frame();
    ASSERT_FALSE(image.isNull());
    // Lines lie on whole units, so a half coordinate is between them. The probes below put one
    // coordinate on the line in question and mostly keep the other at a half, away from crossing
    // lines.
    EXPECT_TRUE(ColourNear(image, At(-21.5, 16.5), 1, 1, 1, 0)) << "white between the lines";
    EXPECT_TRUE(ColourNear(image, At(0, 15.5), 0.3, 0.3, 0.3)) << "the z axis";
    EXPECT_TRUE(ColourNear(image, At(18.5, 0), 0.3, 0.3, 0.3)) << "the x axis";
    EXPECT_TRUE(ColourNear(image, At(15, 17.5), 0.55, 0.55, 0.55)) << "every fifth line";
    EXPECT_TRUE(ColourNear(image, At(-20, 13.5), 0.55, 0.55, 0.55));
    EXPECT_TRUE(ColourNear(image, At(13, 17.5), 0.7, 0.7, 0.7)) << "the other lines";
    EXPECT_TRUE(ColourNear(image, At(-17.5, -12), 0.7, 0.7, 0.7));
    // The floor's edge at x 10 coincides with a fifth grid line, so this also shows that the
    // outline is drawn over the grid.
    EXPECT_TRUE(ColourNear(image, At(10, 4.5), 0.1, 0.8, 0.8)) << "the floor's outline";
    EXPECT_TRUE(ColourNear(image, At(-6.5, 8), 0.1, 0.8, 0.8));
    EXPECT_TRUE(ColourNear(image, At(0, 0), 1, 0.5, 0.5, 2)) << "the start marker";
    EXPECT_FALSE(ColourNear(image, At(10, 4.5), 1, 0, 0, 2));

    Wall* wall = addWall(-5, -3, 4, 2);
    image = frame();
    EXPECT_TRUE(ColourNear(image, At(-7, -3), 0.5, 0.4, 0.2)) << "a wall's outline";
    EXPECT_TRUE(ColourNear(image, At(-5.5, -4), 0.5, 0.4, 0.2));
    // A radius of 0 checks this one pixel, since a neighbour might belong to a grid line.
    EXPECT_TRUE(ColourNear(image, At(-5.5, -3.5), 1, 1, 1, 0)) << "outlines, not filled";

    doc.Select(wall);
    image = frame();
    EXPECT_TRUE(ColourNear(image, At(-7, -3), 1, 0, 0)) << "the selection is red";
    doc.Select(doc.loader()->levelFloor);
    image = frame();
    EXPECT_TRUE(ColourNear(image, At(10, 4.5), 1, 0, 0));
    // Selecting the floor has to give the wall its own colour back, so red marks the current
    // selection alone.
    EXPECT_TRUE(ColourNear(image, At(-7, -3), 0.5, 0.4, 0.2));
    doc.Select(doc.startMarker());
    image = frame();
    EXPECT_TRUE(ColourNear(image, At(0, 0), 1, 0, 0, 2));
    EXPECT_FALSE(ColourNear(image, At(0, 0), 1, 0.5, 0.5, 2));
}

// Every shipped level opens and shows its floor, walls and start marker.
// With COILRUN_SCREENSHOT_DIR set, the pictures are kept there to be looked at.
TEST_F(EditView, ShippedLevelsShowTheirObjects)
{
    window->resize(768, 480); // the plan view's pane in a 1280 by 800 window
    view->setGeometry(0, 0, 768, 480);
    QApplication::processEvents();
    const char* shots = std::getenv("COILRUN_SCREENSHOT_DIR");
    int levels = 0;
    // The path is relative, so the test depends on the directory it is started from; the iterator
    // throws if the folder doesn't exist.
    for (const auto& entry : std::filesystem::directory_iterator("../Levels")) {
        if (entry.path().extension() != ".xml")
            continue;
        ++levels;
        std::string error;
        // The same document opens one level after another, so each picture also shows that nothing
        // of the previous level hinders the next.
        ASSERT_TRUE(doc.OpenLevel(entry.path().string(), error)) << error;
        QImage image = frame();
        ASSERT_EQ(image.width(), 768);
        int floor = 0, walls = 0, marker = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                QPoint p(x, y);
                // With radius 0 each pixel is judged by itself, and a match adds one. The three
                // counts are therefore numbers of pixels in that colour.
                floor += ColourNear(image, p, 0.1, 0.8, 0.8, 0);
                walls += ColourNear(image, p, 0.5, 0.4, 0.2, 0);
                marker += ColourNear(image, p, 1, 0.5, 0.5, 0);
            }
        std::string name = entry.path().filename().string();
        EXPECT_GT(floor, 100) << name;
        EXPECT_GT(walls, 100) << name;
        EXPECT_GT(marker, 10) << name;
        if (shots)
            image.save(QString::fromStdString(std::string(shots) + "/plan_" + entry.path().stem().string() + ".png"));
    }
    // A folder without any level would skip all the checks above, so at least one must have been
    // opened.
    EXPECT_GE(levels, 1);
}

} // namespace

// The editor's main window on a real X display: title, menus, toolbar,
// command states, the 3/5 split, the panes' focus, and the file commands with
// the dialogs answered by the test.
#include "C3DGLView.h"
#include "CAboutBox.h"
#include "CEditGLView.h"
#include "CLevelMapDoc.h"
#include "CMainFormView.h"
#include "CMainFrame.h"
#include "CSelectionFormView.h"
#include "FormControls.h"
#include "GameSettingsNode.h"
#include "Item.h"
#include "LevelFloor.h"
#include "LevelGroupNode.h"
#include "SnakeStartMarker.h"
#include "Wall.h"
#include "PaneSplit.h"
#include "ScriptedDialogs.h"
#include "TestFiles.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QFileInfo>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSplitter>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>

// QtTest's own QTRY_ macros report to QtTest, not to GoogleTest: wait, then expect.
#define EXPECT_EQ_SOON(actual, expected)                                                   \
    do {                                                                                  \
        static_cast<void>(QTest::qWaitFor([&] { return (actual) == (expected); }, 3000)); \
        EXPECT_EQ(actual, expected);                                                      \
    } while (0)

namespace {

// The path is built by joining two adjacent string literals at compile time, so COILRUN_TEST_DATA
// has to be defined as a quoted literal without a trailing slash.
const QString editorData = COILRUN_TEST_DATA "/editor/";

// A shown main window on a new level, with its own settings file and dialogs.
class MainFrame : public ::testing::Test {
protected:
    // The level is made before the window, which takes the document in its constructor. A fatal
    // failure here or inside Open() makes GoogleTest skip the test body, so tests can use frame
    // without checking it.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        doc.NewLevel();
        Open();
    }

    // Called again by a test that wants a second window on the same document and settings. That
    // test resets frame first: make_unique builds the new window before the assignment deletes the
    // old one, so otherwise two windows would share the document for a moment.
    void Open()
    {
        frame = std::make_unique<CMainFrame>(doc, settings);
        frame->resize(800, 600);
        frame->show();
        // Pane sizes, focus and paint counts mean something only once the window system has really
        // shown the window, so every test starts from an exposed one.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    }

    // A copy of a fixture in the temporary directory.
    QString Copy(const QString& source, const QString& name)
    {
        QString target = dir.filePath(name);
        // QFile::copy refuses to write over an existing file, so an earlier copy has to go first.
        // The result is ignored because normally there is nothing to remove.
        QFile::remove(target);
        // EXPECT and not ASSERT, because GoogleTest's fatal macros return without a value and
        // cannot be used in a function that returns one.
        EXPECT_TRUE(QFile::copy(source, target)) << source.toStdString();
        return target;
    }

    // "[*]" is Qt's place for the modified mark, and windowTitle() returns it unreplaced. The same
    // expected title therefore holds for a modified and an unmodified level, and the tests check
    // isWindowModified() separately.
    static QString Title(const QString& name) { return name + "[*] - Coilrun Editor"; }

    // The order of these members matters. The settings need the directory's path to be built, and
    // destruction runs backwards: the window goes first, then the document it refers to, then the
    // settings, which write pending changes to their file, and the directory last.
    QTemporaryDir dir;
    QSettings settings{dir.filePath("settings.ini"), QSettings::IniFormat};
    // The answers are queues filled before the command that asks, and the questions, titles and
    // directories asked for are recorded for the checks afterwards. The object is never handed to
    // the window, but it has to outlive it, so it is declared first.
    ScriptedDialogs dialogs;
    CLevelMapDoc doc;
    std::unique_ptr<CMainFrame> frame;
};

// Turns a menu or toolbar into a list that one comparison can check for order and grouping. A
// separator becomes "|", a submenu gives its title, and an entry without text gives an empty
// string.
QStringList EntryTexts(const QList<QAction*>& actions)
{
    QStringList texts;
    for (QAction* action : actions)
        texts << (action->isSeparator() ? QString("|") : action->text());
    return texts;
}

// Compares the whole text including the mnemonic's ampersand, so "&File" finds the menu and "File"
// does not. The result is null when no entry matches.
QMenu* MenuNamed(CMainFrame& frame, const QString& title)
{
    for (QAction* action : frame.menuBar()->actions())
        if (action->text() == title)
            return action->menu();
    return nullptr;
}

TEST_F(MainFrame, TitleFollowsTheDocument)
{
    EXPECT_EQ(frame->windowTitle(), Title("Untitled"));
    EXPECT_FALSE(frame->isWindowModified());
    doc.SetNormalItemsNumber(7);
    // The document is changed directly, not through the window, so this shows that the window
    // listens to it. The mark is expected at once after an edit, while the checks after Undo and
    // Redo allow up to three seconds.
    EXPECT_TRUE(frame->isWindowModified());
    doc.Undo(); // back to the level as it was
    EXPECT_EQ_SOON(frame->isWindowModified(), false);
    doc.Redo();
    EXPECT_EQ_SOON(frame->isWindowModified(), true);

    // The Redo above left the level modified, so opening another file asks first. Without an
    // answer in the queue the script would have nothing to reply with. NewLevel() below needs
    // none, because the level just opened is unmodified.
    dialogs.promptAnswers.push_back(UserDialogs::SaveAnswer::Discard);
    // The relative path is resolved against the working directory, so the tests have to run from a
    // directory that has Levels beside it.
    ASSERT_TRUE(frame->OpenLevelFile(Copy("../Levels/ground.xml", "ground.xml")));
    EXPECT_EQ(frame->windowTitle(), Title("ground.xml"));
    EXPECT_FALSE(frame->isWindowModified());
    EXPECT_EQ(dialogs.promptTitles, QStringList{"Untitled"});

    ASSERT_TRUE(frame->NewLevel());
    EXPECT_EQ(frame->windowTitle(), Title("Untitled"));
}

TEST_F(MainFrame, MenusEntriesAndShortcuts)
{
    EXPECT_EQ(EntryTexts(frame->menuBar()->actions()),
              QStringList({"&File", "&Edit", "&View", "Insert", "Grid", "Options", "&Help"}));
    // "Recent File" is the entry shown while the list is empty, as it is with this test's fresh
    // settings file. It stands at index 7, where the numbered recent files appear once there are
    // some.
    EXPECT_EQ(EntryTexts(MenuNamed(*frame, "&File")->actions()),
              QStringList({"&New", "&Open...", "&Save", "Save &As...", "|", "&Play This Level", "|", "Recent File", "|",
                           "E&xit"}));
    EXPECT_EQ(EntryTexts(MenuNamed(*frame, "&Edit")->actions()),
              QStringList({"&Undo", "&Redo", "|", "Cu&t", "&Copy", "&Paste", "D&uplicate", "&Delete", "|",
                           "Turn &Left 15\u00b0", "Turn &Right 15\u00b0", "|", "Select &All"}));
    EXPECT_EQ(EntryTexts(MenuNamed(*frame, "&View")->actions()),
              QStringList({"&Toolbar", "&Status Bar", "&Problems", "&Objects", "|", "&Fit Level", "&Reset 3D View",
                           "|", "Hide Walls", "Hide Items", "Lock Walls", "Lock Items", "|", "Snake's Path"}));
    EXPECT_EQ(EntryTexts(MenuNamed(*frame, "Insert")->actions()), QStringList({"Special item"}));
    QMenu* grid = MenuNamed(*frame, "Grid");
    EXPECT_EQ(EntryTexts(grid->actions()), QStringList({"Size", "Snap to grid", "Snap to walls"}));
    EXPECT_EQ(EntryTexts(grid->actions()[0]->menu()->actions()),
              QStringList({"0.25 units", "0.5 units", "1 unit", "2 units", "5 units", "10 units"}));
    EXPECT_EQ(EntryTexts(MenuNamed(*frame, "Options")->actions()), QStringList({"Select", "Create Wall", "Wall Along a Line", "Measure"}));
    EXPECT_EQ(EntryTexts(MenuNamed(*frame, "&Help")->actions()), QStringList({"&About Coilrun Editor..."}));

    struct Keys {
        QAction* action;
        QString keys;
    };
    // The shortcuts of an action are joined in their own order, so the first one named here must
    // also be the action's primary shortcut, the one Qt shows in the menu.
    const Keys keys[] = {
        {frame->newAction, "Ctrl+N"},
        {frame->openAction, "Ctrl+O"},
        {frame->saveAction, "Ctrl+S"},
        {frame->undoAction, "Ctrl+Z, Alt+Backspace"},
        {frame->redoAction, "Ctrl+Shift+Z, Ctrl+Y"},
        {frame->duplicateAction, "Ctrl+D"},
        {frame->turnLeftAction, "Ctrl+["},
        {frame->turnRightAction, "Ctrl+]"},
        {frame->playAction, "F5"},
        {frame->cutAction, "Ctrl+X, Shift+Del"},
        {frame->copyAction, "Ctrl+C, Ctrl+Ins"},
        {frame->pasteAction, "Ctrl+V, Shift+Ins"},
        {frame->deleteAction, "Del"},
        {frame->nextPaneAction, "F6"},
        {frame->previousPaneAction, "Shift+F6"},
    };
    for (const Keys& k : keys) {
        QStringList shown;
        // toString() without an argument gives Qt's portable form, so the expected strings depend
        // neither on the platform nor on the user's language.
        for (const QKeySequence& sequence : k.action->shortcuts())
            shown << sequence.toString();
        EXPECT_EQ(shown.join(", "), k.keys) << k.action->text().toStdString();
    }
}

TEST_F(MainFrame, ToolbarOrderIconsAndPrompts)
{
    auto* toolBar = frame->findChild<QToolBar*>("toolBar");
    ASSERT_NE(toolBar, nullptr);
    // The empty string is the entry that holds the grid step's button: an entry made for a widget
    // has no text of its own. The icon loop below skips it for the same reason.
    EXPECT_EQ(EntryTexts(toolBar->actions()),
              QStringList({"&New", "&Open...", "&Save", "|", "Cu&t", "&Copy", "&Paste", "|", "Select",
                           "Create Wall", "|", "Special item", "|", "&About Coilrun Editor...", "|",
                           "&Play This Level", "|", "", "Snap to grid", "Snap to walls", "|",
                           "Snake's Path"}));
    // The grid step's button shows the step, the snap its check mark.
    auto* gridButton = toolBar->findChild<QToolButton*>("gridSizeButton");
    ASSERT_TRUE(gridButton);
    EXPECT_EQ(gridButton->text(), "Grid 1");
    // The array's indexes do not follow the menu's order: index 4 sets 0.25 and index 0 sets 1,
    // and further down index 2 sets 5 and index 3 sets 10. The menu lists 0.25 first.
    frame->gridSizeActions[4]->trigger();
    EXPECT_EQ(gridButton->text(), "Grid 0.25");
    frame->gridSizeActions[0]->trigger();
    for (QAction* action : toolBar->actions())
        if (!action->isSeparator() && !action->text().isEmpty() && action != frame->snapAction &&
            action != frame->snapWallsAction && action != frame->snakePathAction) {
            // QIcon may return a smaller pixmap than the one asked for, and a null one when the
            // action has no icon. Asking for 16 x 16 and getting exactly that proves that the
            // toolbar image exists at its full size.
            QPixmap pixmap = action->icon().pixmap(16, 16);
            EXPECT_FALSE(pixmap.isNull()) << action->text().toStdString();
            EXPECT_EQ(pixmap.size(), QSize(16, 16)) << action->text().toStdString();
        }

    // Status prompt, then tool tip.
    struct Prompt {
        QAction* action;
        const char* status;
        const char* tip;
    };
    // The comparison is exact, so the blank at the start of two of the tips belongs to the
    // expected text. Changing a prompt in the window means changing it here as well.
    const Prompt prompts[] = {
        {frame->newAction, "Create a new document", "New"},
        {frame->openAction, "Open an existing document", "Open"},
        {frame->saveAction, "Save the active document", "Save"},
        {frame->saveAsAction, "Save the active document with a new name", "Save As"},
        {frame->exitAction, "Quit the application; prompts to save documents", "Exit"},
        {frame->selectAction, "Enable selection mode", "Check to enable selection mode"},
        {frame->createWallAction, "Enable wall creation mode", "Check to enable wall creation mode"},
        {frame->snapAction, "Toggle snap to grid", " Check to enable/disable snap to grid"},
        {frame->specialItemAction, "Insert special item", " Click to insert a new special item"},
        {frame->deleteAction, "Delete current selection", "Delete"},
    };
    for (const Prompt& p : prompts) {
        EXPECT_EQ(p.action->statusTip(), p.status);
        EXPECT_EQ(p.action->toolTip(), p.tip);
    }
}

TEST_F(MainFrame, StatusBarShowsReadyThenTheViewsText)
{
    // Takes the first label found inside the status bar, without a name. Another label added in
    // front of it would make this and the other status checks read the wrong text.
    auto* text = frame->statusBar()->findChild<QLabel*>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "Ready");
    frame->SetStatusText("Dragging...");
    EXPECT_EQ(text->text(), "Dragging...");
    EXPECT_TRUE(text->isVisible());
}

// The path is traced again after each change of the level, and the status
// bar says what the run meets.
TEST_F(MainFrame, SnakePathTellsWhatTheRunMeets)
{
    // The path is traced with the real plan view in its pane instead of the placeholder the window
    // starts with.
    frame->SetPane(0, 0, new CEditGLView(doc, frame->editSettings()));
    doc.startMarker()->x = 0;
    doc.startMarker()->z = 0;
    // With the marker at the origin and angle 0 the snake runs towards negative z: the wall placed
    // below at x 0 and z -5.5 lies in its way, and the status text names it by those two numbers.
    doc.startMarker()->angle = 0;
    auto* text = frame->statusBar()->findChild<QLabel*>();
    frame->snakePathAction->trigger();
    EXPECT_TRUE(frame->snakePathAction->isChecked());
    EXPECT_EQ(text->text(), "Snake runs clear for 2.0 s");
    Wall* wall = doc.BeginWall(0, -5.5f);
    doc.SetWallGeometry(wall, 0, -5.5f, 2, 1);
    doc.EndWall(wall);
    // The command is a toggle and is on at this point, so the first trigger turns the path off and
    // the second turns it on again. The text read next therefore comes from a trace made with the
    // wall in place.
    frame->snakePathAction->trigger();
    frame->snakePathAction->trigger();
    EXPECT_EQ(text->text(), "Snake runs into the wall at (0, -5.5) after 1.5 s");
    frame->snakePathAction->trigger();
    EXPECT_FALSE(frame->snakePathAction->isChecked());
    EXPECT_NE(text->text().left(5), "Snake");
}

TEST_F(MainFrame, CommandStatesFollowTheModeTheGridAndTheActivePane)
{
    EditSettings& settings = frame->editSettings();
    // The command of the current mode is checked and disabled, and the others stay enabled. So
    // (false, true, false) means that Select is unchecked and can be used, Create Wall is checked
    // and cannot, and Special item can be used. The last one is not tested for a check mark.
    auto expectMode = [&](bool selectOn, bool wallOn, bool itemOn) {
        EXPECT_EQ(frame->selectAction->isChecked(), selectOn);
        EXPECT_EQ(frame->selectAction->isEnabled(), !selectOn);
        EXPECT_EQ(frame->createWallAction->isChecked(), wallOn);
        EXPECT_EQ(frame->createWallAction->isEnabled(), !wallOn);
        EXPECT_EQ(frame->specialItemAction->isEnabled(), !itemOn);
    };
    for (QAction* action : {frame->undoAction, frame->cutAction, frame->copyAction, frame->pasteAction})
        EXPECT_FALSE(action->isEnabled());
    EXPECT_EQ(frame->activePane(), CMainFrame::EditPane);
    EXPECT_FALSE(frame->deleteAction->isEnabled()) << "nothing that can be deleted is selected";
    expectMode(true, false, false);

    frame->createWallAction->trigger();
    EXPECT_EQ(settings.mode, MODE_CREATE_WALL);
    expectMode(false, true, false);
    frame->specialItemAction->trigger();
    EXPECT_EQ(settings.mode, MODE_INSERT_ITEM);
    expectMode(false, false, true);
    // The plan view goes back to selection by itself after inserting an item,
    // and says so: the marks follow its word (nothing polls).
    auto* plan = new CEditGLView(doc, settings);
    // The view's constructor is given the document and the settings but not the window, so it has
    // to be placed in a pane before the window can hear its signals.
    frame->SetPane(0, 0, plan);
    settings.mode = MODE_SELECT;
    // The mode was written straight into the settings, which tells nobody. Emitting the signal by
    // hand does what the view does after inserting an item, and only then are the marks expected
    // to change.
    emit plan->settingsChanged();
    EXPECT_EQ_SOON(frame->selectAction->isChecked(), true);
    expectMode(true, false, false);

    // Grid: sizes with one mark, snap toggled, whichever pane is active.
    EXPECT_TRUE(frame->gridSizeActions[0]->isChecked());
    EXPECT_TRUE(frame->snapAction->isChecked());
    frame->gridSizeActions[2]->trigger();
    EXPECT_EQ(settings.gridSize, 5);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(frame->gridSizeActions[i]->isChecked(), i == 2);
    frame->snapAction->trigger();
    EXPECT_FALSE(settings.snapToGrid);
    EXPECT_FALSE(frame->snapAction->isChecked());

    // Inserting an item also selects it, and that selection is what enables Delete in the loop
    // below.
    Item* item = doc.InsertItem(1, 1);
    for (CMainFrame::Pane pane : {CMainFrame::PreviewPane, CMainFrame::SettingsPane, CMainFrame::SelectionPane,
                                  CMainFrame::EditPane}) {
        frame->FocusPane(pane);
        EXPECT_EQ(frame->activePane(), pane);
        EXPECT_TRUE(frame->deleteAction->isEnabled()) << pane;
        EXPECT_TRUE(frame->snapAction->isEnabled()) << pane;
        for (QAction* size : frame->gridSizeActions)
            EXPECT_TRUE(size->isEnabled()) << pane;
        // The mode commands act whichever pane is active.
        frame->createWallAction->trigger();
        EXPECT_EQ(settings.mode, MODE_CREATE_WALL);
        // Each round ends in selection mode, so the next pane again starts from a state in which
        // Create Wall is enabled and really changes something.
        frame->selectAction->trigger();
        EXPECT_EQ(settings.mode, MODE_SELECT);
    }
    frame->FocusPane(CMainFrame::SettingsPane);
    frame->gridSizeActions[3]->trigger();
    // Snap was turned off further up, so this trigger turns it on again, now with the settings
    // pane active.
    frame->snapAction->trigger();
    EXPECT_EQ(settings.gridSize, 10);
    EXPECT_TRUE(settings.snapToGrid);
    frame->deleteAction->trigger();
    EXPECT_EQ(doc.selection(), nullptr) << "Delete takes the plan view's selection from any pane";
    EXPECT_FALSE(frame->deleteAction->isEnabled());
    (void)item;

    // The bars' entries show whether the bars are shown.
    frame->toolbarAction->trigger();
    EXPECT_TRUE(frame->findChild<QToolBar*>("toolBar")->isHidden());
    EXPECT_FALSE(frame->toolbarAction->isChecked());
    frame->statusBarAction->trigger();
    EXPECT_TRUE(frame->statusBar()->isHidden());
    frame->statusBarAction->trigger();
    EXPECT_TRUE(frame->statusBarAction->isChecked());
}

TEST_F(MainFrame, KeysMoveThroughThePanesAndDeleteLeavesTextFieldsTheirKey)
{
    // Qt has a focus widget only while one of its windows is active. Without the wait,
    // focusWidget() could be null and the key would have no receiver.
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    frame->FocusPane(CMainFrame::EditPane);
    // Each row gives the modifier and the pane that must have the focus afterwards, starting from
    // the plan view. The fourth F6 wraps round to the plan view, and the first Shift+F6 wraps the
    // other way, to the selection form.
    const std::pair<Qt::KeyboardModifiers, QWidget*> steps[] = {
        {Qt::NoModifier, frame->previewView},     {Qt::NoModifier, frame->settingsForm},
        {Qt::NoModifier, frame->selectionForm},   {Qt::NoModifier, frame->editView},
        {Qt::ShiftModifier, frame->selectionForm}, {Qt::ShiftModifier, frame->settingsForm},
    };
    for (auto [modifiers, pane] : steps) {
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        // The key goes to the widget that has the focus, not to the window, so the shortcut has to
        // work from inside every pane on the way.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6, modifiers);
        EXPECT_EQ(QApplication::focusWidget(), pane) << pane->objectName().toStdString();
    }

    // Del deletes the plan view's selection whichever pane has the focus, but
    // a text field with the focus keeps the key for its text.
    Item* item = doc.InsertItem(3, 4);
    ASSERT_EQ(doc.selection(), static_cast<LevelObject*>(item));
    auto* field = new QLineEdit("abc", frame->settingsForm);
    field->show();
    field->setFocus();
    // With the cursor at the start Delete removes the letter after it, so "abc" becomes "bc". That
    // shows the key reached the field, and the next check shows that the level's selection was not
    // touched.
    field->setCursorPosition(0);
    QTest::keyClick(field, Qt::Key_Delete);
    EXPECT_EQ(field->text(), "bc");
    EXPECT_EQ(doc.selection(), static_cast<LevelObject*>(item));
    // This key is sent to the form itself and not to the text field in it, so the window's command
    // takes it and the selected item is deleted.
    QTest::keyClick(frame->settingsForm, Qt::Key_Delete);
    EXPECT_EQ(doc.selection(), nullptr);
    EXPECT_EQ(doc.loader()->levelGroup->children.size(), 2u); // the start marker and the floor
}

// Waits until the panes have the sizes the frame's client size gives them.
void ExpectSplit(CMainFrame& frame)
{
    auto* rows = qobject_cast<QSplitter*>(frame.centralWidget());
    ASSERT_NE(rows, nullptr);
    // Only the menu bar is taken off the height. The toolbar and the status bar still count, so
    // the upper row gets its share of the larger area and the lower row has to do with what the
    // splitter has left.
    int width = frame.width(), height = frame.height() - frame.menuBar()->height();
    int handle = rows->handleWidth();
    // Only the plan view's two sizes are waited for. The layout is settled once they are right, so
    // the other panes are checked without waiting.
    EXPECT_EQ_SOON(frame.editView->width(), FirstPaneSize(width));
    EXPECT_EQ_SOON(frame.editView->height(), FirstPaneSize(height));
    EXPECT_EQ(frame.settingsForm->width(), frame.editView->width());
    EXPECT_EQ(frame.previewView->height(), frame.editView->height());
    // The second column gets the rest after the bar. At a width of 800, three fifths are 480,
    // which leaves 320 less the width of the handle.
    EXPECT_EQ(frame.previewView->width(), width - handle - FirstPaneSize(width));
    EXPECT_EQ(frame.selectionForm->width(), frame.previewView->width());
    EXPECT_EQ(frame.settingsForm->height(), rows->height() - handle - frame.editView->height());
}

TEST_F(MainFrame, PanesTakeThreeFifthsOnEveryResize)
{
    for (QSize size : {QSize(800, 600), QSize(1000, 700), QSize(500, 300)}) {
        frame->resize(size);
        EXPECT_EQ_SOON(frame->size(), size);
        ExpectSplit(*frame);
    }

    // A dragged bar stays until the next resize; both rows share their columns.
    auto* top = frame->editView->parentWidget();
    auto* bottom = frame->settingsForm->parentWidget();
    ASSERT_NE(top, bottom);
    QSplitter* topRow = qobject_cast<QSplitter*>(top);
    // handle(1) is the bar between the first and the second pane. Qt also creates a handle 0, but
    // keeps it hidden, so it cannot be dragged.
    QPoint bar = topRow->handle(1)->rect().center();
    QTest::mousePress(topRow->handle(1), Qt::LeftButton, {}, bar);
    QTest::mouseMove(topRow->handle(1), bar + QPoint(-60, 0));
    QTest::mouseRelease(topRow->handle(1), Qt::LeftButton, {}, bar + QPoint(-60, 0));
    // Only the upper row's bar was moved. The lower row has a splitter of its own and must follow,
    // or the columns would no longer line up.
    EXPECT_EQ_SOON(frame->settingsForm->width(), frame->editView->width());
    EXPECT_LT(frame->editView->width(), FirstPaneSize(frame->width()));
    frame->resize(700, 500);
    EXPECT_EQ_SOON(frame->size(), QSize(700, 500));
    ExpectSplit(*frame);

    // At the smallest size the window allows, every pane keeps its minimum.
    frame->resize(1, 1);
    QTest::qWait(50);
    for (QWidget* pane : {frame->editView, frame->previewView, frame->settingsForm, frame->selectionForm}) {
        EXPECT_GE(pane->width(), MinPaneSize) << pane->objectName().toStdString();
        EXPECT_GE(pane->height(), MinPaneSize) << pane->objectName().toStdString();
    }
}

// At the editor's default size on a 1280 x 800 screen and at that screen's
// full size, both forms show every control whole, without scrolling, for
// each kind of selection.
TEST_F(MainFrame, FormsFitTheirPanesAtTheDefaultSizes)
{
    auto* settingsForm = new CMainFormView(doc, frame->documentSignals());
    auto* selectionForm = new CSelectionFormView(doc, frame->documentSignals());
    // The forms are shown inside scroll areas, so the pane is the scroll area and the form is its
    // content. The check below climbs back from the form to that area.
    frame->SetPane(1, 0, ScrolledForm(settingsForm));
    frame->SetPane(1, 1, ScrolledForm(selectionForm));
    Wall* wall = doc.BeginWall(2, 2);
    doc.SetWallGeometry(wall, 2, 2, 3, 1);
    doc.EndWall(wall);
    Item* item = doc.InsertItem(-3, -3);
    doc.SetItemType(item, ITEM_DECREASE_LENGTH);
    const std::pair<LevelObject*, const char*> selections[] = {
        {wall, "wall"}, {item, "item"}, {doc.startMarker(), "marker"}};

    // Every visible control lies wholly inside its pane's viewport.
    auto expectFits = [](QWidget* form, const std::string& where) {
        // A widget in a QScrollArea is a child of the area's viewport, and the viewport is a child
        // of the area, hence the two steps up. The ASSERT after it leaves only this lambda, and
        // the loop goes on to the next selection.
        auto* area = qobject_cast<QScrollArea*>(form->parentWidget()->parentWidget());
        ASSERT_TRUE(area) << where;
        EXPECT_FALSE(area->horizontalScrollBar()->isVisible()) << where;
        EXPECT_FALSE(area->verticalScrollBar()->isVisible()) << where;
        const QRect visible = area->viewport()->rect();
        const QList<QWidget*> controls = form->findChildren<QWidget*>();
        for (QWidget* control : controls) {
            // Only fields, lists and buttons are measured. Labels and frames are passed over, and
            // so are controls that the form hides for the current kind of selection.
            if (!control->isVisible() || !(qobject_cast<QLineEdit*>(control) || qobject_cast<QComboBox*>(control) ||
                                           qobject_cast<QAbstractButton*>(control)))
                continue;
            // The control may sit several widgets deep, so its corner is mapped to the viewport,
            // where it can be compared with the visible area directly.
            QRect box(control->mapTo(area->viewport(), QPoint(0, 0)), control->size());
            EXPECT_TRUE(visible.contains(box)) << where << ": " << control->objectName().toStdString();
        }
        // A combo box narrower than its size hint cuts off its longest entry even though the box
        // itself lies inside the pane.
        for (QComboBox* combo : form->findChildren<QComboBox*>())
            EXPECT_GE(combo->width(), combo->sizeHint().width()) << where << ": " << combo->objectName().toStdString();
    };

    for (QSize size : {QSize(1024, 720), QSize(1280, 800)}) {
        frame->resize(size);
        EXPECT_EQ_SOON(frame->size(), size);
        for (auto [object, kind] : selections) {
            doc.Select(object);
            // Lets the forms take in the new selection and lay out their controls again before
            // anything is measured.
            QApplication::processEvents();
            const std::string where = std::to_string(size.width()) + "x" + std::to_string(size.height()) + " " + kind;
            expectFits(settingsForm, where + " settings");
            expectFits(selectionForm, where + " selection");
            // Setting this variable to a directory saves a picture of each case, such as
            // forms-1024x720-wall.png. It does not change what is tested, and the directory has to
            // exist already.
            QString shots = qEnvironmentVariable("COILRUN_SCREENSHOTS");
            if (!shots.isEmpty())
                frame->grab().save(QString("%1/forms-%2x%3-%4.png").arg(shots).arg(size.width()).arg(size.height()).arg(kind));
        }
    }
}

// Bars the user moved come back in the next run, and a resize (the first
// show is one) no longer puts the three fifths back over them.
TEST_F(MainFrame, KeptSplitterPositionsSurviveTheFirstShowAndResizes)
{
    frame->resize(900, 640);
    EXPECT_EQ_SOON(frame->size(), QSize(900, 640));
    auto* topRow = qobject_cast<QSplitter*>(frame->editView->parentWidget());
    ASSERT_TRUE(topRow);
    QPoint bar = topRow->handle(1)->rect().center();
    QTest::mousePress(topRow->handle(1), Qt::LeftButton, {}, bar);
    QTest::mouseMove(topRow->handle(1), bar + QPoint(-120, 0));
    QTest::mouseRelease(topRow->handle(1), Qt::LeftButton, {}, bar + QPoint(-120, 0));
    EXPECT_EQ_SOON(frame->settingsForm->width(), frame->editView->width());
    const int kept = frame->editView->width();
    // Makes sure the drag really moved the bar before the test relies on it. At a width of 900,
    // three fifths are 540, so the pane has to be narrower than 480; the drag of 120 pixels aims
    // at about 420.
    ASSERT_LT(kept, FirstPaneSize(frame->width()) - 60);
    frame->SaveLayout();
    frame.reset();

    // The window is built here and not through Open(), which would resize it to 800 x 600. Its
    // size of 900 x 640 can therefore come only from the layout that was saved.
    frame = std::make_unique<CMainFrame>(doc, settings);
    // The layout is restored before the first show, since showing the window resizes the panes and
    // would otherwise lay them out in three fifths.
    ASSERT_TRUE(frame->RestoreLayout());
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    EXPECT_EQ_SOON(frame->size(), QSize(900, 640));
    EXPECT_EQ(frame->editView->width(), kept);
    EXPECT_EQ(frame->settingsForm->width(), kept);
    frame->resize(1000, 700);
    EXPECT_EQ_SOON(frame->size(), QSize(1000, 700));
    // The exact width after the resize is left open. At 1000 the three fifths would be 600, so a
    // pane still under 540 shows that the kept position was not replaced.
    EXPECT_LT(frame->editView->width(), FirstPaneSize(frame->width()) - 60);
}

TEST_F(MainFrame, SetPaneReplacesAPlaceholder)
{
    // A QPointer becomes null when its object is deleted. It is checked right after SetPane(),
    // without running events, so the old pane has to be gone by the time the call returns.
    QPointer<QWidget> placeholder = frame->selectionForm;
    auto* pane = new QLineEdit;
    frame->SetPane(1, 1, pane);
    EXPECT_TRUE(placeholder.isNull());
    EXPECT_EQ(frame->selectionForm, pane);
    EXPECT_TRUE(pane->isVisible());
    frame->FocusPane(CMainFrame::SelectionPane);
    EXPECT_EQ(frame->activePane(), CMainFrame::SelectionPane);
    // The new pane has to take part in the layout like the one it replaced, which a resize and the
    // full check of the split show.
    frame->resize(900, 640);
    EXPECT_EQ_SOON(frame->size(), QSize(900, 640));
    ExpectSplit(*frame);
}

// The clock runs only while the preview animates: an idle editor does no work.
TEST_F(MainFrame, ClockAdvancesTheAnimationWhileItIsOn)
{
    // Gives a timer that was running by mistake the chance to tick. The two zeros below would
    // prove nothing without this pause.
    QTest::qWait(50);
    EXPECT_EQ(doc.AnimationTime(), 0.0f);
    EXPECT_EQ(doc.LastClock(), 0.0f) << "no tick while nothing animates";
    doc.SetAnimating(true);
    EXPECT_GT(doc.LastClock(), 0.0f) << "started from now, not from the window's birth";
    EXPECT_EQ_SOON(doc.AnimationTime() > 0.05f, true);
    doc.SetAnimating(false);
    // The clock's last value is compared exactly after a pause, so even one late tick after the
    // animation stopped would be noticed.
    float stopped = doc.LastClock();
    QTest::qWait(100);
    EXPECT_EQ(doc.LastClock(), stopped) << "stopped with the animation";
}

// A view that counts its paints.
template <class View>
class Counting : public View {
public:
    using View::View;
    // Inheriting the constructors lets the same template wrap the plan view, which also takes the
    // settings, and the preview, which takes only the document. Tests set this counter back to
    // zero before the stretch they measure.
    int paints = 0;

protected:
    void paintGL() override
    {
        ++paints;
        View::paintGL();
    }
};

// The views draw again when what they show changes, and the preview on every
// tick while its animation runs; a still level costs no frames.
TEST_F(MainFrame, ViewsRepaintOnChangesAndThePreviewWhileItAnimates)
{
    auto* plan = new Counting<CEditGLView>(doc, frame->editSettings());
    auto* preview = new Counting<C3DGLView>(doc);
    frame->SetPane(0, 0, plan);
    frame->SetPane(0, 1, preview);
    EXPECT_EQ_SOON(plan->paints > 0 && preview->paints > 0, true); // the first frames
    // Frames that showing the panes has already requested may still arrive. They are let through
    // before the counters are cleared, so the following 200 ms measure an idle editor.
    QTest::qWait(100);
    plan->paints = preview->paints = 0;
    QTest::qWait(200);
    EXPECT_EQ(plan->paints, 0);
    EXPECT_EQ(preview->paints, 0);

    doc.InsertItem(2, 2);
    EXPECT_EQ_SOON(plan->paints > 0 && preview->paints > 0, true); // an edit shows in both
    plan->paints = 0;
    frame->createWallAction->trigger();
    EXPECT_EQ_SOON(plan->paints > 0, true); // and the mode's cursor
    EXPECT_EQ(plan->cursor().shape(), Qt::CrossCursor);

    plan->paints = preview->paints = 0;
    doc.SetAnimating(true);
    // More than three frames cannot come from the single change of state, so they show that the
    // preview is drawn tick after tick. The plan view must have drawn none in the same time.
    EXPECT_EQ_SOON(preview->paints > 3, true);
    EXPECT_EQ(plan->paints, 0) << "the plan view does not animate";
}

// The mouse moves of a drag that arrive before the next frame move the
// object each time but draw each view once: no change forces a frame of its own.
TEST_F(MainFrame, ADragsMovesBetweenTwoFramesDrawEachViewOnce)
{
    auto* plan = new Counting<CEditGLView>(doc, frame->editSettings());
    auto* preview = new Counting<C3DGLView>(doc);
    frame->SetPane(0, 0, plan);
    frame->SetPane(0, 1, preview);
    Item* item = doc.InsertItem(2, 2); // selected: a press on it drags
    EXPECT_EQ_SOON(plan->paints > 0 && preview->paints > 0, true);
    QTest::qWait(100);
    // The widget point showing world (x, z), as the plan view's camera maps it.
    auto at = [&](double x, double z) {
        const PlanCamera c = plan->Camera();
        // The camera maps its visible area to -1..1, and this maps that to pixels. At x equal to
        // copX the bracket is 1, so the point lies at half the width: 200 in a view 400 wide.
        const double px = (c.zoom * (x - c.copX) / c.aspect + 1) / 2 * c.width;
        // World z grows downwards in the plan while the camera's y grows upwards, hence the minus
        // sign. Pixel rows count from the top, hence the subtraction from the last row. With -z
        // equal to copY and a height of 300 the row is 299 - 150 = 149.
        const double py = c.height - 1 - (c.zoom * (-z - c.copY) + 1) / 2 * c.height;
        return QPoint(int(std::lround(px)), int(std::lround(py)));
    };
    plan->paints = preview->paints = 0;
    QTest::mousePress(plan, Qt::LeftButton, {}, at(2, 2));
    ASSERT_TRUE(plan->IsDragging());
    // Ten moves of one unit each take the item from x 2 to x 12.
    for (int step = 1; step <= 10; ++step) {
        const QPoint p = at(2 + step, 2);
        QMouseEvent event(QEvent::MouseMove, p, plan->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, {});
        // sendEvent() delivers the event directly and returns without running the event loop, so
        // no frame can be drawn between the moves. A Qt move event carries no button of its own;
        // the held one is given in the buttons argument.
        QApplication::sendEvent(plan, &event);
    }
    // The pointer is rounded to whole pixels and snapping may act on the position, so half a unit
    // of difference is allowed.
    EXPECT_NEAR(item->x, 12, 0.5) << "every move moved it";
    QTest::qWait(200);
    EXPECT_GE(plan->paints, 1);
    EXPECT_GE(preview->paints, 1);
    // Ten moves that each forced a frame would give at least ten. The limit of two leaves room for
    // one frame beside the one that shows the moves.
    EXPECT_LE(plan->paints, 2);
    EXPECT_LE(preview->paints, 2);
    QTest::mouseRelease(plan, Qt::LeftButton, {}, at(12, 2));
}

TEST_F(MainFrame, NewAsksBeforeReplacingAModifiedLevel)
{
    frame->newAction->trigger(); // not modified: no question
    EXPECT_TRUE(dialogs.promptTitles.isEmpty());

    doc.SetNormalItemsNumber(9);
    dialogs.promptAnswers.push_back(UserDialogs::SaveAnswer::Cancel);
    frame->newAction->trigger();
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.loader()->gameSettings->NormalItemsNumber, 9);

    // The level has no path yet, so answering Save leads on to the file dialog, and both queues
    // need an entry.
    dialogs.promptAnswers.push_back(UserDialogs::SaveAnswer::Save);
    QString target = dir.filePath("kept.xml");
    dialogs.saveAnswers.push_back(target);
    frame->newAction->trigger();
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(doc.path().empty());
    // The old level was written before the new one took its place: the file holds the 9, while the
    // document is already empty of path and changes.
    EXPECT_NE(readFile(target.toStdString()).find("NormalItemsNumber = \"9\""), std::string::npos);
    // A level without a path starts the dialog in the Levels directory. The list has a single
    // entry, which also shows that the cancelled attempt before never got as far as the dialog.
    EXPECT_EQ(dialogs.saveDirectories, QStringList{QDir("../Levels").absolutePath()});
    EXPECT_EQ(dialogs.filters, QStringList{"Level Map Files (*.xml)"});
    EXPECT_TRUE(dialogs.warnings.isEmpty());
}

TEST_F(MainFrame, OpenThroughTheDialogFromTheLevelsDirectory)
{
    QString level = Copy(editorData + "unknown_and_outside.xml", "odd.xml");
    dialogs.openAnswers.push_back(level);
    frame->openAction->trigger();
    EXPECT_EQ(dialogs.openDirectories, QStringList{QDir("../Levels").absolutePath()});
    EXPECT_EQ(dialogs.filters, QStringList{"Level Map Files (*.xml)"});
    EXPECT_EQ(frame->windowTitle(), Title("odd.xml"));
    EXPECT_EQ(frame->recentFiles(), QStringList{level});
    // What the editor will not keep is told once, in one message.
    ASSERT_EQ(dialogs.warnings.size(), 1);
    EXPECT_TRUE(dialogs.warnings[0].contains("Widget")) << dialogs.warnings[0].toStdString();
    EXPECT_TRUE(dialogs.warnings[0].contains("TextureID 0")) << dialogs.warnings[0].toStdString();

    // An empty path is how the dialogs report that the user cancelled. The current level and its
    // title have to stay.
    dialogs.openAnswers.push_back(QString()); // cancelled
    frame->openAction->trigger();
    EXPECT_EQ(frame->windowTitle(), Title("odd.xml"));
}

TEST_F(MainFrame, AFailedOpenKeepsTheCurrentLevel)
{
    QString good = Copy("../Levels/ground.xml", "ground.xml");
    ASSERT_TRUE(frame->OpenLevelFile(good));
    doc.SetNormalItemsNumber(4);
    QString bad = dir.filePath("bad.xml");
    writeFile(bad.toStdString(), "<CSGGroup>\n<GameSettingsNode NormalItemsNumber = \n");
    // Three ways to fail: a file that breaks off inside a tag, a file that does not exist, and a
    // directory in place of a file.
    for (QString path : {bad, dir.filePath("missing.xml"), dir.path()}) {
        dialogs.promptAnswers.push_back(UserDialogs::SaveAnswer::Discard);
        dialogs.warnings.clear();
        EXPECT_FALSE(frame->OpenLevelFile(path));
        ASSERT_EQ(dialogs.warnings.size(), 1);
        EXPECT_TRUE(dialogs.warnings[0].contains(path)) << dialogs.warnings[0].toStdString();
        EXPECT_EQ(frame->windowTitle(), Title("ground.xml"));
        // The user answered Discard, yet the changes are still there: the current level may be
        // given up only after the new one has been read successfully. Each round therefore finds a
        // modified level and asks again.
        EXPECT_TRUE(doc.IsModified());
        EXPECT_EQ(doc.loader()->gameSettings->NormalItemsNumber, 4);
    }
    EXPECT_EQ(frame->recentFiles(), QStringList{good});
}

TEST_F(MainFrame, SaveAsksForAPathOnlyForANewLevel)
{
    doc.SetNormalItemsNumber(3);
    QString first = dir.filePath("first.xml");
    dialogs.saveAnswers.push_back(first);
    frame->saveAction->trigger();
    EXPECT_EQ(frame->windowTitle(), Title("first.xml"));
    EXPECT_FALSE(frame->isWindowModified());
    EXPECT_TRUE(QFileInfo::exists(first));

    doc.SetNormalItemsNumber(5);
    frame->saveAction->trigger(); // no dialog: the saveAnswers queue is empty
    EXPECT_FALSE(doc.IsModified());
    EXPECT_NE(readFile(first.toStdString()).find("NormalItemsNumber = \"5\""), std::string::npos);
    EXPECT_EQ(dialogs.saveDirectories.size(), 1);
}

TEST_F(MainFrame, SaveAsMovesTheDocumentToTheNewPath)
{
    QString original = Copy("../Levels/ground.xml", "original.xml");
    const std::string before = readFile(original.toStdString());
    ASSERT_TRUE(frame->OpenLevelFile(original));
    doc.SetNormalItemsNumber(6);
    QString copy = dir.filePath("copy.xml");
    dialogs.saveAnswers.push_back(copy);
    frame->saveAsAction->trigger();
    // Once a level has a path, the dialog starts in that file's directory and no longer in Levels.
    EXPECT_EQ(dialogs.saveDirectories, QStringList{dir.path()});
    EXPECT_EQ(frame->windowTitle(), Title("copy.xml"));
    EXPECT_EQ(frame->recentFiles(), QStringList({copy, original}));

    // The next Save goes to the new file; the one the user meant to keep stays as it was.
    doc.SetNormalItemsNumber(8);
    frame->saveAction->trigger();
    EXPECT_NE(readFile(copy.toStdString()).find("NormalItemsNumber = \"8\""), std::string::npos);
    EXPECT_EQ(readFile(original.toStdString()), before);

    dialogs.saveAnswers.push_back(QString()); // cancelled
    EXPECT_FALSE(frame->SaveAs());
    EXPECT_EQ(frame->windowTitle(), Title("copy.xml"));
}

TEST_F(MainFrame, AFailedSaveKeepsTheLevelModifiedAndCancelsTheClose)
{
    doc.SetNormalItemsNumber(2);
    // The directories in this path do not exist, so the file cannot be created.
    QString unwritable = dir.filePath("no/such/directory/level.xml");
    dialogs.promptAnswers.push_back(UserDialogs::SaveAnswer::Save);
    dialogs.saveAnswers.push_back(unwritable);
    // close() returns false when the window refuses to close. The failed save has to have the same
    // effect here as a cancel, or the changes would be lost.
    EXPECT_FALSE(frame->close());
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(doc.IsModified());
    ASSERT_EQ(dialogs.warnings.size(), 1);
    EXPECT_TRUE(dialogs.warnings[0].contains(unwritable)) << dialogs.warnings[0].toStdString();
    EXPECT_TRUE(frame->recentFiles().isEmpty());

    // A failed save before an open cancels the open too.
    QString other = Copy("../Levels/ground.xml", "other.xml");
    dialogs.promptAnswers.push_back(UserDialogs::SaveAnswer::Save);
    dialogs.saveAnswers.push_back(dir.path()); // a directory
    EXPECT_FALSE(frame->OpenLevelFile(other));
    EXPECT_EQ(frame->windowTitle(), Title("Untitled"));
    EXPECT_EQ(dialogs.warnings.size(), 2);

    dialogs.promptAnswers.push_back(UserDialogs::SaveAnswer::Cancel);
    frame->exitAction->trigger();
    EXPECT_TRUE(frame->isVisible());

    dialogs.promptAnswers.push_back(UserDialogs::SaveAnswer::Discard);
    frame->exitAction->trigger();
    EXPECT_FALSE(frame->isVisible());
    // Four answers were queued, and an empty queue shows that each of the four attempts asked its
    // question.
    EXPECT_TRUE(dialogs.promptAnswers.empty());
}

TEST_F(MainFrame, RecentFilesKeepFourMostRecentFirstAndOpenFromTheMenu)
{
    QStringList levels;
    for (int i = 0; i < 5; ++i) {
        // The ampersand in the name is intended: a menu takes a single one as the mark of a
        // mnemonic, so the entry has to double it to show the name correctly.
        levels << Copy("../Levels/ground.xml", QString("level%1 & more.xml").arg(i));
        ASSERT_TRUE(frame->OpenLevelFile(levels.back()));
    }
    ASSERT_TRUE(frame->OpenLevelFile(levels[2])); // moves up, not twice
    // After five opens the list holds 4, 3, 2, 1, and level 0 has dropped out. Opening 2 again
    // moves it to the front, which gives 2, 4, 3, 1.
    const QStringList expected = {levels[2], levels[4], levels[3], levels[1]};
    EXPECT_EQ(frame->recentFiles(), expected);

    QMenu* file = MenuNamed(*frame, "&File");
    // The entries begin at index 7, after four file commands, a separator, Play and another
    // separator. An entry added to the menu above them shifts this number and the one used for the
    // trigger below.
    QStringList entries = EntryTexts(file->actions()).mid(7, 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(entries[i].startsWith(QString("&%1 ").arg(i + 1))) << entries[i].toStdString();
        EXPECT_TRUE(entries[i].contains(QFileInfo(expected[i]).fileName().replace("&", "&&")))
            << entries[i].toStdString();
    }
    // The fourth entry is level 1. Opening it from the menu moves it to the front as well, so the
    // order becomes 1, 2, 4, 3.
    file->actions()[7 + 3]->trigger();
    EXPECT_EQ(frame->windowTitle(), Title("level1 & more.xml"));
    EXPECT_EQ(frame->recentFiles().front(), levels[1]);

    // The list lives in the settings: a new window shows it.
    frame.reset();
    Open();
    EXPECT_EQ(frame->recentFiles(), QStringList({levels[1], levels[2], levels[4], levels[3]}));

    // An entry whose file is gone leaves the list when it fails to open.
    QFile::remove(levels[4]);
    EXPECT_FALSE(frame->OpenLevelFile(levels[4]));
    EXPECT_EQ(frame->recentFiles(), QStringList({levels[1], levels[2], levels[3]}));
}

TEST_F(MainFrame, AboutBox)
{
    QString title;
    QStringList texts;
    // The trigger below does not return while the modal box is open, so the checks are queued
    // beforehand and run inside the box's own event loop. Clicking OK at the end closes the box
    // and lets the test go on.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<CAboutBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        for (QLabel* label : box->findChildren<QLabel*>())
            texts << label->text();
        box->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    frame->aboutAction->trigger();
    EXPECT_EQ(title, "About Coilrun Editor");
    ASSERT_EQ(texts.size(), 3); // the icon and two lines
    EXPECT_TRUE(texts.contains(QString("Coilrun Editor Version ") + coilrunVersion));
}

// A level changed behind the editor's back is never overwritten without a
// word: the change is told at once, and Save asks first.
TEST_F(MainFrame, AFileChangedOnDiskIsToldAndSaveAsksBeforeOverwriting)
{
    QString path = Copy(editorData + "cube_map_light.xml", "ground.xml");
    ASSERT_TRUE(frame->OpenLevelFile(path));
    // The editor's own save is no change.
    ASSERT_TRUE(frame->Save());
    // A notice about the window's own save could arrive late, so the test waits before it
    // concludes that none was taken for a foreign change.
    QTest::qWait(600);
    EXPECT_TRUE(dialogs.questions.isEmpty());

    doc.SetFloorSize(50, 50);
    std::string edited = readFile(path.toStdString());
    std::size_t group = edited.find("<LevelFloor");
    ASSERT_NE(group, std::string::npos);
    // The added wall marks the other program's version of the file. Its CenterX of 9 later tells
    // whether the file on disk is that version or the editor's.
    edited.insert(group, "<Wall CenterX = \"9\" CenterZ = \"9\" Width = \"2\" Depth = \"2\"/>\n");
    // Another program saves by renaming a new file over the old one.
    writeFile((path + ".new").toStdString(), edited);
    // The rename puts a different file under the same path, so a watch that is tied to the old
    // file alone would miss the change or lose sight of the level afterwards.
    ASSERT_EQ(std::rename((path + ".new").toStdString().c_str(), path.toStdString().c_str()), 0);
    dialogs.questionAnswers.push_back(false); // keep the changes made here
    // The result of the wait is dropped on purpose, because the next line checks the same thing
    // and reports it better. The question is asked while the wait runs the event loop, so its
    // answer has to be queued before.
    static_cast<void>(QTest::qWaitFor([&] { return !dialogs.questions.isEmpty(); }, 5000));
    ASSERT_EQ(dialogs.questions.size(), 1);
    EXPECT_TRUE(dialogs.questions.front().startsWith("ground.xml was changed on disk since it was opened"))
        << dialogs.questions.front().toStdString();
    EXPECT_EQ(doc.loader()->levelFloor->Width, 50);

    dialogs.overwriteAnswers.push_back(UserDialogs::OverwriteAnswer::Cancel);
    EXPECT_FALSE(frame->Save());
    ASSERT_EQ(dialogs.overwriteTitles, QStringList{"ground.xml"});
    EXPECT_EQ(readFile(path.toStdString()), edited) << "cancelled: the file stays as the other program left it";
    EXPECT_TRUE(doc.IsModified());

    dialogs.overwriteAnswers.push_back(UserDialogs::OverwriteAnswer::Overwrite);
    EXPECT_TRUE(frame->Save());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(readFile(path.toStdString()).find("CenterX = \"9\""), std::string::npos);
    // The file is watched again after the rename of the save.
    QTest::qWait(600);
    // Still the one question from before: the editor's overwriting save was not reported as a
    // foreign change.
    EXPECT_EQ(dialogs.questions.size(), 1);

    // Unmodified: a change offers to reload, and a yes reloads.
    writeFile(path.toStdString(), edited);
    // The answer can be queued after the file is written, because the notice of the change is
    // delivered only once the wait below runs the event loop.
    dialogs.questionAnswers.push_back(true);
    static_cast<void>(QTest::qWaitFor([&] { return dialogs.questions.size() == 2; }, 5000));
    ASSERT_EQ(dialogs.questions.size(), 2);
    EXPECT_TRUE(dialogs.questions.back().endsWith("Reload it?")) << dialogs.questions.back().toStdString();
    // The width of 50 was set only in the editor and is not in the other program's text, where the
    // floor is as it was in the fixture. It was saved and is now replaced by the reload.
    EXPECT_NE(doc.loader()->levelFloor->Width, 50);
    EXPECT_FALSE(doc.IsModified());

    // Deleted: told, and the level is kept as modified so that closing asks.
    ASSERT_TRUE(QFile::remove(path));
    static_cast<void>(QTest::qWaitFor([&] { return !dialogs.warnings.isEmpty(); }, 5000));
    ASSERT_EQ(dialogs.warnings.size(), 1);
    EXPECT_TRUE(dialogs.warnings.front().startsWith("ground.xml was deleted on disk"));
    EXPECT_TRUE(doc.IsModified());
}

// A game that ends at once with an error is reported with its own words, and
// the status bar does not claim it is playing.
TEST_F(MainFrame, PlayReportsAGameThatFailsToStart)
{
    QString game = dir.filePath("coilrun");
    QString arguments = dir.filePath("arguments.txt");
    // The script writes its arguments to a file, prints two lines on its error output and ends
    // with status 1. The warning is checked for the second line and for the status.
    writeFile(game.toStdString(), "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + arguments.toStdString() +
                                      "'\necho 'starting' >&2\necho 'coilrun: cannot open display :99' >&2\nexit 1\n");
    QFile::setPermissions(game, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    frame->player().program = game;
    // Starting succeeds even though the game ends with an error straight away. The failure shows
    // only later, when the event loop delivers the end of the process, which is why the test waits
    // for the warning.
    ASSERT_TRUE(frame->PlayLevel());
    QLabel* status = frame->statusBar()->findChild<QLabel*>();
    ASSERT_TRUE(status);
    static_cast<void>(QTest::qWaitFor([&] { return !dialogs.warnings.isEmpty(); }, 5000));
    ASSERT_EQ(dialogs.warnings.size(), 1);
    EXPECT_TRUE(dialogs.warnings.front().contains("status 1")) << dialogs.warnings.front().toStdString();
    EXPECT_TRUE(dialogs.warnings.front().contains("coilrun: cannot open display :99"));
    EXPECT_FALSE(status->text().startsWith("Playing")) << status->text().toStdString();
    EXPECT_EQ(frame->player().running(), 0);
    EXPECT_EQ(readFile(arguments.toStdString()), "--quiet\n--play\n" + frame->player().lastLevelFile().toStdString() + "\n");

    // A game that runs, then ends normally: "Playing" only while it runs.
    writeFile(game.toStdString(), "#!/bin/sh\nsleep 0.5\nexit 0\n");
    ASSERT_TRUE(frame->PlayLevel());
    // Checked without running events in between, so the text and the count are set by PlayLevel()
    // itself. Half a second of sleep keeps the game alive long enough for both checks.
    EXPECT_TRUE(status->text().startsWith("Playing"));
    EXPECT_EQ(frame->player().running(), 1);
    static_cast<void>(QTest::qWaitFor([&] { return frame->player().running() == 0; }, 5000));
    EXPECT_FALSE(status->text().startsWith("Playing")) << status->text().toStdString();
    // Still only the warning of the first game: an end with status 0 is not reported.
    EXPECT_EQ(dialogs.warnings.size(), 1);
}

} // namespace

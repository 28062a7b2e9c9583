// The main window's Edit commands beyond the selection's Delete: undo and
// redo named after the edit, the clipboard as scene-file text, duplicate, and
// recovery after an editor that ended without saving.
#include "CLevelMapDoc.h"
#include "CMainFrame.h"
#include "ProblemsView.h"
#include "Recovery.h"
#include "SignalQuit.h"
#include "Item.h"
#include "LevelFloor.h"
#include "LevelGroupNode.h"
#include "ScriptedDialogs.h"
#include "TestFiles.h"
#include "Wall.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QFileInfo>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>
#include <QTreeWidget>
#include <QMimeData>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <unistd.h>

namespace {

// Runs a real main window on a document, with settings in a temporary directory and scripted
// dialogs in place of questions to a user. Tests trigger actions or send keys and then read the
// document. Where an action's text or enabled state matters, UpdateActions is called first to
// bring it up to date.
class EditCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        doc.NewLevel();
        frame = std::make_unique<CMainFrame>(doc, settings);
        frame->resize(800, 600);
        frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    }

    // Looks at the direct children of the level group and goes by class, not by type code. A kind
    // other than "wall" or "item" gives 0.
    int Count(const char* kind)
    {
        int n = 0;
        for (auto& child : doc.loader()->levelGroup->children)
            if ((std::string(kind) == "wall" && dynamic_cast<Wall*>(child.get())) ||
                (std::string(kind) == "item" && dynamic_cast<Item*>(child.get())))
                ++n;
        return n;
    }

    // The order matters: the settings take their path from the directory, and the frame, declared
    // last, is destroyed before the document and settings it refers to.
    QTemporaryDir dir;
    QSettings settings{dir.filePath("settings.ini"), QSettings::IniFormat};
    ScriptedDialogs dialogs;
    CLevelMapDoc doc;
    // Held by pointer so that a test can destroy the window without closing it, as an abrupt end
    // would.
    std::unique_ptr<CMainFrame> frame;
};

TEST_F(EditCommands, UndoAndRedoNameTheEditAndFollowTheKeys)
{
    frame->UpdateActions();
    EXPECT_FALSE(frame->undoAction->isEnabled());
    EXPECT_EQ(frame->undoAction->text(), "&Undo");
    // Begin, geometry and end together form one undo step, "Create Wall". The move after them is
    // the second step.
    Wall* wall = doc.BeginWall(0, 0);
    doc.SetWallGeometry(wall, 1, 1, 2, 2);
    doc.EndWall(wall);
    doc.MoveObject(wall, 5, 5);
    frame->UpdateActions();
    EXPECT_EQ(frame->undoAction->text(), "&Undo Move Wall");
    EXPECT_FALSE(frame->redoAction->isEnabled());

    frame->activateWindow();
    // The keys go to whichever widget has the focus, so the window must be active before the first
    // one is sent.
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    frame->FocusPane(CMainFrame::EditPane);
    auto key = [](Qt::Key k, Qt::KeyboardModifiers m) { QTest::keyClick(QApplication::focusWidget(), k, m); };
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FLOAT_EQ(wall->x, 1);
    frame->UpdateActions();
    EXPECT_EQ(frame->undoAction->text(), "&Undo Create Wall");
    EXPECT_EQ(frame->redoAction->text(), "&Redo Move Wall");
    // The second undo key takes back the creation. That is the state NewLevel left, so the
    // document counts as unmodified again.
    key(Qt::Key_Backspace, Qt::AltModifier);
    EXPECT_EQ(Count("wall"), 0);
    EXPECT_FALSE(doc.IsModified());
    // Both redo keys are tried: the first brings the wall back, the second repeats its move to x =
    // 5.
    key(Qt::Key_Y, Qt::ControlModifier);
    key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Count("wall"), 1);
    // The old pointer is read again here, so undo has to keep the removed wall itself; rebuilding
    // an equal one would leave this pointer dangling.
    EXPECT_FLOAT_EQ(wall->x, 5) << "the same wall came back";
}

TEST_F(EditCommands, CopyPasteGoesThroughTheClipboardAsSceneText)
{
    Item* item = doc.InsertItem(2, 3);
    doc.SetItemType(item, ITEM_NO_GROWTH);
    frame->editSettings().gridSize = 5;
    frame->UpdateActions();
    ASSERT_TRUE(frame->copyAction->isEnabled());
    frame->copyAction->trigger();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data);
    EXPECT_TRUE(data->hasFormat("application/x-coilrun-scene"));
    EXPECT_TRUE(data->text().contains("ItemTypeID = \"18\"")) << data->text().toStdString();

    frame->UpdateActions();
    ASSERT_TRUE(frame->pasteAction->isEnabled());
    frame->pasteAction->trigger();
    ASSERT_EQ(Count("item"), 2);
    auto* pasted = dynamic_cast<Item*>(doc.selection());
    ASSERT_TRUE(pasted);
    EXPECT_NE(pasted, item);
    EXPECT_FLOAT_EQ(pasted->x, 7);
    EXPECT_FLOAT_EQ(pasted->z, 8);

    // Each command names its own undo step.
    frame->duplicateAction->trigger();
    EXPECT_EQ(Count("item"), 3);
    EXPECT_EQ(doc.UndoText(), "Duplicate");
    frame->cutAction->trigger();
    EXPECT_EQ(Count("item"), 2);
    EXPECT_EQ(doc.UndoText(), "Cut");
    doc.SelectAll();
    frame->duplicateAction->trigger();
    EXPECT_EQ(doc.UndoText(), "Duplicate Objects");
    frame->cutAction->trigger();
    EXPECT_EQ(doc.UndoText(), "Cut Objects");
    EXPECT_EQ(Count("item"), 2);
    doc.Undo();
    EXPECT_EQ(Count("item"), 4);
    doc.Undo();

    // The selection turns about its common centre, a step a press; the floor alone does not turn.
    doc.SelectAll();
    std::vector<std::pair<float, float>> before;
    for (LevelObject* o : doc.selectedObjects())
        before.push_back({o->x, o->z});
    std::size_t k = 0;
    frame->UpdateActions();
    ASSERT_TRUE(frame->turnLeftAction->isEnabled());
    frame->turnLeftAction->trigger();
    bool moved = false;
    k = 0;
    for (LevelObject* o : doc.selectedObjects())
        moved = moved || o->x != before[k].first || o->z != before[k++].second;
    EXPECT_TRUE(moved);
    frame->turnLeftAction->trigger();
    EXPECT_EQ(doc.UndoText(), "Turn Objects");
    doc.Undo();
    frame->turnRightAction->trigger();
    doc.Undo();
    doc.Undo();
    k = 0;
    for (LevelObject* o : doc.selectedObjects()) {
        EXPECT_FLOAT_EQ(o->x, before[k].first);
        EXPECT_FLOAT_EQ(o->z, before[k].second);
        ++k;
    }
    doc.Select(doc.loader()->levelFloor);
    frame->UpdateActions();
    EXPECT_FALSE(frame->turnLeftAction->isEnabled());

    // Text from elsewhere that is no wall or item changes nothing.
    QGuiApplication::clipboard()->setText("just some words");
    frame->pasteAction->trigger();
    EXPECT_EQ(Count("item"), 2);

    // The floor and the start marker cannot be cut or copied.
    doc.Select(doc.loader()->levelFloor);
    frame->UpdateActions();
    EXPECT_FALSE(frame->cutAction->isEnabled());
    EXPECT_FALSE(frame->copyAction->isEnabled());
}

TEST_F(EditCommands, AnEditorThatEndsUnsavedLeavesACopyTheNextOneRestores)
{
    TempFile level;
    std::string error;
    // Saved first, so that the level has a path and the floor's new size is the one unsaved
    // change.
    ASSERT_TRUE(doc.SaveLevel(level.path(), error));
    doc.SetFloorSize(42, 24);
    // The copy follows the edit within seconds, without being asked.
    static_cast<void>(QTest::qWaitFor([&] { return !frame->recoveryCopy().file().empty(); }, 10000));
    ASSERT_FALSE(frame->recoveryCopy().file().empty());
    // Kept as a string, because the frame that knows the name is destroyed further down.
    std::string copy = frame->recoveryCopy().file();

    // A second editor started while the first runs is offered nothing.
    {
        CLevelMapDoc other;
        other.NewLevel();
        CMainFrame second(other, settings);
        second.OfferRecovery();
        EXPECT_TRUE(dialogs.restoreOffers.isEmpty());
    }

    // Ended without closing, as a crash or a kill ends it.
    frame.reset();
    ASSERT_TRUE(QFileInfo::exists(QString::fromStdString(copy)));

    // Kept for later: the copy stays and is offered again.
    CLevelMapDoc next;
    next.NewLevel();
    auto again = std::make_unique<CMainFrame>(next, settings);
    // Answers are queued before the call that asks, and restoreOffers keeps growing, so its size
    // tells how often a question came up.
    dialogs.restoreAnswers.push_back(UserDialogs::RestoreAnswer::Keep);
    again->OfferRecovery();
    ASSERT_EQ(dialogs.restoreOffers.size(), 1);
    QString offer = dialogs.restoreOffers.front();
    EXPECT_TRUE(offer.contains(QString::fromStdString(level.path()).section('/', -1))) << offer.toStdString();
    EXPECT_TRUE(offer.contains(QString::fromStdString(copy))) << "the offer says where the copy is";
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(copy)));
    EXPECT_FALSE(next.IsModified());

    dialogs.restoreAnswers.push_back(UserDialogs::RestoreAnswer::Restore);
    again->OfferRecovery();
    ASSERT_EQ(dialogs.restoreOffers.size(), 2);
    EXPECT_EQ(next.loader()->levelFloor->Width, 42);
    // The restored document carries the level's path and not the copy's, so the Save below writes
    // to the level itself.
    EXPECT_EQ(next.path(), level.path());
    EXPECT_TRUE(next.IsModified());
    // The restoring editor's own copy takes over from the old one.
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(copy)));
    EXPECT_FALSE(again->recoveryCopy().file().empty());

    // Saving removes the copy: nothing is offered at the next start.
    again->saveAction->trigger();
    EXPECT_FALSE(next.IsModified());
    EXPECT_TRUE(again->recoveryCopy().file().empty());
    again.reset();
    CLevelMapDoc third;
    third.NewLevel();
    CMainFrame last(third, settings);
    last.OfferRecovery();
    // Still 2 from the earlier offers: this start added none.
    EXPECT_EQ(dialogs.restoreOffers.size(), 2);
}

// Every copy waiting is offered in one list; discarded ones go and the rest
// come back in the list; opening a level that has a copy offers that copy.
TEST_F(EditCommands, WaitingCopiesAreOfferedInOneListAndWhenTheirLevelIsOpened)
{
    std::vector<std::string> levels, copies;
    for (int i = 0; i < 3; ++i) {
        levels.push_back(dir.filePath(QString("level%1.xml").arg(i)).toStdString());
        CLevelMapDoc other;
        other.NewLevel();
        std::string error;
        ASSERT_TRUE(other.SaveLevel(levels.back(), error)) << error;
        other.SetFloorSize(30 + i, 20);
        Recovery::Copy copy;
        ASSERT_TRUE(copy.Write(other, error)) << error;
        copies.push_back(copy.file());
    } // each copy's editor gone, as after a crash

    UserDialogs::RestoreChoice discard(UserDialogs::RestoreAnswer::Discard);
    discard.copies = {0, 2};
    dialogs.restoreAnswers.push_back(discard);
    dialogs.restoreAnswers.push_back(UserDialogs::RestoreAnswer::Keep);
    frame->OfferRecovery();
    ASSERT_EQ(dialogs.restoreLists.size(), 2);
    EXPECT_EQ(dialogs.restoreLists[0].size(), 3);
    EXPECT_EQ(dialogs.restoreLists[1].size(), 1);
    EXPECT_EQ(dialogs.restoreNotListed, (QList<int>{0, 0}));
    int kept = 0;
    for (const std::string& copy : copies)
        kept += QFileInfo::exists(QString::fromStdString(copy));
    EXPECT_EQ(kept, 1);
    EXPECT_FALSE(doc.IsModified());

    // The one left is offered again when its level is opened, and alone.
    std::size_t left = 0;
    while (!QFileInfo::exists(QString::fromStdString(copies[left])))
        ++left;
    dialogs.restoreAnswers.push_back(UserDialogs::RestoreAnswer::Restore);
    ASSERT_TRUE(frame->OpenLevelFile(QString::fromStdString(levels[left])));
    ASSERT_EQ(dialogs.restoreLists.size(), 3);
    EXPECT_EQ(dialogs.restoreLists[2].size(), 1);
    EXPECT_TRUE(dialogs.restoreLists[2].front().contains(QString::fromStdString(copies[left])));
    EXPECT_EQ(doc.loader()->levelFloor->Width, 30 + int(left));
    EXPECT_EQ(doc.path(), levels[left]);
    EXPECT_TRUE(doc.IsModified());

    // A level with no copy opens without a question.
    doc.SetModifiedFlag(false);
    frame->OpenLevelFile(QString::fromStdString(levels[(left + 1) % 3]));
    EXPECT_EQ(dialogs.restoreLists.size(), 3);
}

// A logout (SIGTERM), a closed terminal (SIGHUP) or Ctrl+C ends the editor
// without a question, keeping the unsaved level as a copy.
TEST_F(EditCommands, TermSignalWritesTheCopyAndEndsTheEventLoop)
{
    SignalQuit quit;
    QObject::connect(&quit, &SignalQuit::received, frame.get(), &CMainFrame::EndOnSignal);
    doc.InsertItem(3, 3);
    ASSERT_TRUE(frame->recoveryCopy().file().empty()) << "not yet: the copy waits a few seconds";
    QEventLoop loop;
    // A time limit: if the signal does not end the loop within ten seconds, exec returns 1 instead
    // of hanging.
    QTimer::singleShot(10000, &loop, [&loop] { loop.exit(1); });
    ::kill(::getpid(), SIGTERM);
    EXPECT_EQ(loop.exec(), 0) << "the signal ended the event loop";
    // The file name was empty before the signal, so ending wrote the copy at once, without the
    // usual delay.
    std::string copy = frame->recoveryCopy().file();
    ASSERT_FALSE(copy.empty());
    EXPECT_NE(readFile(copy).find("<Item"), std::string::npos);
    EXPECT_TRUE(dialogs.promptTitles.isEmpty());
    EXPECT_TRUE(frame->close()) << "no save prompt once ending";
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(copy))) << "the copy stays for the next start";
}

// Clipboard text far beyond one object is refused at once, and the problems
// list shows a level's long texts cut.
TEST_F(EditCommands, HugeClipboardTextIsRefusedAtOnceWithTheProblemsOpen)
{
    frame->problemsAction->trigger();
    ASSERT_TRUE(frame->problemsView->isVisible());
    // 50 shifted left by 20 is 52,428,800 characters, about 50 MB in a single attribute.
    std::string path(50u << 20, 'x');
    std::string fragment = "<CSGGroup><TexturesNode NumTextures = \"1\" 1 = \"" + path +
                           "\"/><Wall Width = \"2\" Depth = \"2\" TextureID = \"1\"/></CSGGroup>";
    QGuiApplication::clipboard()->setText(QString::fromStdString(fragment));
    fragment.clear();
    frame->UpdateActions();
    // The action is enabled even for this text, so the refusal comes from the paste itself.
    ASSERT_TRUE(frame->pasteAction->isEnabled());
    frame->pasteAction->trigger();
    EXPECT_EQ(Count("wall"), 0);
    // Stays null when no label carries the message, and the ASSERT then stops the test before the
    // pointer is used.
    QLabel* status = nullptr;
    for (QLabel* label : frame->statusBar()->findChildren<QLabel*>())
        status = label->text().contains("clipboard holds") ? label : status;
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->text().contains("MB of text")) << status->text().toStdString();

    // The same path in a level on disk: opened, checked, and shown cut.
    TempFile level;
    std::string error;
    doc.SetModifiedFlag(false);
    ASSERT_TRUE(doc.SaveLevel(level.path(), error));
    std::string text = readFile(level.path());
    std::size_t floor = text.find("<LevelFloor");
    text.insert(floor, "<Wall CenterX = \"1\" CenterZ = \"1\" Width = \"2\" Depth = \"2\" TextureID = \"1\"/>\n");
    std::size_t entries = text.find("NumTextures = \"0\"");
    // 17 is the length of NumTextures = "0" with its quotes and spaces. The wall inserted above
    // refers to the row created here.
    text.replace(entries, 17, "NumTextures = \"1\" 1 = \"" + path + "\"");
    writeFile(level.path(), text);
    text.clear();
    ASSERT_TRUE(frame->OpenLevelFile(QString::fromStdString(level.path())));
    frame->problemsView->Refresh();
    QTreeWidget* list = frame->problemsView->list();
    bool quoted = false;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QString shown = list->topLevelItem(i)->text(2);
        // The limits cover the visible text and the tool tip separately. The failure message is
        // cut to 80 characters, so it stays readable even if the list's text is not.
        EXPECT_LE(shown.size(), 310) << shown.left(80).toStdString();
        EXPECT_LE(list->topLevelItem(i)->toolTip(2).size(), 4010);
        quoted = quoted || shown.contains("xxxxxxxxxx");
    }
    // Shows that the limits were tested on the long path, and not just on a list without it.
    EXPECT_TRUE(quoted) << "the problem about the path is listed";
    // The clipboard outlives this test, so the large text is removed for the tests that follow.
    QGuiApplication::clipboard()->clear();
}

} // namespace

// The main window's Edit commands beyond the selection's Delete: undo and
// redo named after the edit, the clipboard as scene-file text, duplicate, and
// recovery after an editor that ended without saving.
#include "CLevelMapDoc.h"
#include "CMainFrame.h"
#include "Item.h"
#include "LevelFloor.h"
#include "LevelGroupNode.h"
#include "ScriptedDialogs.h"
#include "TestFiles.h"
#include "Wall.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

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

    int Count(const char* kind)
    {
        int n = 0;
        for (auto& child : doc.loader()->levelGroup->children)
            if ((std::string(kind) == "wall" && dynamic_cast<Wall*>(child.get())) ||
                (std::string(kind) == "item" && dynamic_cast<Item*>(child.get())))
                ++n;
        return n;
    }

    QTemporaryDir dir;
    QSettings settings{dir.filePath("settings.ini"), QSettings::IniFormat};
    ScriptedDialogs dialogs;
    CLevelMapDoc doc;
    std::unique_ptr<CMainFrame> frame;
};

TEST_F(EditCommands, UndoAndRedoNameTheEditAndFollowTheKeys)
{
    frame->UpdateActions();
    EXPECT_FALSE(frame->undoAction->isEnabled());
    EXPECT_EQ(frame->undoAction->text(), "&Undo");
    Wall* wall = doc.BeginWall(0, 0);
    doc.SetWallGeometry(wall, 1, 1, 2, 2);
    doc.EndWall(wall);
    doc.MoveObject(wall, 5, 5);
    frame->UpdateActions();
    EXPECT_EQ(frame->undoAction->text(), "&Undo Move Wall");
    EXPECT_FALSE(frame->redoAction->isEnabled());

    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    frame->FocusPane(CMainFrame::EditPane);
    auto key = [](Qt::Key k, Qt::KeyboardModifiers m) { QTest::keyClick(QApplication::focusWidget(), k, m); };
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FLOAT_EQ(wall->x, 1);
    frame->UpdateActions();
    EXPECT_EQ(frame->undoAction->text(), "&Undo Create Wall");
    EXPECT_EQ(frame->redoAction->text(), "&Redo Move Wall");
    key(Qt::Key_Backspace, Qt::AltModifier);
    EXPECT_EQ(Count("wall"), 0);
    EXPECT_FALSE(doc.IsModified());
    key(Qt::Key_Y, Qt::ControlModifier);
    key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Count("wall"), 1);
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

    frame->duplicateAction->trigger();
    EXPECT_EQ(Count("item"), 3);
    frame->cutAction->trigger();
    EXPECT_EQ(Count("item"), 2);
    EXPECT_EQ(doc.UndoText(), "Delete Item");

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
    ASSERT_TRUE(doc.SaveLevel(level.path(), error));
    doc.SetFloorSize(42, 24);
    frame->WriteRecovery();
    // Ended without closing, as a crash or a kill ends it.
    frame.reset();

    CLevelMapDoc next;
    next.NewLevel();
    CMainFrame again(next, settings);
    dialogs.questionAnswers.push_back(true);
    again.OfferRecovery();
    ASSERT_EQ(dialogs.questions.size(), 1);
    EXPECT_TRUE(dialogs.questions.front().contains(QString::fromStdString(level.path()).section('/', -1)));
    EXPECT_EQ(next.loader()->levelFloor->Width, 42);
    EXPECT_EQ(next.path(), level.path());
    EXPECT_TRUE(next.IsModified());

    // Saving makes the copy stale: nothing is offered at the next start.
    ASSERT_TRUE(next.SaveLevel(next.path(), error));
    CLevelMapDoc third;
    third.NewLevel();
    CMainFrame last(third, settings);
    last.OfferRecovery();
    EXPECT_EQ(dialogs.questions.size(), 1);
}

} // namespace

// The problems list: the level check of the open level in a docked panel,
// following the edits, selecting by double-click, and asked before a save.
#include "CLevelMapDoc.h"
#include "CMainFrame.h"
#include "ProblemsView.h"
#include "Item.h"
#include "LevelFloor.h"
#include "PaneSplit.h"
#include "ScriptedDialogs.h"
#include "Wall.h"

#include <QAction>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

class ProblemsPanel : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        doc.NewLevel();
        frame = std::make_unique<CMainFrame>(doc, settings);
        frame->resize(900, 700);
        frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
        view = frame->problemsView;
        ASSERT_TRUE(view);
    }

    QStringList Rows() const
    {
        QStringList rows;
        for (int i = 0; i < view->list()->topLevelItemCount(); ++i)
            rows << view->list()->topLevelItem(i)->text(2);
        return rows;
    }

    int RowOf(const QString& start) const
    {
        QStringList rows = Rows();
        for (int i = 0; i < rows.size(); ++i)
            if (rows[i].startsWith(start))
                return i;
        return -1;
    }

    QTemporaryDir dir;
    QSettings settings{dir.filePath("settings.ini"), QSettings::IniFormat};
    ScriptedDialogs dialogs;
    CLevelMapDoc doc;
    std::unique_ptr<CMainFrame> frame;
    ProblemsView* view = nullptr;
};

TEST_F(ProblemsPanel, AWallWhoseDrawingIsCancelledLeavesNoProblem)
{
    frame->problemsAction->trigger();
    Wall* wall = doc.BeginWall(40, 0);
    doc.SetWallGeometry(wall, 40, 0, 2, 2);
    QTRY_VERIFY(RowOf("Wall at (40, 0)") >= 0);
    doc.CancelWall(wall);
    // Within the panel's own delay, not at some later edit.
    QTest::qWait(700);
    EXPECT_EQ(Rows(), QStringList{"No problems found."});
    EXPECT_FALSE(doc.CanUndo());
}

TEST_F(ProblemsPanel, FollowsTheEditsAndADoubleClickSelectsTheObject)
{
    EXPECT_TRUE(view->isHidden()) << "the panes keep the whole window until the user asks";
    frame->problemsAction->trigger();
    ASSERT_TRUE(view->isVisible());
    EXPECT_EQ(Rows(), QStringList{"No problems found."});
    // The panes divide what the panel leaves: the lower row is not squeezed to its minimum.
    QTRY_VERIFY(frame->settingsForm->height() > MinPaneSize + 40);

    Item* item = doc.InsertItem(50, 0);
    QTRY_VERIFY(RowOf("Item at (50, 0) outside the floor") >= 0);
    EXPECT_TRUE(view->windowTitle().startsWith("Problems (0 errors, ")) << view->windowTitle().toStdString();

    doc.Select(nullptr);
    QTreeWidget* list = view->list();
    QTreeWidgetItem* row = list->topLevelItem(RowOf("Item at (50, 0)"));
    list->scrollToItem(row);
    QPoint centre = list->visualItemRect(row).center();
    // As a user's double-click reaches the list: a click, then the second press as a double-click.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);

    EXPECT_EQ(doc.selection(), item);

    // Deleted, the row may stay a moment: it names nothing any more.
    int stale = RowOf("Item at (50, 0)");
    ASSERT_TRUE(doc.DeleteSelection());
    view->SelectRowObject(stale);
    EXPECT_EQ(doc.selection(), nullptr);
    QTRY_COMPARE(Rows(), QStringList{"No problems found."});

    // Hidden, the panel does no work; shown again, it is up to date at once.
    frame->problemsAction->trigger();
    ASSERT_TRUE(view->isHidden());
    doc.SetSnakeInitialVelocity(9);
    frame->problemsAction->trigger();
    EXPECT_GE(RowOf("SnakeInitialVelocity 9 outside 2 to 5"), 0) << Rows().join('\n').toStdString();
}

// Every problem is listed (no "and N more"), errors before warnings, each with
// the position of its object.
TEST_F(ProblemsPanel, ListsEveryProblemErrorsFirstWithItsPosition)
{
    for (int k = 0; k < 8; ++k)
        doc.InsertItem(40 + float(k), -2.5f);
    std::string error;
    ASSERT_TRUE(doc.AssignTexture(doc.loader()->levelFloor, "../data/Textures/nowhere.png", error)) << error;
    frame->problemsAction->trigger();
    view->Refresh();
    QTreeWidget* list = view->list();
    ASSERT_EQ(list->topLevelItemCount(), 9) << Rows().join('\n').toStdString();
    EXPECT_EQ(list->topLevelItem(0)->text(0), "Error");
    EXPECT_EQ(list->topLevelItem(0)->text(1), "") << "a texture has no place";
    for (int k = 1; k < 9; ++k) {
        EXPECT_EQ(list->topLevelItem(k)->text(0), "Warning");
        EXPECT_EQ(list->topLevelItem(k)->text(1), QString("(%1, -2.5)").arg(39 + k));
    }
}

TEST_F(ProblemsPanel, SavingALevelWithErrorsAsksFirst)
{
    std::string error;
    ASSERT_TRUE(doc.AssignTexture(doc.loader()->levelFloor, "../data/Textures/nowhere.png", error)) << error;
    QString path = dir.filePath("level.xml");

    dialogs.saveAnswers.push_back(path);
    dialogs.questionAnswers.push_back(false);
    EXPECT_FALSE(frame->SaveAs());
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(doc.IsModified());
    ASSERT_EQ(dialogs.questions.size(), 1);
    EXPECT_TRUE(dialogs.questions[0].contains("1 error")) << dialogs.questions[0].toStdString();
    EXPECT_TRUE(view->isVisible()) << "declining shows the list";
    EXPECT_GE(RowOf("texture 1 '../data/Textures/nowhere.png' does not exist"), 0);

    dialogs.saveAnswers.push_back(path);
    dialogs.questionAnswers.push_back(true);
    EXPECT_TRUE(frame->SaveAs());
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(dialogs.questions.size(), 2);

    // Warnings alone do not ask.
    doc.NewLevel();
    doc.SetSnakeInitialVelocity(9);
    dialogs.saveAnswers.push_back(dir.filePath("fast.xml"));
    EXPECT_TRUE(frame->SaveAs());
    EXPECT_EQ(dialogs.questions.size(), 2) << dialogs.questions.join('\n').toStdString();
}

} // namespace

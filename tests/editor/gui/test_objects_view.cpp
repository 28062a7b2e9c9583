// The Objects panel: every wall and item, sortable, its selection and the
// document's following each other, a double-click centring the plan view.
#include "AddWall.h"
#include "CEditGLView.h"
#include "CLevelMapDoc.h"
#include "CMainFrame.h"
#include "Item.h"
#include "ObjectsView.h"
#include "ScriptedDialogs.h"

#include <QAction>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QLineEdit>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(ObjectsPanel, ListsEveryObjectAndFollowsTheSelectionBothWays)
{
    QTemporaryDir dir;
    QSettings settings(dir.filePath("settings.ini"), QSettings::IniFormat);
    ScriptedDialogs dialogs;
    CLevelMapDoc doc;
    doc.NewLevel();
    CMainFrame frame(doc, settings);
    EditSettings& edit = frame.editSettings();
    auto* plan = new CEditGLView(doc, edit);
    frame.SetPane(0, 0, plan);
    frame.resize(1000, 700);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));

    Wall* wall = AddWall(doc, 4, -2, 2, 1);
    Item* item = doc.InsertItem(-3, 5);
    Item* other = doc.InsertItem(7, 1);
    frame.objectsAction->trigger();
    ObjectsView* view = frame.objectsView;
    ASSERT_TRUE(view->isVisible());
    view->Refresh();
    QTreeWidget* list = view->list();
    ASSERT_EQ(list->topLevelItemCount(), 4) << "walls, items and the start marker: not the floor";

    // Sorted by X, the rows run -3, 0 (the marker), 4, 7.
    list->sortByColumn(1, Qt::AscendingOrder);
    EXPECT_EQ(list->topLevelItem(0)->text(0), "ITEM_LIFE_EXTRA");
    EXPECT_EQ(list->topLevelItem(1)->text(0), "SNAKE_START_POSITION");
    EXPECT_EQ(list->topLevelItem(2)->text(0), "WALL");
    EXPECT_EQ(list->topLevelItem(3)->text(1), "7");

    // The document's selection shows as the rows' selection ...
    doc.SelectObjects({wall, other});
    EXPECT_TRUE(list->topLevelItem(2)->isSelected());
    EXPECT_TRUE(list->topLevelItem(3)->isSelected());
    EXPECT_FALSE(list->topLevelItem(0)->isSelected());
    EXPECT_FALSE(list->topLevelItem(1)->isSelected());
    // ... and the rows' selection becomes the document's.
    list->clearSelection();
    list->topLevelItem(0)->setSelected(true);
    EXPECT_EQ(doc.selectedObjects(), std::vector<LevelObject*>{item});

    // A double-click centres the plan view on the object.
    QTreeWidgetItem* row = list->topLevelItem(3);
    list->scrollToItem(row);
    QPoint centre = list->visualItemRect(row).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
    EXPECT_FLOAT_EQ(plan->copX, 7);
    EXPECT_FLOAT_EQ(plan->copY, -1);

    // The filter narrows the list, and the selection still shows through it.
    QTest::keyClicks(view->filter(), "item x>0");
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(list->topLevelItem(0)->text(1), "7");
    EXPECT_TRUE(list->topLevelItem(0)->isSelected());
    view->filter()->setText("start");
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(list->topLevelItem(0)->text(0), "SNAKE_START_POSITION");
    view->filter()->clear();
    EXPECT_EQ(list->topLevelItemCount(), 4);

    // A deleted object leaves the list at once.
    doc.Select(wall);
    ASSERT_TRUE(doc.DeleteSelection());
    EXPECT_EQ(list->topLevelItemCount(), 0) << "emptied before the node goes";
    QTRY_COMPARE(list->topLevelItemCount(), 3);
}

} // namespace

// The whole main window as the editor builds it: with both panels open at a
// laptop's 1280 x 800 every form shows whole, its Apply button included; the
// item palette places the kind chosen at every click until Escape.
#include "CEditGLView.h"
#include "CLevelMapDoc.h"
#include "CMainFrame.h"
#include "DocumentSignals.h"
#include "EditViewMath.h"
#include "Item.h"
#include "ItemKinds.h"
#include "LevelGroupNode.h"
#include "ObjectsView.h"
#include "ProblemsView.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// Screenshots for people to look at, written only when COILRUN_SCREENSHOTS names a directory.
void screenshot(QWidget* widget, const QString& name)
{
    // With the variable unset the string is empty and nothing is grabbed. Saving does not create
    // the directory, so it has to exist.
    QString dir = qEnvironmentVariable("COILRUN_SCREENSHOTS");
    if (!dir.isEmpty())
        widget->grab().save(dir + "/" + name + ".png");
}

// The order of the members matters: settings needs the path of dir, and frame is built on doc and
// settings. Destruction runs in reverse, so the frame goes before what it was given.
struct Window {
    QTemporaryDir dir;
    QSettings settings{dir.filePath("settings.ini"), QSettings::IniFormat};
    CLevelMapDoc doc;
    std::unique_ptr<CMainFrame> frame;

    explicit Window(QSize size)
    {
        doc.NewLevel();
        frame = std::make_unique<CMainFrame>(doc, settings);
        frame->SetStandardPanes();
        frame->resize(size);
        frame->show();
        // ASSERT_TRUE cannot be used in a constructor, as it returns a value, so the result is
        // dropped explicitly.
        static_cast<void>(QTest::qWaitForWindowExposed(frame.get()));
    }
};

// Whether widget lies wholly inside the part of its scroll area that shows.
bool WhollyShown(QWidget* widget, QScrollArea* area)
{
    // The position is taken relative to the viewport, which must be an ancestor of the widget. A
    // button 30 high at y 380 in a viewport 400 high reaches past the edge and fails, though most
    // of it can be seen.
    QRect shown(widget->mapTo(area->viewport(), QPoint(0, 0)), widget->size());
    return widget->isVisible() && area->viewport()->rect().contains(shown);
}

// Opens both panels at two window sizes and looks in the settings and selection forms for their
// Apply buttons, which must be in view without scrolling.
TEST(WindowLayout, BothPanelsOpenAtLaptopSizeLeaveEveryApplyButtonInView)
{
    for (QSize size : {QSize(1280, 800), QSize(1024, 768)}) {
        SCOPED_TRACE(size.width());
        Window window(size);
        window.frame->problemsAction->trigger();
        window.frame->objectsAction->trigger();
        // Gives the layout time to settle after the panels open, before any geometry is read.
        QTest::qWait(100);
        ASSERT_TRUE(window.frame->problemsView->isVisible());
        ASSERT_TRUE(window.frame->objectsView->isVisible());
        for (QWidget* pane : {window.frame->settingsForm, window.frame->selectionForm}) {
            auto* area = qobject_cast<QScrollArea*>(pane);
            ASSERT_TRUE(area);
            // Looked up by object name inside the scrolled form, so renaming the button in either
            // form breaks this test.
            auto* apply = area->widget()->findChild<QPushButton*>("applyButton");
            ASSERT_TRUE(apply);
            EXPECT_TRUE(WhollyShown(apply, area))
                << pane->metaObject()->className() << " " << area->widget()->metaObject()->className() << ": viewport "
                << area->viewport()->width() << " x " << area->viewport()->height() << ", form "
                << area->widget()->sizeHint().width() << " x " << area->widget()->sizeHint().height();
        }
        // The forms must not gain their room by squeezing the panels flat.
        EXPECT_GE(window.frame->problemsView->height(), 60);
        EXPECT_GE(window.frame->objectsView->height(), 60);
        screenshot(window.frame.get(), QString("window_panels_%1x%2").arg(size.width()).arg(size.height()));
    }
}

TEST(WindowLayout, ThePalettePlacesTheKindChosenAtEveryClickUntilEscape)
{
    Window window(QSize(1024, 768));
    auto* plan = qobject_cast<CEditGLView*>(window.frame->editView);
    ASSERT_TRUE(plan);
    const auto kinds = ItemKinds::special();
    ASSERT_GE(kinds.size(), 3u);
    // One index serves both the kinds and the palette's actions below, so the two must have the
    // same length.
    ASSERT_EQ(window.frame->paletteActions.size(), kinds.size());
    // Far enough apart to fall in different cells at the first zoom.
    const QPoint points[] = {{60, 60}, {120, 60}, {180, 60}, {240, 60}};
    // Kind 0 comes twice in a row to show that the choice outlasts a click; then 2 and 1 show that
    // it can be changed in between.
    struct Placed {
        std::size_t kind;
        QPoint at;
    } placed[] = {{0, points[0]}, {0, points[1]}, {2, points[2]}, {1, points[3]}};
    for (const Placed& p : placed) {
        QAction* entry = window.frame->paletteActions[p.kind];
        // At the second placement entry 0 is still checked from the first, so the trigger is
        // skipped and the click relies on the tool having stayed.
        if (!entry->isChecked())
            entry->trigger();
        EXPECT_TRUE(entry->isChecked());
        QTest::mouseClick(plan, Qt::LeftButton, {}, p.at);
        EXPECT_EQ(window.frame->editSettings().mode, MODE_INSERT_ITEM) << "the tool stays";
    }
    screenshot(window.frame.get(), "window_palette_1024x768");
    QTest::keyClick(plan, Qt::Key_Escape);
    EXPECT_EQ(window.frame->editSettings().mode, MODE_SELECT);
    window.frame->UpdateActions();
    for (QAction* entry : window.frame->paletteActions)
        EXPECT_FALSE(entry->isChecked());

    std::vector<Item*> items;
    // The group can hold other kinds of node, so the cast picks out the items. They are compared
    // by index with the clicks, which relies on new items being added behind the earlier ones.
    for (auto& child : window.doc.loader()->levelGroup->children)
        if (auto* item = dynamic_cast<Item*>(child.get()))
            items.push_back(item);
    ASSERT_EQ(items.size(), std::size(placed));
    for (std::size_t i = 0; i < items.size(); ++i) {
        const ItemKind& kind = kinds[placed[i].kind];
        EXPECT_EQ(items[i]->ItemTypeID, kind.type);
        // Not every kind has an amount; where there is one, a placed item starts at the low end of
        // its range.
        if (kind.amount) {
            EXPECT_EQ(items[i]->Amount, kind.amount->low) << kind.name;
        }
        // The expected place comes from the view's own mapping of the clicked pixel, snapped with
        // a step of 1. It holds as long as the view has not moved or zoomed since the click.
        WorldXZ w = plan->WindowToWorld(placed[i].at);
        EXPECT_FLOAT_EQ(items[i]->x, float(SnapToCell(w.x, 1)));
        EXPECT_FLOAT_EQ(items[i]->z, float(SnapToCell(w.z, 1)));
    }
    // The next click selects again.
    QTest::mouseClick(plan, Qt::LeftButton, {}, QPoint(300, 300));
    // The count is still four, so the click after Escape placed nothing.
    EXPECT_EQ(std::size_t(std::count_if(window.doc.loader()->levelGroup->children.begin(),
                                        window.doc.loader()->levelGroup->children.end(),
                                        [](auto& c) { return dynamic_cast<Item*>(c.get()) != nullptr; })),
              std::size(placed));
}

} // namespace

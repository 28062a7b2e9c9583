// The whole main window as the editor builds it, with both panels open: at a
// laptop's 1280 x 800 every form shows whole, its Apply button included.
#include "C3DGLView.h"
#include "CEditGLView.h"
#include "CLevelMapDoc.h"
#include "CMainFormView.h"
#include "CMainFrame.h"
#include "CSelectionFormView.h"
#include "DocumentSignals.h"
#include "FormControls.h"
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

#include <memory>

namespace {

// Screenshots for people to look at, written only when COILRUN_SCREENSHOTS names a directory.
void screenshot(QWidget* widget, const QString& name)
{
    QString dir = qEnvironmentVariable("COILRUN_SCREENSHOTS");
    if (!dir.isEmpty())
        widget->grab().save(dir + "/" + name + ".png");
}

struct Window {
    QTemporaryDir dir;
    QSettings settings{dir.filePath("settings.ini"), QSettings::IniFormat};
    CLevelMapDoc doc;
    std::unique_ptr<CMainFrame> frame;

    explicit Window(QSize size)
    {
        doc.NewLevel();
        frame = std::make_unique<CMainFrame>(doc, settings);
        frame->SetPane(0, 0, new CEditGLView(doc, frame->editSettings()));
        frame->SetPane(0, 1, new C3DGLView(doc));
        frame->SetPane(1, 0, ScrolledForm(new CMainFormView(doc, frame->documentSignals())));
        frame->SetPane(1, 1, ScrolledForm(new CSelectionFormView(doc, frame->documentSignals())));
        frame->resize(size);
        frame->show();
        static_cast<void>(QTest::qWaitForWindowExposed(frame.get()));
    }
};

// Whether widget lies wholly inside the part of its scroll area that shows.
bool WhollyShown(QWidget* widget, QScrollArea* area)
{
    QRect shown(widget->mapTo(area->viewport(), QPoint(0, 0)), widget->size());
    return widget->isVisible() && area->viewport()->rect().contains(shown);
}

TEST(WindowLayout, BothPanelsOpenAtLaptopSizeLeaveEveryApplyButtonInView)
{
    for (QSize size : {QSize(1280, 800), QSize(1024, 768)}) {
        SCOPED_TRACE(size.width());
        Window window(size);
        window.frame->problemsAction->trigger();
        window.frame->objectsAction->trigger();
        QTest::qWait(100);
        ASSERT_TRUE(window.frame->problemsView->isVisible());
        ASSERT_TRUE(window.frame->objectsView->isVisible());
        for (QWidget* pane : {window.frame->settingsForm, window.frame->selectionForm}) {
            auto* area = qobject_cast<QScrollArea*>(pane);
            ASSERT_TRUE(area);
            auto* apply = area->widget()->findChild<QPushButton*>("applyButton");
            ASSERT_TRUE(apply);
            EXPECT_TRUE(WhollyShown(apply, area))
                << pane->metaObject()->className() << " " << area->widget()->metaObject()->className() << ": viewport "
                << area->viewport()->width() << " x " << area->viewport()->height() << ", form "
                << area->widget()->sizeHint().width() << " x " << area->widget()->sizeHint().height();
        }
        EXPECT_GE(window.frame->problemsView->height(), 60);
        EXPECT_GE(window.frame->objectsView->height(), 60);
        screenshot(window.frame.get(), QString("window_panels_%1x%2").arg(size.width()).arg(size.height()));
    }
}

} // namespace

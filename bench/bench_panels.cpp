// The whole main window (plan view, preview, both forms) with the Objects and
// Problems panels shown, on generated levels of 5,000 and 50,000 objects (half
// walls, half items): Select All, a nudge of everything, Delete of
// everything, the undo of each, and the undo of a 10,000-object paste. Each
// step runs to the end of what it causes: the events it posts and both
// panels brought up to date. Needs an X display (run under xvfb-run).
#include "BigLevel.h"
#include "CLevelMapDoc.h"
#include "CMainFrame.h"
#include "DocumentSignals.h"
#include "EditorSurfaceFormat.h"
#include "ObjectsView.h"
#include "ProblemsView.h"
#include "RunBenchmarks.h"

#include <QAction>
#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

// Levels are made once per size and read back as the designer opens them.
std::string LevelFile(int objects)
{
    static std::map<int, std::string> made;
    auto known = made.find(objects);
    if (known != made.end())
        return known->second;
    CLevelMapDoc doc;
    MakeBigLevel(doc, objects / 2, objects - objects / 2);
    std::string path = "/tmp/coilrun_bench_panels_" + std::to_string(objects) + ".xml";
    std::string error;
    if (!doc.SaveLevel(path, error))
        std::fprintf(stderr, "%s\n", error.c_str());
    return made[objects] = path;
}

struct Editor {
    QTemporaryDir dir;
    QSettings settings{dir.filePath("settings.ini"), QSettings::IniFormat};
    CLevelMapDoc doc;
    std::unique_ptr<CMainFrame> frame;

    explicit Editor(int objects)
    {
        doc.NewLevel();
        frame = std::make_unique<CMainFrame>(doc, settings);
        frame->SetStandardPanes();
        frame->resize(1024, 768);
        frame->show();
        static_cast<void>(QTest::qWaitForWindowExposed(frame.get()));
        frame->problemsAction->trigger();
        frame->objectsAction->trigger();
        frame->OpenLevelFile(QString::fromStdString(LevelFile(objects)));
        Settle();
    }

    // Everything the step set going, done now rather than when the panels' timers fire.
    void Settle()
    {
        QApplication::processEvents();
        frame->objectsView->Refresh();
        frame->problemsView->Refresh();
        QApplication::processEvents();
    }

    void Run(QAction* action)
    {
        action->trigger();
        Settle();
    }
};

void BM_SelectAll(benchmark::State& state)
{
    Editor editor(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        editor.doc.Select(nullptr);
        editor.Settle();
        state.ResumeTiming();
        editor.Run(editor.frame->selectAllAction);
    }
}

void BM_NudgeAll(benchmark::State& state)
{
    Editor editor(int(state.range(0)));
    editor.Run(editor.frame->selectAllAction);
    float dx = 0.1f;
    for (auto _ : state) {
        editor.doc.EndGesture();
        editor.doc.NudgeSelection(dx, 0);
        editor.Settle();
        dx = -dx;
    }
}

void BM_UndoNudgeAll(benchmark::State& state)
{
    Editor editor(int(state.range(0)));
    editor.Run(editor.frame->selectAllAction);
    for (auto _ : state) {
        state.PauseTiming();
        editor.doc.EndGesture();
        editor.doc.NudgeSelection(0.1f, 0);
        editor.Settle();
        state.ResumeTiming();
        editor.Run(editor.frame->undoAction);
    }
}

void BM_DeleteAll(benchmark::State& state)
{
    Editor editor(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        editor.Run(editor.frame->selectAllAction);
        state.ResumeTiming();
        editor.Run(editor.frame->deleteAction);
        state.PauseTiming();
        editor.Run(editor.frame->undoAction);
        state.ResumeTiming();
    }
}

void BM_UndoDeleteAll(benchmark::State& state)
{
    Editor editor(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        editor.Run(editor.frame->selectAllAction);
        editor.Run(editor.frame->deleteAction);
        state.ResumeTiming();
        editor.Run(editor.frame->undoAction);
    }
}

// A copy of all of a level of the given size pasted into it, then undone.
void BM_UndoPaste(benchmark::State& state)
{
    Editor editor(int(state.range(0)));
    editor.doc.SelectAll();
    const std::string text = editor.doc.SelectionText();
    for (auto _ : state) {
        state.PauseTiming();
        std::string error;
        editor.doc.PasteText(text, 1, 1, error);
        editor.Settle();
        state.ResumeTiming();
        editor.Run(editor.frame->undoAction);
    }
}

BENCHMARK(BM_SelectAll)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_NudgeAll)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_UndoNudgeAll)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DeleteAll)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_UndoDeleteAll)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_UndoPaste)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    SetEditorSurfaceFormat();
    QApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}

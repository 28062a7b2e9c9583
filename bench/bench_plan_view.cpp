// The plan view with a large level: 2,500 walls and 2,500 items in a pane of
// 768 x 480 (the plan view's share of a 1280 x 800 window), on Mesa's
// software renderer. Needs an X display (run under xvfb-run).
#include "BigLevel.h"
#include "CEditGLView.h"
#include "CLevelMapDoc.h"
#include "DocumentSignals.h"
#include "EditorSurfaceFormat.h"
#include "HeapTrimming.h"
#include "LevelGroupNode.h"
#include "ObjectsView.h"
#include "RunBenchmarks.h"

#include <QApplication>
#include <QTest>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr int paneWidth = 768;
constexpr int paneHeight = 480;
constexpr int wallCount = 2500;
constexpr int itemCount = 2500;

// Makes paintGL reachable: the frame the continuous repaint asks for.
class BenchView : public CEditGLView {
public:
    using CEditGLView::CEditGLView;
    void Frame()
    {
        makeCurrent();
        paintGL();
        glFinish();
    }
};

// Walls and items over a 64 by 40 area, all in view at the initial zoom.
std::string WriteBigLevel()
{
    CLevelMapDoc doc;
    MakeBigLevel(doc, wallCount, itemCount);
    std::string path = "/tmp/coilrun_bench_plan_view.xml";
    std::string error;
    if (!doc.SaveLevel(path, error))
        std::fprintf(stderr, "%s\n", error.c_str());
    return path;
}

struct Bench {
    CLevelMapDoc doc;
    EditSettings settings;
    std::unique_ptr<BenchView> view;
    std::string path = WriteBigLevel();

    Bench()
    {
        doc.NewLevel();
        view = std::make_unique<BenchView>(doc, settings);
        view->resize(paneWidth, paneHeight);
        view->show();
        (void)QTest::qWaitForWindowExposed(view.get());
        std::string error;
        if (!doc.OpenLevel(path, error))
            std::fprintf(stderr, "%s\n", error.c_str());
        view->Frame();
    }
};

// Made at first use and destroyed before the application object.
std::unique_ptr<Bench> shared;

Bench& bench()
{
    if (!shared)
        shared = std::make_unique<Bench>();
    return *shared;
}

void BM_OpenToFirstFrame(benchmark::State& state)
{
    Bench& b = bench();
    std::string error;
    for (auto _ : state) {
        if (!b.doc.OpenLevel(b.path, error))
            state.SkipWithError(error.c_str());
        b.view->Frame();
    }
}
BENCHMARK(BM_OpenToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlanViewFrame(benchmark::State& state)
{
    Bench& b = bench();
    for (auto _ : state)
        b.view->Frame();
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlanViewFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// Picks at the centre, in a corner of the objects, and off the floor.
void BM_Pick(benchmark::State& state)
{
    Bench& b = bench();
    const QPoint points[] = {{paneWidth / 2, paneHeight / 2}, {100, 80}, {5, 5}};
    QPoint p = points[state.range(0)];
    for (auto _ : state)
        benchmark::DoNotOptimize(b.view->Pick(p.x(), p.y(), PLAN_VIEW_TIME));
}
BENCHMARK(BM_Pick)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// One frame of a drag of everything: the document's move, then the plan
// view's redraw of the moved level.
void BM_DragFrameOfAllRedrawn(benchmark::State& state)
{
    Bench& b = bench();
    b.doc.SelectAll();
    float dx = 0.25f;
    for (auto _ : state) {
        b.doc.MoveSelection(dx, 0);
        b.view->Frame();
        dx = -dx;
    }
    b.doc.Select(nullptr);
}
BENCHMARK(BM_DragFrameOfAllRedrawn)->Unit(benchmark::kMillisecond)->UseRealTime();

// The Objects panel filling its rows from the level (5,000 objects), shown.
void BM_ObjectsPanelFill(benchmark::State& state)
{
    Bench& b = bench();
    DocumentSignals notifications(b.doc);
    ObjectsView panel(b.doc, notifications);
    panel.show();
    for (auto _ : state) {
        panel.Refresh();
        QApplication::processEvents();
    }
    state.counters["rows"] = double(panel.list()->topLevelItemCount());
}
BENCHMARK(BM_ObjectsPanelFill)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    KeepFreedHeapMemory();
    SetEditorSurfaceFormat();
    QApplication app(argc, argv);
    const int result = runBenchmarks(argc, argv);
    shared.reset();
    return result;
}

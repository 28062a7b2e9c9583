// The document's edits of many objects at once, on the generated level of
// 2,500 walls and 2,500 items: fitting the plan view, the rectangle over
// everything, one frame of a drag of all of it, and undoing Select All +
// Delete. Headless: the plan view's frame budget is 16 ms.
#include "BigLevel.h"
#include "CLevelMapDoc.h"
#include "EditViewMath.h"

#include <benchmark/benchmark.h>

namespace {

void BM_FitLevel(benchmark::State& state)
{
    CLevelMapDoc doc;
    MakeBigLevel(doc);
    PlanCamera camera{0.05f, 1.6f, 0, 0, 768, 480};
    for (auto _ : state) {
        auto extent = doc.LevelExtent();
        benchmark::DoNotOptimize(FitCamera(camera, extent->minX, extent->maxX, extent->minZ, extent->maxZ));
    }
}
BENCHMARK(BM_FitLevel)->Unit(benchmark::kMillisecond);

void BM_RectangleOverEverything(benchmark::State& state)
{
    CLevelMapDoc doc;
    MakeBigLevel(doc);
    for (auto _ : state) {
        doc.Select(nullptr);
        doc.SelectObjects(doc.ObjectsWithin(-40, -30, 40, 30));
    }
    state.counters["selected"] = double(doc.selectedObjects().size());
}
BENCHMARK(BM_RectangleOverEverything)->Unit(benchmark::kMillisecond);

void BM_DragFrameOfAll(benchmark::State& state)
{
    CLevelMapDoc doc;
    MakeBigLevel(doc);
    doc.SelectAll();
    float dx = 0.25f;
    for (auto _ : state) {
        doc.MoveSelection(dx, 0);
        dx = -dx;
    }
}
BENCHMARK(BM_DragFrameOfAll)->Unit(benchmark::kMillisecond);

void BM_UndoSelectAllDelete(benchmark::State& state)
{
    CLevelMapDoc doc;
    MakeBigLevel(doc);
    for (auto _ : state) {
        state.PauseTiming();
        doc.SelectAll();
        doc.DeleteSelection();
        state.ResumeTiming();
        doc.Undo();
    }
}
BENCHMARK(BM_UndoSelectAllDelete)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SelectAllDelete(benchmark::State& state)
{
    CLevelMapDoc doc;
    MakeBigLevel(doc);
    for (auto _ : state) {
        doc.SelectAll();
        doc.DeleteSelection();
        state.PauseTiming();
        doc.Undo();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SelectAllDelete)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();

// The document's edits of many objects at once, on the generated level of
// 2,500 walls and 2,500 items: fitting the plan view, the rectangle over
// everything, one frame of a drag of all of it, and undoing Select All +
// Delete; the whole of Select All, Delete and Undo at 5,000 and 100,000
// objects; and edits of one object in a level of 5,000 and 50,000. Headless:
// the plan view's frame budget is 16 ms.
#include "BigLevel.h"
#include "CLevelMapDoc.h"
#include "EditViewMath.h"
#include "LevelGroupNode.h"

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

void BM_SelectAllDeleteUndo(benchmark::State& state)
{
    CLevelMapDoc doc;
    const int objects = int(state.range(0));
    MakeBigLevel(doc, objects / 2, objects - objects / 2);
    for (auto _ : state) {
        doc.SelectAll();
        doc.DeleteSelection();
        doc.Undo();
    }
}
BENCHMARK(BM_SelectAllDeleteUndo)->Arg(5000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5);

// One object among many: a nudge, a size typed in, its deletion, and the undo
// of each.
void BM_SingleObjectEdits(benchmark::State& state)
{
    CLevelMapDoc doc;
    const int objects = int(state.range(0));
    MakeBigLevel(doc, objects / 2, objects - objects / 2);
    auto& children = doc.loader()->levelGroup->children;
    Wall* wall = nullptr;
    // One from the middle of the tree: neither end is a lucky case.
    for (std::size_t i = children.size() / 2; i < children.size() && !wall; ++i)
        wall = dynamic_cast<Wall*>(children[i].get());
    for (auto _ : state) {
        doc.Select(wall);
        doc.NudgeSelection(0.25f, 0);
        doc.EndGesture();
        doc.SetWallSize(wall, 2, 3);
        doc.DeleteSelection();
        doc.Undo();
        doc.Undo();
        doc.Undo();
    }
    state.counters["edits"] = benchmark::Counter(6, benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}
BENCHMARK(BM_SingleObjectEdits)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

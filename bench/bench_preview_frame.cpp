// The editor's 3D preview frame on Mesa's software renderer, at the pane's
// size in a 1280 x 800 main window (three fifths of the width and height):
// every shipped level, and generated levels of 5,000 to 50,000 walls and items
// (the second argument counts wall and item pairs), a drag of one object with
// both views drawn, and the plan view alone. With "--shots DIR" it writes the
// preview of every shipped level instead, to compare pictures before and
// after a change of the drawing.
#include "CLevelMapDoc.h"
#include "GlContext.h"
#include "RunBenchmarks.h"
#include "TestFiles.h"
#include "HeapTrimming.h"
#include "LevelFloor.h"
#include "LevelGroupNode.h"
#include "PlanDrawing.h"
#include "PreviewRender.h"
#include "PreviewDrawing.h"
#include "PreviewTextures.h"
#include "Wall.h"

#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <malloc.h>
#include <filesystem>
#include <unistd.h>

namespace {

constexpr int width = 768;
constexpr int height = 480;

GlContext& context()
{
    static GlContext gl{width, height};
    static bool ready = [] {
        KeepFreedHeapMemory(); // as the editor does
        if (chdir(COILRUN_BIN_DIR) != 0)
            std::perror("chdir");
        glViewport(0, 0, width, height);
        return true;
    }();
    (void)ready;
    return gl;
}

// The shared context, or the benchmark skipped when there is none.
bool contextReady(benchmark::State& state)
{
    if (context().valid())
        return true;
    state.SkipWithError("no GL context");
    return false;
}

// A square floor with pairs of a textured wall and an item on a grid (kinds:
// 0 both, 1 walls only, 2 items only): 2,500 pairs two units apart make the
// 100 x 100 level of 5,000 objects. Larger levels draw the grid closer, so
// that the floor stays within the preview's far plane (300 units deep, which
// a floor side of 169 reaches from the preview's eye) and the picture shows
// every object.
void buildBigLevel(CLevelMapDoc& doc, int kinds, int pairs = 2500)
{
    const int side = int(std::ceil(std::sqrt(double(pairs))));
    const float spacing = std::min(2.0f, 160.0f / float(side));
    const int floorSize = int(std::ceil(float(side) * spacing));
    doc.NewLevel();
    doc.SetFloorSize(floorSize, floorSize);
    const char* images[] = {"../data/Textures/Brick/brick.jpg", "../data/Textures/Wood/planks.jpg",
                            "../data/Textures/Stone/cobblestone.jpg"};
    std::string error;
    doc.AssignTexture(doc.loader()->levelFloor, "../data/Textures/Ground/grass.jpg", error);
    for (int i = 0; i < pairs; ++i) {
        float x = (float(i % side) - float(side - 1) / 2) * spacing;
        float z = (float(i / side) - float(side - 1) / 2) * spacing;
        if (kinds != 2) {
            Wall* wall = doc.BeginWall(x, z);
            doc.SetWallGeometry(wall, x, z, 0.6f * spacing, 0.2f * spacing);
            doc.EndWall(wall);
            doc.AssignTexture(wall, images[i % 3], error);
        }
        if (kinds != 1)
            doc.InsertItem(x + spacing / 2, z + spacing / 2);
    }
    doc.Select(nullptr);
}

// The plan view's frame of the level at its first zoom, as the plan view
// draws it but for the grid (a hundred lines), in the same pane size.
void planFrame(CLevelMapDoc& doc, PlanDrawing& plan)
{
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glClearColor(1, 1, 1, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    PlanDrawing::SetupState();
    PlanDrawing::LoadCamera(PlanCamera{0.05f, float(width) / height, 0, 0, width, height});
    plan.Draw(*doc.loader()->levelGroup);
    glPopAttrib();
}

// Bytes the process has allocated and not freed, mapped blocks included.
std::size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Lets the driver go of what it holds for the last frame drawn: the
// renderer's binned triangles and the buffers of the last draw are freed
// only when another frame is drawn.
void settleDriver()
{
    glBegin(GL_POINTS);
    glVertex3f(0, 0, 0);
    glEnd();
    glFinish();
}

void runFrames(benchmark::State& state, CLevelMapDoc& doc, bool withPlan = false)
{
    PlanDrawing plan;
    PreviewTextures textures(doc);
    PreviewDrawing drawing(doc);
    textures.Initialise();
    textures.Update(); // the level's textures are the table's, not the drawing's
    const Matrix4Rows identity = Trackball::Matrix(Quaternion{});
    doc.SetAnimating(true);
    settleDriver();
    const std::size_t heapBefore = heapInUse();
    RenderPreview(doc, textures, drawing, float(width) / height, 1.0f, identity);
    glFinish();
    // What drawing a frame takes, per object of the level group: what the
    // drawing keeps between frames and what the renderer holds for the frame
    // until the next one.
    const double objects = double(doc.loader()->levelGroup->children.size());
    const std::size_t heapAfter = heapInUse();
    for (auto _ : state) {
        doc.SetAnimationTime(doc.AnimationTime() + 0.016f);
        RenderPreview(doc, textures, drawing, float(width) / height, 1.0f, identity);
        if (withPlan)
            planFrame(doc, plan);
        glFinish();
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    // Of which the drawing's own between frames: its GL buffer objects (Mesa's
    // software renderer keeps them in the process's heap) and its bookkeeping.
    settleDriver();
    const std::size_t heapKept = heapInUse();
    const std::size_t bufferBytes = drawing.BufferBytes();
    drawing.Release();
    settleDriver();
    const std::size_t heapReleased = heapInUse();
    if (objects >= 1000) {
        state.counters["frameKBPerObject"] = double(heapAfter - std::min(heapAfter, heapBefore)) / 1024.0 / objects;
        state.counters["keptKBPerObject"] = double(heapKept - std::min(heapKept, heapReleased)) / 1024.0 / objects;
        state.counters["bufferKBPerObject"] = double(bufferBytes) / 1024.0 / objects;
    }
    textures.Release();
}

void BM_PreviewFrame(benchmark::State& state, const std::string& level)
{
    if (!contextReady(state))
        return;
    CLevelMapDoc doc;
    std::string error;
    if (!doc.OpenLevel(level, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    runFrames(state, doc);
}

void BM_PreviewFrameBigLevel(benchmark::State& state)
{
    if (!contextReady(state))
        return;
    CLevelMapDoc doc;
    buildBigLevel(doc, int(state.range(0)), int(state.range(1)));
    runFrames(state, doc);
}

// Both views drawing the big level in one frame, as while the selection is
// dragged in the plan view with the animation on.
void BM_PreviewAndPlanFrameBigLevel(benchmark::State& state)
{
    if (!contextReady(state))
        return;
    CLevelMapDoc doc;
    buildBigLevel(doc, 0, int(state.range(0)));
    runFrames(state, doc, true);
}
// One object dragged in the plan view of the big level: each step moves one
// wall through the document and draws both views, as a drag's mouse move does.
void BM_DragOneObjectBigLevel(benchmark::State& state)
{
    if (!contextReady(state))
        return;
    CLevelMapDoc doc;
    buildBigLevel(doc, 0);
    PlanDrawing plan;
    PreviewTextures textures(doc);
    PreviewDrawing drawing(doc);
    textures.Initialise();
    const Matrix4Rows identity = Trackball::Matrix(Quaternion{});
    auto& children = doc.loader()->levelGroup->children;
    Wall* wall = nullptr;
    for (std::size_t i = children.size() / 2; i < children.size() && !wall; ++i)
        wall = dynamic_cast<Wall*>(children[i].get());
    doc.Select(wall);
    RenderPreview(doc, textures, drawing, float(width) / height, 1.0f, identity);
    const float x = wall->x, z = wall->z;
    int step = 0;
    for (auto _ : state) {
        ++step;
        doc.MoveObject(wall, x + 0.25f * float(step % 8), z);
        RenderPreview(doc, textures, drawing, float(width) / height, 1.0f, identity);
        planFrame(doc, plan);
        glFinish();
    }
    // What the drag cost the buffers: objects sent again, and builds.
    state.counters["objectsSent"] = double(drawing.ObjectsSent());
    state.counters["builds"] = double(drawing.Builds());
    drawing.Release();
    textures.Release();
}
BENCHMARK(BM_DragOneObjectBigLevel)->Unit(benchmark::kMillisecond)->MinTime(3.0)->MeasureProcessCPUTime()->UseRealTime();

// The plan view alone, for the share of a frame it takes.
void BM_PlanFrameBigLevel(benchmark::State& state)
{
    if (!contextReady(state))
        return;
    CLevelMapDoc doc;
    buildBigLevel(doc, 0, int(state.range(0)));
    PlanDrawing plan;
    for (auto _ : state) {
        planFrame(doc, plan);
        glFinish();
    }
}
BENCHMARK(BM_PlanFrameBigLevel)->Arg(2500)->Arg(25000)->Unit(benchmark::kMillisecond)->MinTime(2.0)->MeasureProcessCPUTime()->UseRealTime();

BENCHMARK(BM_PreviewAndPlanFrameBigLevel)->Arg(2500)->Arg(25000)->Unit(benchmark::kMillisecond)->MinTime(3.0)->MeasureProcessCPUTime()->UseRealTime();
// Wall time is the figure, with the CPU time of all threads beside it: on a
// shared machine the wall time grows with the other processes' load.
BENCHMARK(BM_PreviewFrameBigLevel)->Args({0, 2500})->Args({1, 2500})->Args({2, 2500})->Args({0, 10000})->Args({0, 25000})->Unit(benchmark::kMillisecond)->MinTime(3.0)->MeasureProcessCPUTime()->UseRealTime();

int registerShippedLevels()
{
    const std::vector<std::filesystem::path> levels = shippedLevels();
    for (const auto& level : levels)
        benchmark::RegisterBenchmark(("BM_PreviewFrame/" + level.stem().string()).c_str(), BM_PreviewFrame,
                                     "../Levels/" + level.filename().string())
            ->Unit(benchmark::kMillisecond)
            ->MinTime(2.0)
            ->MeasureProcessCPUTime()
            ->UseRealTime();
    return 0;
}
const int shippedLevelsRegistered = registerShippedLevels();

// Writes the preview of doc at time to path as a binary PPM file.
bool writeShot(CLevelMapDoc& doc, PreviewTextures& textures, PreviewDrawing& drawing, float time,
               const std::string& path)
{
    doc.SetAnimationTime(time);
    RenderPreview(doc, textures, drawing, float(width) / height, 1.0f, Trackball::Matrix(Quaternion{}));
    glFinish();
    return writeFramePpm(path, width, height);
}

// Writes the preview of every shipped level at two moments of its animation
// (level-time.ppm), and of the generated levels of 5,000 and 50,000 objects
// (generated-pairs.ppm), to dir: the pictures to compare before and after a
// change of the drawing.
int writeShots(const std::string& dir)
{
    if (!context().valid()) {
        std::fprintf(stderr, "no GL context\n");
        return 1;
    }
    const std::vector<std::filesystem::path> levels = shippedLevels();
    auto shoot = [&](CLevelMapDoc& doc, const std::string& name, std::initializer_list<float> times) {
        PreviewTextures textures(doc);
        PreviewDrawing drawing(doc);
        textures.Initialise();
        bool ok = true;
        for (float time : times) {
            char suffix[32];
            std::snprintf(suffix, sizeof suffix, "-%.1f.ppm", double(time));
            ok = ok && writeShot(doc, textures, drawing, time, dir + "/" + name + suffix);
        }
        drawing.Release();
        textures.Release();
        return ok;
    };
    for (const auto& level : levels) {
        CLevelMapDoc doc;
        std::string error;
        if (!doc.OpenLevel(level.string(), error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        if (!shoot(doc, level.stem().string(), {0.0f, 1.3f}))
            return 1;
    }
    for (int pairs : {2500, 25000}) {
        CLevelMapDoc doc;
        buildBigLevel(doc, 0, pairs);
        if (!shoot(doc, "generated-" + std::to_string(pairs), {0.5f}))
            return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--shots") {
        if (chdir(COILRUN_BIN_DIR) != 0)
            std::perror("chdir");
        std::string dir = argv[2];
        return writeShots(dir);
    }
    return runBenchmarks(argc, argv);
}

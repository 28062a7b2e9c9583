// The game's frame on Mesa's software renderer at 1920 x 1080 and 800 x 600
// on every shipped level, beside a bare clear of the same size in the same
// run; the load of the default level with its textures, and the level list
// at 40,000 levels. With "--shots DIR" it writes a frame of every shipped level
// to DIR instead (writeShots).
#include "BitmapFont.h"
#include "GameArt.h"
#include "GameFrame.h"
#include "GameLevel.h"
#include "GameMenu.h"
#include "GlContext.h"
#include "RunBenchmarks.h"
#include "TestFiles.h"
#include "StillMenuHost.h"

#include <GL/freeglut.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>
#include <unistd.h>

namespace {

// One surface of the largest size; the smaller frames use a corner of it.
constexpr int largestWidth = 1920;
constexpr int largestHeight = 1080;
constexpr int width = 800;
constexpr int height = 600;

struct Game {
    GlContext gl{largestWidth, largestHeight};
    BitmapFont font;

    Game()
    {
        if (chdir(COILRUN_BIN_DIR) != 0)
            std::perror("chdir");
        loadGameArt(font);
        glViewport(0, 0, width, height);
    }
};

Game& game()
{
    static Game g;
    return g;
}

// The frame's area alone: the viewport, and the clear limited to it.
void clearArea(int w, int h, GLbitfield mask = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT)
{
    glViewport(0, 0, w, h);
    glScissor(0, 0, w, h);
    glEnable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 0);
    glClear(mask);
    glDisable(GL_SCISSOR_TEST);
}

// The shared context and a quiet game level loaded from path; false (the
// benchmark skipped) when either cannot be had.
bool loadLevel(benchmark::State& state, GameLevel& level, const std::string& path = GameLevel::firstLevelPath)
{
    if (!game().gl.valid()) {
        state.SkipWithError("no GL context");
        return false;
    }
    level.warnings = nullptr;
    level.skippedText = nullptr;
    if (!level.loadLevel(path)) {
        state.SkipWithError("cannot load the level");
        return false;
    }
    return true;
}

// The renderer compiles a shader for each new combination of state it
// meets, which takes far longer than a frame: not part of the figure.
template <typename Frame>
void warmUp(Frame frame)
{
    for (int i = 0; i < 10; ++i)
        frame();
}

void addFrameRate(benchmark::State& state)
{
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// The reference: what a frame costs the renderer with nothing in it.
void BM_BareClear(benchmark::State& state)
{
    if (!game().gl.valid()) {
        state.SkipWithError("no GL context");
        return;
    }
    for (auto _ : state) {
        clearArea(int(state.range(0)), int(state.range(1)));
        glFinish();
    }
    addFrameRate(state);
}

// How a game is played for the frame benches.
enum class Play {
    Steady,  // the camera stays: the level's still part is kept
    Whole,   // the same, with the whole level drawn in every frame (the reference)
    Turning, // the camera moves a little every frame: neither the sky nor the still part can be kept
};

// A game being played on the level at path, in a frame of w x h.
void playFrames(benchmark::State& state, const std::string& path, int w, int h, Play how)
{
    const bool turning = how == Play::Turning;
    GameLevel level(true);
    if (!loadLevel(state, level, path))
        return;
    level.stillScene.enabled = how != Play::Whole;
    Game& g = game();
    level.newGame();
    level.paused = false;
    std::FILE* status = std::fopen("/dev/null", "w");
    int frame = 0;
    auto play = [&] {
        if (turning)
            level.cameraAngleY = (++frame % 2) ? 0.01f : 0.0f;
        const FrameView view{w, h, false};
        clearArea(w, h, frameClearMask(level, view));
        drawGameFrame(level, nullptr, g.font, view, 16, status);
        glFinish();
        if (level.paused) // a fatal contact: play on, the frame's work stays the same
            level.paused = false;
    };
    warmUp(play);
    for (auto _ : state)
        play();
    std::fclose(status);
    addFrameRate(state);
}

// The menu shown over the default level, which keeps animating behind it.
void BM_MenuFrame(benchmark::State& state)
{
    GameLevel level(true);
    if (!loadLevel(state, level))
        return;
    const int w = int(state.range(0)), h = int(state.range(1));
    StillMenuHost host(w, h, false);
    GameMenu menu(host);
    menu.showMainMenu();
    menu.visible = true;
    auto show = [&] {
        const FrameView view{w, h, false};
        clearArea(w, h, frameClearMask(level, view));
        drawGameFrame(level, &menu, game().font, view, 16, nullptr);
        glFinish();
    };
    warmUp(show);
    for (auto _ : state)
        show();
    addFrameRate(state);
}

// Wall time is the figure: the rasteriser runs in its own threads, which CPU
// time misses; the CPU time of all threads stands beside it.
void frameOptions(benchmark::internal::Benchmark* b)
{
    b->Args({largestWidth, largestHeight})
        ->Args({width, height})
        ->Unit(benchmark::kMillisecond)
        ->MinTime(2.0)
        ->Repetitions(3)
        ->MeasureProcessCPUTime()
        ->UseRealTime();
}
BENCHMARK(BM_BareClear)->Apply(frameOptions);
BENCHMARK(BM_MenuFrame)->Apply(frameOptions);

int registerShippedLevels()
{
    const std::vector<std::filesystem::path> levels = shippedLevels();
    const std::pair<const char*, Play> plays[] = {
        {"BM_Frame/", Play::Steady}, {"BM_FrameWhole/", Play::Whole}, {"BM_FrameTurning/", Play::Turning}};
    for (const auto& level : levels)
        for (const auto& [prefix, how] : plays) {
            std::string name = prefix + level.stem().string();
            std::string path = "../Levels/" + level.filename().string();
            benchmark::RegisterBenchmark(name.c_str(), [path, how](benchmark::State& state) {
                playFrames(state, path, int(state.range(0)), int(state.range(1)), how);
            })->Apply(frameOptions);
        }
    return 0;
}
const int shippedLevelsRegistered = registerShippedLevels();

void BM_LoadDefaultLevel(benchmark::State& state)
{
    GameLevel level(true);
    if (!loadLevel(state, level))
        return;
    for (auto _ : state) {
        if (!level.loadLevel(GameLevel::firstLevelPath)) {
            state.SkipWithError("cannot load the default level");
            return;
        }
        glFinish();
    }
}
BENCHMARK(BM_LoadDefaultLevel)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3);

// The menu over the level with a level list of 40,000 entries, and the opening
// of that list from a directory of as many files.

constexpr int listLength = 40000;

// The argument is the number of levels listed: a frame should cost the same
// for 100 as for 40,000, since only the rows that fit the window are drawn.
void BM_FrameWithLevelList(benchmark::State& state)
{
    GameLevel level(true);
    if (!loadLevel(state, level))
        return;
    StillMenuHost host(width, height, false);
    GameMenu menu(host);
    menu.lineHeight = 16;
    std::vector<std::string> list;
    for (int i = 0; i < state.range(0); ++i)
        list.push_back("level" + std::to_string(i) + ".xml");
    list.push_back("Main Menu");
    menu.setMenu("LOAD LEVEL", list);
    menu.visible = true;
    menu.input(MenuInput::Up); // the selection at the far end of the list
    for (auto _ : state) {
        const FrameView view{width, height, false};
        clearArea(width, height, frameClearMask(level, view));
        drawGameFrame(level, &menu, game().font, view, 16, nullptr);
        glFinish();
    }
}
BENCHMARK(BM_FrameWithLevelList)
    ->Arg(100)
    ->Arg(listLength)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(100)
    ->Repetitions(3)
    ->UseRealTime();

void BM_OpenLongLevelList(benchmark::State& state)
{
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "coilrun-bench-levels";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    for (int i = 0; i < listLength; ++i)
        std::ofstream(dir / ("level" + std::to_string(i) + ".xml"));
    StillMenuHost host(width, height, false);
    GameMenu menu(host);
    menu.levelsDirectories = {dir.string() + "/"};
    for (auto _ : state) {
        menu.showMainMenu();
        menu.currentEntry = 1; // Load Level
        menu.activate();
        benchmark::DoNotOptimize(menu.entries.data());
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_OpenLongLevelList)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

// Writes a frame of every shipped level while playing, at 1920 x 1080 and
// 800 x 600 (level-WxH.ppm), to dir: the pictures to compare before and after
// a change of the drawing. The clock and the frame times are fixed, as in a
// simulated run; the snake turns left after half a second and the camera turns
// after one, so that the sky is drawn anew once and kept for the rest.
int writeShots(const std::string& dir)
{
    if (!game().gl.valid()) {
        std::fprintf(stderr, "no GL context\n");
        return 1;
    }
    const std::vector<std::filesystem::path> levels = shippedLevels();
    for (const auto& path : levels)
        for (auto [w, h] : {std::pair{largestWidth, largestHeight}, std::pair{width, height}}) {
            GameLevel level(true);
            level.warnings = nullptr;
            level.skippedText = nullptr;
            if (!level.loadLevel("../Levels/" + path.filename().string())) {
                std::fprintf(stderr, "%s: cannot load\n", path.c_str());
                return 1;
            }
            level.newGame();
            level.paused = false;
            for (int frame = 0; frame < 90; ++frame) {
                if (frame == 30)
                    level.input(GameInput::TurnLeft);
                if (frame == 60)
                    level.input(GameInput::ViewLeft);
                const FrameView view{w, h, false};
                clearArea(w, h, frameClearMask(level, view));
                drawGameFrame(level, nullptr, game().font, view, 16, nullptr);
                level.paused = false;
            }
            glFinish();
            const std::string name = dir + "/" + path.stem().string() + "-" + std::to_string(w) + "x" +
                                     std::to_string(h) + ".ppm";
            if (!writeFramePpm(name, w, h))
                return 1;
        }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--shots")
        return writeShots(argv[2]);
    return runBenchmarks(argc, argv);
}

// The game's frame on Mesa's software renderer at 800 x 600, the load of the
// default level with its textures, and the level list at 40,000 levels.
#include "BitmapFont.h"
#include "GameArt.h"
#include "GameFrame.h"
#include "GameLevel.h"
#include "GameMenu.h"
#include "GlContext.h"
#include "StillMenuHost.h"

#include <GL/freeglut.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <unistd.h>

namespace {

constexpr int width = 800;
constexpr int height = 600;

struct Game {
    GlContext gl{width, height};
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

// The shared context and a quiet game level loaded from the default level;
// false (the benchmark skipped) when either cannot be had.
bool loadDefaultLevel(benchmark::State& state, GameLevel& level)
{
    if (!game().gl.valid()) {
        state.SkipWithError("no GL context");
        return false;
    }
    level.warnings = nullptr;
    level.skippedText = nullptr;
    if (!level.loadLevel(GameLevel::firstLevelPath)) {
        state.SkipWithError("cannot load the default level");
        return false;
    }
    return true;
}

void BM_Frame(benchmark::State& state)
{
    GameLevel level(true);
    if (!loadDefaultLevel(state, level))
        return;
    Game& g = game();
    level.newGame();
    level.paused = false;
    std::FILE* status = std::fopen("/dev/null", "w");
    for (auto _ : state) {
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        drawGameFrame(level, nullptr, g.font, FrameView{width, height, false}, 16, status);
        glFinish();
        if (level.paused) // a fatal contact: play on, the frame's work stays the same
            level.paused = false;
    }
    std::fclose(status);
}
// Wall time is the figure: the rasteriser runs in its own threads, which CPU time misses.
BENCHMARK(BM_Frame)->Unit(benchmark::kMillisecond)->Iterations(300)->Repetitions(3)->UseRealTime();

void BM_LoadDefaultLevel(benchmark::State& state)
{
    GameLevel level(true);
    if (!loadDefaultLevel(state, level))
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
    if (!loadDefaultLevel(state, level))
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
    menu.onSpecialKey(GLUT_KEY_UP); // the selection at the far end of the list
    for (auto _ : state) {
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        drawGameFrame(level, &menu, game().font, FrameView{width, height, false}, 16, nullptr);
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

} // namespace

BENCHMARK_MAIN();

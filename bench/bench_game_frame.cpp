// The game's frame on Mesa's software renderer at 800 x 600, and the load of the
// default level with its textures.
#include "BitmapFont.h"
#include "GameArt.h"
#include "GameFrame.h"
#include "GameLevel.h"
#include "GlContext.h"

#include <benchmark/benchmark.h>

#include <cstdio>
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

} // namespace

BENCHMARK_MAIN();

// One game step (snake update, wrap, contact pass) on generated levels with
// many walls and a zigzagging snake of about 60 body pieces.
#include "GameLevel.h"
#include "LevelFileHead.h"
#include "LevelGroupNode.h"
#include "LevelLoader.h"
#include "Snake.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// A 200 by 100 floor with the walls in two fields left and right of the snake's lane.
std::string writeLevel(int walls)
{
    std::string path = (std::filesystem::temp_directory_path() / ("bench_game_step_" + std::to_string(walls) + ".xml")).string();
    std::FILE* file = std::fopen(path.c_str(), "w");
    writeLevelFileHead(file, 3, 200, 100);
    const int columns = 40;
    const int rows = (walls + 2 * columns - 1) / (2 * columns);
    for (int i = 0; i < walls; ++i) {
        int side = i % 2 ? 1 : -1;
        int column = (i / 2) % columns;
        int row = (i / 2) / columns;
        float x = float(side) * (8.0f + float(column) * 2.2f);
        float z = -48.0f + float(row) * (96.0f / float(rows));
        std::fprintf(file, "<Wall CenterX=\"%f\" CenterZ=\"%f\" Width=\"1\" Depth=\"1\" OrientationAngle=\"%d\" />\n",
                     double(x), double(z), (i * 7) % 360);
    }
    std::fprintf(file, "</LevelGroupNode>\n</CSGGroup>\n");
    std::fclose(file);
    return path;
}

void BM_GameStep(benchmark::State& state)
{
    const int walls = int(state.range(0));
    const std::string path = writeLevel(walls);
    GameLevel level(false);
    level.warnings = nullptr;
    level.skippedText = nullptr;
    if (!level.loadLevel(path)) {
        state.SkipWithError("level did not load");
        return;
    }
    std::filesystem::remove(path);
    Snake& snake = *level.snake();
    CSGGroup& group = *level.loader->levelGroup;
    const float width = 200, depth = 100;
    long step = 0;
    // Left, right, right, left: the heading swings about 0, so the snake keeps to its lane.
    auto advance = [&] {
        if (step % 8 == 0) {
            long turn = (step / 8) % 4;
            (turn == 0 || turn == 3) ? snake.turnLeft() : snake.turnRight();
        }
        ++step;
        snake.update(16);
        snake.wrap(width, depth);
        return level.detectContacts(group, level.players.front());
    };
    for (int i = 0; i < 2000; ++i)
        advance();
    bool hit = false;
    for (auto _ : state)
        hit |= advance();
    state.counters["segments"] = double(snake.segments.size());
    state.counters["walls"] = walls;
    if (hit)
        state.SkipWithError("the snake hit something: the step was cut short");
}

} // namespace

BENCHMARK(BM_GameStep)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();

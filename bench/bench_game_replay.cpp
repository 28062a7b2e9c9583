// What recording a game costs: each frame and key appended to the record (on
// the frame's path), and the record of a ten-minute game turned into its text
// (on the store's thread, at the game's end). The frame share is the cost of
// one recorded frame against a frame of a 60 Hz display.
#include "GameLevel.h"
#include "LevelFileHead.h"
#include "Replay.h"
#include "ReplayRecorder.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

constexpr double frameAt60HzNs = 1e9 / 60;

std::string writeLevel()
{
    std::string path = (std::filesystem::temp_directory_path() / "bench_game_replay.xml").string();
    std::FILE* file = std::fopen(path.c_str(), "w");
    writeLevelFileHead(file, 5, 40, 30);
    std::fputs("</LevelGroupNode>\n</CSGGroup>\n", file);
    std::fclose(file);
    return path;
}

struct Recording {
    GameLevel level{false};
    ReplayRecorder recorder;
    Recording()
    {
        level.warnings = nullptr;
        level.skippedText = nullptr;
        level.loadLevel(writeLevel());
        recorder.newGame(level);
        // Frames of a game that waits for Space are all alike.
        level.input(GameInput::Start);
    }
};

// Frame times that change every frame (16, 17, 16, 17 ms, as a 60 Hz display
// gives them): no two frames join into a run, the record's worst case; a key
// every 30 frames.
void BM_RecordFrame(benchmark::State& state)
{
    Recording game;
    long long frames = 0;
    for (auto _ : state) {
        game.recorder.frame(game.level, 16 + int(frames & 1), true);
        if (frames % 30 == 0)
            game.recorder.key(GameInput::TurnLeft);
        ++frames;
        // A day of frames at most in one record, as a game may last.
        if (frames == 5'000'000) {
            state.PauseTiming();
            benchmark::DoNotOptimize(game.recorder.finish(game.level, Replay::Ending::Quit));
            game.recorder.newGame(game.level);
            frames = 0;
            state.ResumeTiming();
        }
    }
    // Seconds per recorded frame over a hundredth of a 60 Hz frame: the share in percent.
    state.counters["frame_share_percent"] = benchmark::Counter(
        frameAt60HzNs * 1e-9 / 100, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RecordFrame);

// The text of a ten-minute game at 60 Hz: 36,000 frames and 1,200 keys.
void BM_ReplayText(benchmark::State& state)
{
    Replay replay;
    for (int i = 0; i < 36000; ++i) {
        replay.addFrame(16 + (i & 1), true);
        if (i % 30 == 0)
            replay.keys.push_back({i, GameInput::TurnRight});
    }
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string text = replay.text();
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_ReplayText)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

// What computer snakes cost on the default level: a whole game step alone and
// with five computer snakes, and the five decisions by themselves.
#include "GameLevel.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

const std::string defaultLevel = std::string(COILRUN_SOURCE_DIR) + "/Levels/ground.xml";

// A game under way on the default level.
bool startGame(GameLevel& level, int computers, benchmark::State& state)
{
    level.warnings = nullptr;
    level.skippedText = nullptr;
    if (!level.loadLevel(defaultLevel)) {
        state.SkipWithError("the default level did not load");
        return false;
    }
    level.setPlayers(1, computers, ComputerSkill::Hard);
    level.newGame();
    level.input(GameInput::Start);
    return true;
}

// Every snake keeps a life, so that none leaves the floor however long the benchmark runs.
void keepGoing(GameLevel& level)
{
    for (Player& player : level.players)
        player.lives = 5;
    if (level.paused)
        level.input(GameInput::Start);
}

void BM_GameStepWithComputers(benchmark::State& state)
{
    GameLevel level(false);
    if (!startGame(level, int(state.range(0)), state))
        return;
    for (auto _ : state) {
        keepGoing(level);
        level.update(20);
    }
    state.counters["snakes"] = double(level.players.size());
}

void BM_ComputerDecisions(benchmark::State& state)
{
    GameLevel level(false);
    if (!startGame(level, 5, state))
        return;
    for (int i = 0; i < 500; ++i) {
        keepGoing(level);
        level.update(20);
    }
    // Each decision is taken on a fresh step: a snake that has just started a
    // turn decides nothing until it ends.
    for (auto _ : state) {
        state.PauseTiming();
        keepGoing(level);
        level.update(20);
        state.ResumeTiming();
        level.steerComputers();
    }
}

} // namespace

BENCHMARK(BM_GameStepWithComputers)->Arg(0)->Arg(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ComputerDecisions)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();

#pragma once

#include <benchmark/benchmark.h>

// Google Benchmark's own main, for the benches that look at their arguments
// first: runs the benchmarks the command line asks for. Returns 1, running
// nothing, for an argument it does not know.
inline int runBenchmarks(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

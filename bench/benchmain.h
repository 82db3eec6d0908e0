#pragma once
// The parts of a benchmark program's main that every program repeats.
#include <utility>
#include <vector>

#include <QByteArray>
#include <QtGlobal>

#include <benchmark/benchmark.h>

#include "ratioreport.h"

namespace lumo::bench {

// Widgets drawn without a display, so that the programs run on a build machine.
inline void UseOffscreenPlatform()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
}

// Runs the benchmarks the command line selects, then prints the ratio of each pair of
// program and bare peer that ran (ratioreport.h); false when the command line holds an
// argument that the benchmark library does not know (reported), so main returns 1.
inline bool RunSelectedBenchmarks(int* argc, char** argv, std::vector<RatioPair> pairs = {})
{
    return RunWithRatios(argc, argv, std::move(pairs));
}

} // namespace lumo::bench

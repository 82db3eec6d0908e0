#pragma once
// The parts of a benchmark program's main that every program repeats.
#include <QByteArray>
#include <QtGlobal>

#include <benchmark/benchmark.h>

namespace lumo::bench {

// Widgets drawn without a display, so that the programs run on a build machine.
inline void UseOffscreenPlatform()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
}

// Runs the benchmarks the command line selects; false when it holds an argument that the
// benchmark library does not know (reported), so main returns 1.
inline bool RunSelectedBenchmarks(int* argc, char** argv)
{
    benchmark::Initialize(argc, argv);
    if (benchmark::ReportUnrecognizedArguments(*argc, argv))
        return false;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return true;
}

} // namespace lumo::bench

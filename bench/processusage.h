#pragma once
// What the whole process (every thread of it) has used so far: processor time and context
// switches, and the most memory it held. Where the program's side and its bare peer do their work on different threads
// (a worker and a fake device beside the benchmark's own thread), the benchmark's "CPU" column
// counts only its own thread; these figures count them all, and on a machine shared with
// other work they tell more than the wall clock does.
#include <cstdlib>
#include <fstream>
#include <string>

#include <sys/resource.h>

#include <benchmark/benchmark.h>

#include "ratioreport.h"

namespace lumo::bench {

struct ProcessUsage
{
    double cpuMs = 0;
    double switches = 0; // voluntary and involuntary

    static ProcessUsage Now()
    {
        rusage usage{};
        ::getrusage(RUSAGE_SELF, &usage);
        const auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
        return {ms(usage.ru_utime) + ms(usage.ru_stime),
                static_cast<double>(usage.ru_nvcsw + usage.ru_nivcsw)};
    }
};

// The most memory the process has held resident so far ("VmHWM" in /proc/self/status), in
// KiB; 0 where the system does not tell it.
inline double PeakResidentKiB()
{
    constexpr char kField[] = "VmHWM:";
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(kField, 0) == 0)
            return std::strtod(line.c_str() + sizeof(kField) - 1, nullptr);
    }
    return 0;
}

// Puts what the process used since `start` into the counters "cpu_us" and "switches", per
// iteration; the ratio reporter sets the two sides' "cpu_us" beside each other.
inline void CountProcessUsage(benchmark::State& state, const ProcessUsage& start)
{
    const ProcessUsage end = ProcessUsage::Now();
    state.counters[kProcessCpuCounter] =
        benchmark::Counter((end.cpuMs - start.cpuMs) * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["switches"] =
        benchmark::Counter(end.switches - start.switches, benchmark::Counter::kAvgIterations);
}

} // namespace lumo::bench

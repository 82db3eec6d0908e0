#pragma once
// Benchmarks that set the program's work beside a bare peer doing the same work come in pairs.
// Each side is measured in its own benchmark run, both in one program run; at the end the
// reporter prints each pair's ratio of real time per iteration, computed from those two runs
// alone, so a ratio never mixes a figure of this run with one another run left behind; and the
// ratio of the process's processor time where both sides count it.
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

namespace lumo::bench {

// Benchmark function names; runs of the two with the same arguments form a pair.
struct RatioPair
{
    std::string subject;
    std::string peer;
};

// The counter of the process's processor time per iteration in microseconds
// (processusage.h); where both sides of a pair give it, its ratio is printed too.
inline constexpr char kProcessCpuCounter[] = "cpu_us";

class RatioReporter final : public benchmark::ConsoleReporter
{
public:
    explicit RatioReporter(std::vector<RatioPair> pairs) : pairs_(std::move(pairs)) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations == 0)
                continue;
            Side& side = sides_[run.run_name.function_name][run.run_name.args];
            side.seconds += run.real_accumulated_time;
            side.iterations += static_cast<double>(run.iterations);
            const auto cpu = run.counters.find(kProcessCpuCounter);
            if (cpu != run.counters.end())
                side.processCpuUs += cpu->second.value * static_cast<double>(run.iterations);
        }
    }

    void Finalize() override
    {
        for (const RatioPair& pair : pairs_) {
            const auto subject = sides_.find(pair.subject);
            const auto peer = sides_.find(pair.peer);
            if (subject == sides_.end() || peer == sides_.end())
                continue;
            for (const auto& [args, mine] : subject->second) {
                const auto bare = peer->second.find(args);
                if (bare == peer->second.end() || bare->second.Mean() <= 0)
                    continue;
                const std::string suffix = args.empty() ? std::string() : "/" + args;
                std::printf("ratio %s%s / %s%s: %.3f (%.3f ms / %.3f ms)\n", pair.subject.c_str(),
                            suffix.c_str(), pair.peer.c_str(), suffix.c_str(),
                            mine.Mean() / bare->second.Mean(), mine.Mean() * 1e3,
                            bare->second.Mean() * 1e3);
                if (mine.CpuMean() > 0 && bare->second.CpuMean() > 0)
                    std::printf("process cpu ratio %s%s / %s%s: %.3f (%.1f us / %.1f us)\n",
                                pair.subject.c_str(), suffix.c_str(), pair.peer.c_str(),
                                suffix.c_str(), mine.CpuMean() / bare->second.CpuMean(),
                                mine.CpuMean(), bare->second.CpuMean());
            }
        }
        std::fflush(stdout);
        ConsoleReporter::Finalize();
    }

private:
    struct Side
    {
        double seconds = 0;
        double iterations = 0;
        double processCpuUs = 0; // of every thread, when the benchmark counts it
        double Mean() const { return iterations > 0 ? seconds / iterations : 0; }
        double CpuMean() const { return iterations > 0 ? processCpuUs / iterations : 0; }
    };

    std::vector<RatioPair> pairs_;
    // By function name, then by arguments.
    std::map<std::string, std::map<std::string, Side>> sides_;
};

// Runs the benchmarks the command line selects and prints the ratios of the pairs that ran;
// false when the command line holds an argument the benchmark library does not know.
inline bool RunWithRatios(int* argc, char** argv, std::vector<RatioPair> pairs)
{
    benchmark::Initialize(argc, argv);
    if (benchmark::ReportUnrecognizedArguments(*argc, argv))
        return false;
    if (pairs.empty()) {
        // The reporter --benchmark_format asks for.
        benchmark::RunSpecifiedBenchmarks();
    } else {
        RatioReporter reporter(std::move(pairs));
        benchmark::RunSpecifiedBenchmarks(&reporter);
    }
    benchmark::Shutdown();
    return true;
}

} // namespace lumo::bench

// Saving a settings file as the program saves it: one value written, then the file's contents
// for the profile taken. A file whose one section's name is half of it ("[LLL...]" above
// "k00000001=1" lines) beside a file of the same size and the same lines below a short
// section: the writer orders and groups the lines by section, and a save that is linear in the
// file whatever its shape keeps the ratio near 1.
#include <cstdio>
#include <string>

#include <benchmark/benchmark.h>

#include "platform/iniprofile.h"
#include "ratioreport.h"

namespace {

constexpr std::size_t kMiB = 1u << 20;

// Lines "k00000000=1", ... below the section, up to size bytes.
std::string KeysBelow(const std::string& section, std::size_t size)
{
    std::string file = "[" + section + "]\n";
    char line[32];
    for (unsigned i = 0; file.size() < size; ++i) {
        std::snprintf(line, sizeof line, "k%08u=1\n", i);
        file += line;
    }
    return file;
}

void Save(benchmark::State& state, const std::string& section)
{
    const auto size = static_cast<std::size_t>(state.range(0)) * kMiB;
    lumo::IniProfile profile(KeysBelow(section, size));
    int value = 2;
    for (auto _ : state) {
        profile.WriteInt(section, "k00000001", value++);
        benchmark::DoNotOptimize(profile.Take().contents.size());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(size));
}

void BM_SaveLongSection(benchmark::State& state)
{
    Save(state, std::string(static_cast<std::size_t>(state.range(0)) * kMiB / 2, 'L'));
}
BENCHMARK(BM_SaveLongSection)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);

void BM_SavePlainKeys(benchmark::State& state)
{
    Save(state, "a");
}
BENCHMARK(BM_SavePlainKeys)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return lumo::bench::RunWithRatios(&argc, argv, {{"BM_SaveLongSection", "BM_SavePlainKeys"}})
               ? 0
               : 1;
}

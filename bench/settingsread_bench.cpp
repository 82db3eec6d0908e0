// Reading a settings file of 8 MiB as the program reads it at start-up (the file parsed into a
// profile and one value looked up, so that the profile's index is built): a file that is one
// hand-edited list of commas ("k=,,,,...") beside a file of plain keys ("k00001=v", one a line).
// The plain keys are the fair peer: the same number of bytes, each line a value of the kind
// the program writes, so the ratio says what the bytes of a list cost beyond those of ordinary
// values; a reader that is linear in its input whatever the bytes keeps it near 1.
//
// Besides the time, each side counts the bytes its reading allocated and the most it held at
// once, per byte of the file ("alloc_per_file_byte", "peak_per_file_byte"), from this program's
// own operator new and delete.
#include <malloc.h>

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <new>
#include <string>

#include <benchmark/benchmark.h>

#include "platform/iniprofile.h"
#include "ratioreport.h"

namespace {

// What the program's heap holds, as counted by the operators below.
std::atomic<std::size_t> gAllocated{0};
std::atomic<std::size_t> gLive{0};
std::atomic<std::size_t> gPeak{0};

void* Allocate(std::size_t size)
{
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr)
        throw std::bad_alloc();
    const std::size_t usable = ::malloc_usable_size(block);
    gAllocated += usable;
    const std::size_t live = gLive += usable;
    std::size_t peak = gPeak.load();
    while (live > peak && !gPeak.compare_exchange_weak(peak, live)) {
    }
    return block;
}

void Release(void* block) noexcept
{
    if (block == nullptr)
        return;
    gLive -= ::malloc_usable_size(block);
    std::free(block);
}

constexpr std::size_t kFileSize = 8u << 20;

std::string CommasFile()
{
    std::string file = "[a]\nk=";
    file.append(kFileSize - file.size(), ',');
    return file;
}

std::string PlainKeysFile()
{
    std::string file = "[a]\n";
    char line[32];
    for (unsigned i = 0; file.size() < kFileSize; ++i) {
        std::snprintf(line, sizeof line, "k%05u=v\n", i);
        file += line;
    }
    file.resize(kFileSize);
    return file;
}

void ReadFile(benchmark::State& state, const std::string& file)
{
    std::size_t allocated = 0;
    std::size_t peak = 0;
    for (auto _ : state) {
        const std::size_t allocatedBefore = gAllocated.load();
        const std::size_t liveBefore = gLive.load();
        gPeak = liveBefore;
        {
            const lumo::IniProfile profile(file);
            benchmark::DoNotOptimize(profile.HasValue("a", "k"));
        }
        allocated += gAllocated.load() - allocatedBefore;
        peak += gPeak.load() - liveBefore;
    }
    const auto perFileByte = [&state](std::size_t bytes) {
        return static_cast<double>(bytes) / static_cast<double>(state.iterations()) /
               static_cast<double>(kFileSize);
    };
    state.counters["alloc_per_file_byte"] = perFileByte(allocated);
    state.counters["peak_per_file_byte"] = perFileByte(peak);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kFileSize));
}

void BM_ReadCommas(benchmark::State& state)
{
    ReadFile(state, CommasFile());
}
BENCHMARK(BM_ReadCommas)->Unit(benchmark::kMillisecond);

void BM_ReadPlainKeys(benchmark::State& state)
{
    ReadFile(state, PlainKeysFile());
}
BENCHMARK(BM_ReadPlainKeys)->Unit(benchmark::kMillisecond);

} // namespace

void* operator new(std::size_t size)
{
    return Allocate(size);
}

void* operator new[](std::size_t size)
{
    return Allocate(size);
}

void operator delete(void* block) noexcept
{
    Release(block);
}

void operator delete[](void* block) noexcept
{
    Release(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    Release(block);
}

void operator delete[](void* block, std::size_t) noexcept
{
    Release(block);
}

int main(int argc, char** argv)
{
    return lumo::bench::RunWithRatios(&argc, argv, {{"BM_ReadCommas", "BM_ReadPlainKeys"}}) ? 0 : 1;
}

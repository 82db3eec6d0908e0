// Reading a settings file of 8 MiB as the program reads it at start-up (the file parsed into a
// profile and one value looked up, so that the profile's index is built): a file that is one
// hand-edited list of commas ("k=,,,,...") beside a file of plain keys ("k00001=v", one a line).
// The plain keys are the fair peer: the same number of bytes, each line a value of the kind
// the program writes, so the ratio says what the bytes of a list cost beyond those of ordinary
// values; a reader that is linear in its input whatever the bytes keeps it near 1.
//
// Keys of many parts (one key nested "a\a\a...", one key of empty parts "k\\\\..."), a
// section of many parts ("[a\a\a...]" above one key), and sections of many parts that share
// parts in one spelling or several ("[a\a\...\x]" and "[A\A\...\x]") are read beside
// QSettings reading the same file, where Qt is at hand: the peer that earlier versions of the
// program read the file with.
//
// Besides the time, each side counts the bytes its reading allocated and the most it held at
// once, per byte of the file ("alloc_per_file_byte", "peak_per_file_byte"), from this program's
// own operator new and delete; and how far the resident set grew at most ("peak_rss_mb"), which
// counts Qt's allocations too.
#include <malloc.h>

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <new>
#include <string>
#include <string_view>

#include <benchmark/benchmark.h>

#include "platform/iniprofile.h"
#include "ratioreport.h"

#ifdef LUMO_BENCH_QSETTINGS
#include <QSettings>
#include <QString>
#include <QTemporaryDir>
#endif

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

// A line of /proc/self/status in bytes ("VmRSS", "VmHWM"), or 0.
std::size_t StatusBytes(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string name;
    std::size_t kib = 0;
    while (status >> name) {
        if (name == field + ":" && status >> kib)
            return kib * 1024;
        status.ignore(1 << 16, '\n');
    }
    return 0;
}

// How far the resident set grew at most while read ran, in MB; the heap's free room is given
// back first, and the kernel's high-water mark set to the present.
double PeakRssGrowthMb(const std::function<void()>& read)
{
    ::malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
    const std::size_t start = StatusBytes("VmRSS");
    read();
    const std::size_t peak = StatusBytes("VmHWM");
    return peak > start ? static_cast<double>(peak - start) / 1e6 : 0;
}

void ReadFile(benchmark::State& state, const std::string& file)
{
    const auto read = [&file] {
        const lumo::IniProfile profile(file);
        benchmark::DoNotOptimize(profile.HasValue("a", "k"));
    };
    std::size_t allocated = 0;
    std::size_t peak = 0;
    for (auto _ : state) {
        const std::size_t allocatedBefore = gAllocated.load();
        const std::size_t liveBefore = gLive.load();
        gPeak = liveBefore;
        read();
        allocated += gAllocated.load() - allocatedBefore;
        peak += gPeak.load() - liveBefore;
    }
    const auto perFileByte = [&state, &file](std::size_t bytes) {
        return static_cast<double>(bytes) / static_cast<double>(state.iterations()) /
               static_cast<double>(file.size());
    };
    state.counters["alloc_per_file_byte"] = perFileByte(allocated);
    state.counters["peak_per_file_byte"] = perFileByte(peak);
    state.counters["peak_rss_mb"] = PeakRssGrowthMb(read);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(file.size()));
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

// One key of many parts below one section: "[a]" and "a\a\...\a=1" (nested), or
// "k\\\\...=1" (every part but the first empty).
std::string ManyPartsFile(std::string_view part)
{
    std::string file = "[a]\nk";
    while (file.size() + part.size() + 3 <= kFileSize)
        file += part;
    file += "=1\n";
    return file;
}

void BM_ReadNested(benchmark::State& state)
{
    ReadFile(state, ManyPartsFile("\\a"));
}
BENCHMARK(BM_ReadNested)->Unit(benchmark::kMillisecond);

void BM_ReadEmptyParts(benchmark::State& state)
{
    ReadFile(state, ManyPartsFile("\\"));
}
BENCHMARK(BM_ReadEmptyParts)->Unit(benchmark::kMillisecond);

// One section of many parts above one key: "[a\a\...\a]" and "k=1".
std::string NestedSectionFile()
{
    constexpr std::string_view kEnd = "]\nk=1\n";
    std::string file = "[a";
    while (file.size() + 2 + kEnd.size() <= kFileSize)
        file += "\\a";
    file += kEnd;
    return file;
}

void BM_ReadNestedSection(benchmark::State& state)
{
    ReadFile(state, NestedSectionFile());
}
BENCHMARK(BM_ReadNestedSection)->Unit(benchmark::kMillisecond);

// Sections nested a part every two bytes that share parts in one spelling of their case or in
// several, each shape read beside QSettings (its number the benchmark's argument, its name the
// label).
enum SharedNesting : std::int64_t
{
    kTwoPartingAtTheirLast,   // "[a\...\a\x]" and "[a\...\a\y]", each half the file
    kTwoSpellings,            // "[a\...\a\x]" and "[A\...\A\x]"
    kGrowing,                 // "[a\]", "[a\a\]", ... up to 2000 parts, and again from one
    kManyPartingAtTheirEnds,  // "[a\...\a\b0]", "[a\...\a\b1]", ... 4000 parts deep
    kBranchingOffOne,         // "[a\...\a]" 2000 parts deep, and "[a\b]", "[a\a\b]", ...
    kSpellingsPartingHalfway, // "[a\...\B\...\a\x]" and "[a\...\b\...\a\x]"
    kKeyBelowASpelling, // "[a\...\a\x]" above "a\...\a\k" and "[a\...\a\x\A\...\A\a]" above "K"
    kNameSpellings, // "[a]" above "A\...\A\NAME", and every spelling of "name" below "[a\a\...\a]"
    kSharedNestingShapes,
};

constexpr std::string_view kSharedNestingNames[] = {
    "two parting at their last",  "two spellings",      "growing",
    "many parting at their ends", "branching off one",  "spellings parting halfway",
    "a key below a spelling",     "a name's spellings",
};

// A part repeated, each followed by '\', up to about size bytes.
std::string Nest(std::string_view part, std::size_t size)
{
    std::string out;
    while (out.size() + part.size() + 1 <= size)
        (out += part) += '\\';
    return out;
}

std::string Joined(std::initializer_list<std::string_view> pieces)
{
    std::string out;
    for (const std::string_view piece : pieces)
        out += piece;
    return out;
}

std::string SharedNestingFile(std::int64_t shape)
{
    constexpr std::size_t kHalf = kFileSize / 2 - 16;
    constexpr std::size_t kDepth = 2000;
    const std::string half = Nest("a", kHalf);
    const std::string quarter = Nest("a", kHalf / 2);
    std::string file;
    switch (shape) {
    case kTwoPartingAtTheirLast:
        return Joined({"[", half, "x]\nk=1\n[", half, "y]\nk=1\n"});
    case kTwoSpellings:
        return Joined({"[", half, "x]\nk=1\n[", Nest("A", kHalf), "x]\nk=1\n"});
    case kGrowing:
        for (std::string path = "a\\"; file.size() < kFileSize;
             path = path.size() < 2 * kDepth ? path + "a\\" : "a\\")
            file += Joined({"[", path, "]\nk=1\n"});
        return file;
    case kManyPartingAtTheirEnds:
        for (int i = 0; file.size() < kFileSize; ++i)
            file += Joined({"[", Nest("a", 4 * kDepth), "b", std::to_string(i), "]\nk=1\n"});
        return file;
    case kBranchingOffOne:
        file = Joined({"[", Nest("a", 2 * kDepth), "a]\nk=1\n"});
        for (std::string path = "a\\"; file.size() < kFileSize;
             path = path.size() < 2 * kDepth ? path + "a\\" : "a\\")
            file += Joined({"[", path, "b]\nk=1\n"});
        return file;
    case kSpellingsPartingHalfway:
        return Joined(
            {"[", quarter, "B\\", quarter, "x]\nk=1\n[", quarter, "b\\", quarter, "x]\nk=1\n"});
    case kKeyBelowASpelling:
        return Joined({"[", quarter, "x]\n", quarter, "k=1\n[", quarter, "x\\",
                       Nest("A", kHalf / 2 - 2), "a]\nK=1\n"});
    default: {
        // Every spelling of a name of 16 letters, below a section whose key spells it first.
        constexpr unsigned kLetters = 16;
        std::string names;
        for (unsigned spelling = 0; spelling < 1u << kLetters; ++spelling) {
            std::string name(kLetters, 'n');
            for (unsigned letter = 0; letter < kLetters; ++letter)
                name[letter] = (spelling >> letter & 1) != 0 ? 'N' : 'n';
            (names += name) += "=1\n";
        }
        const std::size_t nest = (kFileSize - names.size()) / 2 - 32;
        const std::string below = Nest("a", nest);
        return Joined({"[a]\n", Nest("A", nest), std::string(kLetters, 'N'), "=1\n[a\\",
                       std::string_view(below).substr(0, below.size() - 1), "]\n", names});
    }
    }
}

void BM_ReadSharedNesting(benchmark::State& state)
{
    state.SetLabel(std::string(kSharedNestingNames[state.range(0)]));
    ReadFile(state, SharedNestingFile(state.range(0)));
}
BENCHMARK(BM_ReadSharedNesting)
    ->DenseRange(0, kSharedNestingShapes - 1)
    ->Unit(benchmark::kMillisecond);

#ifdef LUMO_BENCH_QSETTINGS
// QSettings reading the same file, and one value looked up. QSettings keeps what it read of a
// path, so each reading has a path of its own.
void QSettingsRead(benchmark::State& state, const std::string& file)
{
    const QTemporaryDir dir;
    int count = 0;
    const auto put = [&] {
        const QString path = dir.filePath(QString::number(count++) + ".ini");
        std::ofstream(path.toStdString(), std::ios::binary) << file;
        return path;
    };
    const auto read = [](const QString& path) {
        const QSettings settings(path, QSettings::IniFormat);
        benchmark::DoNotOptimize(settings.contains("a/k"));
    };
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = put();
        state.ResumeTiming();
        read(path);
    }
    const QString path = put();
    state.counters["peak_rss_mb"] = PeakRssGrowthMb([&] { read(path); });
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(file.size()));
}

void BM_QSettingsNested(benchmark::State& state)
{
    QSettingsRead(state, ManyPartsFile("\\a"));
}
BENCHMARK(BM_QSettingsNested)->Unit(benchmark::kMillisecond);

void BM_QSettingsEmptyParts(benchmark::State& state)
{
    QSettingsRead(state, ManyPartsFile("\\"));
}
BENCHMARK(BM_QSettingsEmptyParts)->Unit(benchmark::kMillisecond);

void BM_QSettingsNestedSection(benchmark::State& state)
{
    QSettingsRead(state, NestedSectionFile());
}
BENCHMARK(BM_QSettingsNestedSection)->Unit(benchmark::kMillisecond);

void BM_QSettingsSharedNesting(benchmark::State& state)
{
    state.SetLabel(std::string(kSharedNestingNames[state.range(0)]));
    QSettingsRead(state, SharedNestingFile(state.range(0)));
}
BENCHMARK(BM_QSettingsSharedNesting)
    ->DenseRange(0, kSharedNestingShapes - 1)
    ->Unit(benchmark::kMillisecond);
#endif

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
    return lumo::bench::RunWithRatios(&argc, argv,
                                      {{"BM_ReadCommas", "BM_ReadPlainKeys"},
                                       {"BM_ReadNested", "BM_QSettingsNested"},
                                       {"BM_ReadEmptyParts", "BM_QSettingsEmptyParts"},
                                       {"BM_ReadNestedSection", "BM_QSettingsNestedSection"},
                                       {"BM_ReadSharedNesting", "BM_QSettingsSharedNesting"}})
               ? 0
               : 1;
}

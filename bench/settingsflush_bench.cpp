// A save of the settings as the running program makes it, beside QSettings saving the same file:
// with 10,000 and 40,000 stored logins in the file (a section of its own for each device, as the
// login dialog stores them: 2.8 and 11.3 MB), one value changes (the catalog shown or hidden by
// Ctrl+T) and the whole file is written: through the program's profile (its Flush: the file's
// text made, written beside it and renamed over it), and through QSettings (setValue and sync)
// on a copy of its own. Each side opens its copy once and saves once before the timing starts,
// so that both hold every section parsed, as after the program's first save.
//
// In the program, saves are seconds apart, and what a save allocated has gone back to the
// system before the next one (glibc trims the top of its heap when a large block is freed): a
// save pays for touching its memory anew, page by page. The cold pairs give the memory back
// before each save (malloc_trim, untimed), as the program finds it; the warm pairs save again
// and again as a loop would, which hides that cost. Each save's minor page faults are counted
// ("faults"), and the processor time of the whole process ("cpu_us", whose ratio is printed
// beside that of the time).
#include <malloc.h>

#include <sys/resource.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include <QSettings>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "processusage.h"
#include "qtplatform/settingsprofile.h"
#include "ratioreport.h"
#include "support/storedlogins.h"

namespace {

constexpr std::uint32_t kFirstAddress = 0x0A000001; // 10.0.0.1
constexpr int kSaves = 7;
// The value Ctrl+T writes (Windows\NavBars\Visible), as the main window keeps it.
constexpr char kSection[] = "Windows\\NavBars";
constexpr char kName[] = "Visible";
constexpr char kQSettingsKey[] = "Windows/NavBars/Visible";

enum Memory : std::int64_t
{
    kWarm = 0,
    kCold = 1,
};

// The settings file with the stored logins, written once for each count as the program writes
// it; each side saves a copy of its own.
class StoredLoginsFiles
{
public:
    std::string PathFor(int logins)
    {
        auto made = paths_.find(logins);
        if (made != paths_.end())
            return made->second;
        const QString path = dir_.filePath(QStringLiteral("LUMOedit-%1.ini").arg(logins));
        {
            lumo::SettingsProfile settings(path);
            settings.WriteInt(kSection, kName, 1);
            for (int i = 0; i < logins; ++i)
                lumo::test::StoreLogin(settings, kFirstAddress + static_cast<std::uint32_t>(i),
                                       "operator", "secret");
            if (!settings.Flush())
                std::fprintf(stderr, "the settings file could not be made\n");
        }
        return paths_[logins] = path.toStdString();
    }

    QString CopyFor(int logins, const char* side)
    {
        const std::string source = PathFor(logins);
        const QString copy = dir_.filePath(QString::fromLatin1(side) + QStringLiteral(".ini"));
        std::filesystem::copy_file(source, copy.toStdString(),
                                   std::filesystem::copy_options::overwrite_existing);
        return copy;
    }

private:
    QTemporaryDir dir_;
    std::map<int, std::string> paths_;
};

StoredLoginsFiles& Files()
{
    static StoredLoginsFiles files;
    return files;
}

long MinorFaults()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Saves side kSaves times, each after one changed value: save(side, value) makes the change and
// writes the file. Arguments: the stored logins, then kWarm or kCold.
template <typename Side, typename Save>
void MeasureSaves(benchmark::State& state, Side& side, Save save)
{
    const bool cold = state.range(1) == kCold;
    int value = 0;
    save(side, ++value % 2); // every section parsed, as after the first save
    long faults = 0;
    const lumo::bench::ProcessUsage start = lumo::bench::ProcessUsage::Now();
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            ::malloc_trim(0);
            state.ResumeTiming();
        }
        const long before = MinorFaults();
        save(side, ++value % 2);
        faults += MinorFaults() - before;
    }
    lumo::bench::CountProcessUsage(state, start);
    state.counters["faults"] =
        benchmark::Counter(static_cast<double>(faults), benchmark::Counter::kAvgIterations);
    state.counters["file_mb"] = static_cast<double>(std::filesystem::file_size(
                                    Files().PathFor(static_cast<int>(state.range(0))))) /
                                1e6;
}

void BM_ProfileSave(benchmark::State& state)
{
    lumo::SettingsProfile profile(Files().CopyFor(static_cast<int>(state.range(0)), "profile"));
    MeasureSaves(state, profile, [&state](lumo::SettingsProfile& side, int value) {
        side.WriteInt(kSection, kName, value);
        if (!side.Flush())
            state.SkipWithError("the profile could not save");
    });
}

void BM_QSettingsSave(benchmark::State& state)
{
    QSettings settings(Files().CopyFor(static_cast<int>(state.range(0)), "qsettings"),
                       QSettings::IniFormat);
    MeasureSaves(state, settings, [&state](QSettings& side, int value) {
        side.setValue(QString::fromLatin1(kQSettingsKey), value);
        side.sync();
        if (side.status() != QSettings::NoError)
            state.SkipWithError("QSettings could not save");
    });
}

void SaveArguments(benchmark::internal::Benchmark* bench)
{
    bench->ArgNames({"logins", "cold"});
    for (const std::int64_t logins : {10000, 40000})
        for (const std::int64_t memory : {kCold, kWarm})
            bench->Args({logins, memory});
    bench->Iterations(kSaves)->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(BM_ProfileSave)->Apply(SaveArguments);
BENCHMARK(BM_QSettingsSave)->Apply(SaveArguments);

} // namespace

int main(int argc, char** argv)
{
    return lumo::bench::RunWithRatios(&argc, argv, {{"BM_ProfileSave", "BM_QSettingsSave"}}) ? 0
                                                                                             : 1;
}

// The heap that the program's settings hold, with 40,000 stored logins in the settings file (a
// section of its own for each device, as the login dialog stores them: 11.7 MB), beside QSettings
// holding the same file: the peer that earlier versions of the program kept their settings in,
// and the least any reader keeps of it (every key and value, parsed). Each side opens its own
// copy of the file and reads it whole, as the program does at start-up (the profile looks one
// value up, which builds its index; QSettings lists its groups, which parses every section of
// the file, where one value looked up would parse its own section alone and keep the text of
// the others), then saves one changed value; the heap each holds is measured after the opening
// ("held_mib") and after the save ("held_after_save_mib"), while it is still open; the time of
// the save, untimed by the benchmark, is given as "save_ms".
//
// The heap is glibc's count of what it has handed out and not taken back (mallinfo2), small
// blocks and those of pages of their own alike, so it counts Qt's allocations as well as the
// program's. At the end the ratios of the program's heap to QSettings' are printed; the time
// ratio is that of opening the file and looking one value up.
#include <malloc.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <QSettings>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "qtplatform/settingsprofile.h"
#include "ratioreport.h"
#include "support/storedlogins.h"

namespace {

constexpr int kStoredLogins = 40000;
constexpr std::uint32_t kFirstAddress = 0x0A000001; // 10.0.0.1
constexpr double kMiB = 1024.0 * 1024.0;
constexpr char kSection[] = "Bench";
constexpr char kName[] = "Counter";

std::size_t HeapInUse()
{
    const struct mallinfo2 info = ::mallinfo2();
    return info.uordblks + info.hblkhd;
}

double MiB(std::size_t bytes)
{
    return static_cast<double>(bytes) / kMiB;
}

// The settings file with the stored logins, written once as the program writes it; each side
// reads a copy of its own.
class StoredLoginsFile
{
public:
    StoredLoginsFile()
    {
        const QString path = dir_.filePath(QStringLiteral("LUMOedit.ini"));
        lumo::SettingsProfile settings(path);
        for (int i = 0; i < kStoredLogins; ++i)
            lumo::test::StoreLogin(settings, kFirstAddress + static_cast<std::uint32_t>(i),
                                   "operator", "secret");
        settings.Flush();
        path_ = path.toStdString();
    }

    QString CopyFor(const char* side) const
    {
        const QString copy = dir_.filePath(QString::fromLatin1(side) + QStringLiteral(".ini"));
        std::filesystem::copy_file(path_, copy.toStdString(),
                                   std::filesystem::copy_options::overwrite_existing);
        return copy;
    }

    std::uintmax_t Size() const { return std::filesystem::file_size(path_); }

private:
    QTemporaryDir dir_;
    std::string path_;
};

const StoredLoginsFile& File()
{
    static const StoredLoginsFile file;
    return file;
}

// The heap each side held at its last iteration, for the ratios at the end.
struct Held
{
    double opened = 0;
    double saved = 0;
};
Held gProfile;
Held gQSettings;

// Opens the file with open(path) (timed), then saves one changed value with save(side, n); the
// heap held after each is counted, and the time of the save.
template <typename Open, typename Save>
void MeasureHeld(benchmark::State& state, const char* sideName, Held& held, Open open, Save save)
{
    const QString path = File().CopyFor(sideName);
    int counter = 0;
    double saveMs = 0;
    for (auto _ : state) {
        const std::size_t before = HeapInUse();
        auto side = open(path);
        state.PauseTiming();
        held.opened = MiB(HeapInUse() - before);
        const auto saveStart = std::chrono::steady_clock::now();
        save(*side, ++counter);
        saveMs +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - saveStart)
                .count();
        held.saved = MiB(HeapInUse() - before);
        side.reset();
        state.ResumeTiming();
    }
    state.counters["held_mib"] = held.opened;
    state.counters["held_after_save_mib"] = held.saved;
    state.counters["save_ms"] = saveMs / static_cast<double>(state.iterations());
    state.counters["file_mb"] = static_cast<double>(File().Size()) / 1e6;
}

void BM_SettingsProfileHeld(benchmark::State& state)
{
    MeasureHeld(
        state, "profile", gProfile,
        [](const QString& path) {
            auto profile = std::make_unique<lumo::SettingsProfile>(path);
            benchmark::DoNotOptimize(profile->HasValue(kSection, kName));
            return profile;
        },
        [](lumo::SettingsProfile& profile, int value) {
            profile.WriteInt(kSection, kName, value);
            if (!profile.Flush())
                std::fprintf(stderr, "the profile could not save\n");
        });
}
BENCHMARK(BM_SettingsProfileHeld)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_QSettingsHeld(benchmark::State& state)
{
    const QString key = QString::fromLatin1(kSection) + u'/' + QString::fromLatin1(kName);
    MeasureHeld(
        state, "qsettings", gQSettings,
        [](const QString& path) {
            auto settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
            benchmark::DoNotOptimize(settings->childGroups().size());
            return settings;
        },
        [&key](QSettings& settings, int value) {
            settings.setValue(key, value);
            settings.sync();
            if (settings.status() != QSettings::NoError)
                std::fprintf(stderr, "QSettings could not save\n");
        });
}
BENCHMARK(BM_QSettingsHeld)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    if (!lumo::bench::RunWithRatios(&argc, argv, {{"BM_SettingsProfileHeld", "BM_QSettingsHeld"}}))
        return 1;
    if (gProfile.opened > 0 && gQSettings.opened > 0 && gQSettings.saved > 0)
        std::printf("heap ratio SettingsProfile / QSettings at %d stored logins: opened %.3f "
                    "(%.1f MiB / %.1f MiB), after a save %.3f (%.1f MiB / %.1f MiB)\n",
                    kStoredLogins, gProfile.opened / gQSettings.opened, gProfile.opened,
                    gQSettings.opened, gProfile.saved / gQSettings.saved, gProfile.saved,
                    gQSettings.saved);
    return 0;
}

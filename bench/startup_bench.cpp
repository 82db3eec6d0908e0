// Start-up to the first painted main window on catalogs of 1,000 and of 10,000 devices: as a
// user's grows (each device under "All Devices", its type group and one of 10 collections,
// every branch shown), the larger one also with a stored login for each device (a section of
// its own in the settings file, read at start-up with the catalog's devices); and flat (each
// device once, under "All Devices"). LUMOedit's start-up with -nologo (the same steps as the program's main) against a bare Qt program that
// shows a QMainWindow with a tool bar, a status bar and a QTreeWidget filled from the same
// catalog file (catalog_baretree.h: read, parsed with the same XML library, one item for every
// shown node). The bare side is the fair peer because it does the least any program must do to
// show that file in a window: it starts a process and a QApplication, reads and parses the same
// bytes and shows the same items, so the ratio is what LUMOedit spends beyond that (settings,
// devices and logins, its views, menus and pictures). Each iteration starts a new process (this
// program in a child mode) on the offscreen platform and stops the clock when the child
// reports its first paint; LUMOedit and the bare program take turns. LUMOedit runs without its
// presence poller, which starts after the window and would only send polls to the catalog's
// addresses. The ratio is LUMOedit's time over the bare program's at the same device count; the
// bare program shows the catalog alone, with or without logins, since showing it needs none.
// Each child also reports its peak resident memory at its first paint. What a catalog device
// costs in memory is LUMOedit's peak at the benchmark's catalog less its peak at a catalog of
// no devices (the default tree, the same settings), over the number of devices: the part of
// the peak that grows with the catalog, without the fixed cost of Qt and the program. The bare
// program's figure is taken the same way beside it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QProcess>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QTreeWidget>

#include "app/lumeditapp.h"
#include "benchmain.h"
#include "catalog_baretree.h"
#include "catalogfile.h"
#include "model/lumsettings.h"
#include "processusage.h"
#include "qtplatform/settingsprofile.h"
#include "support/storedlogins.h"

namespace {

constexpr char kChildFlag[] = "--startup-child=";
constexpr char kProgramDirVariable[] = "LUMO_STARTUP_PROGRAM_DIR";
constexpr char kCatalogPathVariable[] = "LUMO_STARTUP_CATALOG";
constexpr int kTimeoutMs = 30000;

// Reports the first paint of any widget of a main window and ends the event loop.
class FirstPaint final : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!painted_ && event->type() == QEvent::Paint) {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (widget && qobject_cast<QMainWindow*>(widget->window())) {
                painted_ = true;
                // What the process has worked so far, all its threads: on a machine shared
                // with other work this tells more than the wall clock; and the most memory it
                // has held until now.
                std::printf("painted %.6f %.0f\n", lumo::bench::ProcessUsage::Now().cpuMs / 1e3,
                            lumo::bench::PeakResidentKiB());
                std::fflush(stdout);
                QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
            }
        }
        return false;
    }

private:
    bool painted_ = false;
};

int RunBareWindow()
{
    QMainWindow window;
    auto* tools = window.addToolBar(QStringLiteral("Standard"));
    tools->addAction(QStringLiteral("New"));
    tools->addAction(QStringLiteral("About"));
    window.setStatusBar(new QStatusBar);
    auto* tree = new QTreeWidget;
    tree->setHeaderHidden(true);
    if (!lumo::bench::FillTreeFromCatalogFile(
            *tree, qEnvironmentVariable(kCatalogPathVariable).toStdString()))
        return 1;
    window.setCentralWidget(tree);
    window.showMaximized();
    return QApplication::exec();
}

int RunLumoedit()
{
    lumo::AppEnvironment environment = lumo::AppEnvironment::FromApplication();
    environment.arguments = {QStringLiteral("-nologo")};
    environment.programDirectory = qEnvironmentVariable(kProgramDirVariable);
    environment.startPresencePoller = false;
    lumo::CLumeditApp app(environment);
    if (!app.InitInstance())
        return 1;
    const int code = QApplication::exec();
    app.OnAppExit();
    return app.ExitInstance(code);
}

int RunChild(const QString& which, int argc, char** argv)
{
    QApplication application(argc, argv);
    FirstPaint firstPaint;
    application.installEventFilter(&firstPaint);
    return which == QStringLiteral("lumoedit") ? RunLumoedit() : RunBareWindow();
}

class StartupFixture
{
public:
    StartupFixture(int devices, bool logins, bool flat = false) : catalog_(devices, flat)
    {
        QDir(root_.path()).mkpath(QStringLiteral("program"));
        QDir(root_.path()).mkpath(QStringLiteral("run"));
        QFile::setPermissions(QDir(root_.path()).filePath(QStringLiteral("run")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                  QFileDevice::ExeOwner);
        environment_ = QProcessEnvironment::systemEnvironment();
        environment_.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment_.insert(QStringLiteral("XDG_CONFIG_HOME"), Path("config"));
        environment_.insert(QStringLiteral("XDG_DATA_HOME"), Path("data"));
        environment_.insert(QStringLiteral("XDG_RUNTIME_DIR"), Path("run"));
        environment_.insert(QString::fromLatin1(kProgramDirVariable), Path("program"));
        environment_.insert(QString::fromLatin1(kCatalogPathVariable),
                            QString::fromStdString(catalog_.Path()));
        // The program's catalog, every branch shown, as the bare program shows every node.
        lumo::SettingsProfile settings(
            QDir(Path("config")).filePath(QStringLiteral("Rzmyzg/LUMOedit.ini")));
        settings.WriteString(lumo::kSettingsDirectoriesSection, "DeviceCatalogDirectory",
                             catalog_.Directory());
        settings.WriteInt(lumo::kSettingsCatalogSection, "ShowByDeviceType", 1);
        settings.WriteInt(lumo::kSettingsCatalogSection, "ShowCollections", 1);
        for (int i = 0; logins && i < devices; ++i)
            lumo::test::StoreLogin(settings, lumo::bench::DeviceAddress(i), "operator", "secret");
        settings.Flush();
    }

    struct Start
    {
        double wall = -1;    // seconds from the start of the child to its first paint; < 0: none
        double cpu = -1;     // the child's processor time until then
        double peakKiB = -1; // the most memory the child held resident until then
    };

    Start Run(const char* which)
    {
        QProcess child;
        child.setProcessEnvironment(environment_);
        child.setProgram(QCoreApplication::applicationFilePath());
        child.setArguments({QString::fromLatin1(kChildFlag) + QString::fromLatin1(which)});
        const auto start = std::chrono::steady_clock::now();
        child.start();
        QByteArray output;
        while (!output.contains('\n') && child.waitForReadyRead(kTimeoutMs))
            output += child.readAll();
        const auto end = std::chrono::steady_clock::now();
        child.waitForFinished(kTimeoutMs);
        Start result;
        const QList<QByteArray> words = output.simplified().split(' ');
        if (words.size() == 3 && words[0] == "painted") {
            result.wall = std::chrono::duration<double>(end - start).count();
            result.cpu = words[1].toDouble();
            result.peakKiB = words[2].toDouble();
        }
        return result;
    }

private:
    QString Path(const char* name) const
    {
        return QDir(root_.path()).filePath(QString::fromLatin1(name));
    }

    QTemporaryDir root_;
    lumo::bench::CatalogFile catalog_;
    QProcessEnvironment environment_;
};

// The peaks of both programs on a catalog of no devices, from a few starts each (the peak of a
// start on the same files varies little); < 0 when a child did not paint.
struct EmptyCatalogPeaks
{
    double lumoeditKiB = -1;
    double bareKiB = -1;
};

EmptyCatalogPeaks MeasureEmptyCatalogPeaks(bool logins)
{
    constexpr int kStarts = 3;
    StartupFixture empty(0, logins);
    empty.Run("lumoedit");
    empty.Run("bare");
    EmptyCatalogPeaks sums{0, 0};
    for (int i = 0; i < kStarts; ++i) {
        const StartupFixture::Start program = empty.Run("lumoedit");
        const StartupFixture::Start peer = empty.Run("bare");
        if (program.wall < 0 || peer.wall < 0)
            return {};
        sums.lumoeditKiB += program.peakKiB;
        sums.bareKiB += peer.peakKiB;
    }
    return {sums.lumoeditKiB / kStarts, sums.bareKiB / kStarts};
}

// Each iteration starts LUMOedit and then the bare program, so that a machine whose load
// changes during the run weighs on both sides alike. The iteration time is LUMOedit's; the
// counters give the bare program's mean time, the ratio of the two sums of wall-clock time and
// the ratio of the two sums of processor time (steadier where other work shares the machine);
// the two programs' mean peak memory, and what each catalog device adds to it.
void BM_Startup(benchmark::State& state)
{
    constexpr double kKiBPerMiB = 1024;
    const int devices = static_cast<int>(state.range(0));
    const bool logins = state.range(1) != 0;
    const EmptyCatalogPeaks empty = MeasureEmptyCatalogPeaks(logins);
    if (empty.lumoeditKiB < 0) {
        state.SkipWithError("a child did not paint on the empty catalog");
        return;
    }
    StartupFixture fixture(devices, logins, state.range(2) != 0);
    // The first starts write the settings, make the directories and warm the file cache.
    fixture.Run("lumoedit");
    fixture.Run("bare");
    StartupFixture::Start lumoedit{0, 0, 0};
    StartupFixture::Start bare{0, 0, 0};
    for (auto _ : state) {
        const StartupFixture::Start program = fixture.Run("lumoedit");
        const StartupFixture::Start peer = fixture.Run("bare");
        if (program.wall < 0 || peer.wall < 0) {
            state.SkipWithError("a child did not paint");
            return;
        }
        lumoedit.wall += program.wall;
        lumoedit.cpu += program.cpu;
        lumoedit.peakKiB += program.peakKiB;
        bare.wall += peer.wall;
        bare.cpu += peer.cpu;
        bare.peakKiB += peer.peakKiB;
        state.SetIterationTime(program.wall);
    }
    if (bare.wall > 0 && bare.cpu > 0) {
        const auto iterations = static_cast<double>(state.iterations());
        const double lumoeditPeak = lumoedit.peakKiB / iterations;
        const double barePeak = bare.peakKiB / iterations;
        state.counters["bare_ms"] =
            benchmark::Counter(bare.wall * 1000, benchmark::Counter::kAvgIterations);
        state.counters["ratio"] = lumoedit.wall / bare.wall;
        state.counters["cpu_ratio"] = lumoedit.cpu / bare.cpu;
        state.counters["peak_MiB"] = lumoeditPeak / kKiBPerMiB;
        state.counters["bare_peak_MiB"] = barePeak / kKiBPerMiB;
        state.counters["KiB_per_device"] = (lumoeditPeak - empty.lumoeditKiB) / devices;
        state.counters["bare_KiB_per_device"] = (barePeak - empty.bareKiB) / devices;
    }
}
BENCHMARK(BM_Startup)
    ->ArgNames({"devices", "logins", "flat"})
    ->Args({1000, 0, 0})
    ->Args({10000, 0, 0})
    ->Args({10000, 1, 0})
    ->Args({1000, 0, 1})
    ->Args({10000, 0, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && QByteArray(argv[1]).startsWith(kChildFlag))
        return RunChild(QString::fromLocal8Bit(argv[1] + sizeof(kChildFlag) - 1), argc, argv);
    QCoreApplication application(argc, argv);
    return lumo::bench::RunSelectedBenchmarks(&argc, argv) ? 0 : 1;
}

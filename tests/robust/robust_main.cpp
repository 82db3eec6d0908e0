// The robustness run: the whole program in this process (offscreen) against fake devices, one
// of them misbehaving, driven by seeded random input for a given time, then closed. It fails
// (non-zero exit, abort) on a lost pending change or a hang, and under the sanitizers on any
// report; every failure names the seed and the step.
//
//   lumo_robust --seed N [--seconds S] [--stall-seconds T]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include <sys/stat.h>

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "app/lumeditapp.h"
#include "comm/lumsessionbase.h"
#include "fakefleet.h"
#include "model/devicetypes.h"
#include "pendingguard.h"
#include "randomuser.h"
#include "sim/simcatalog.h"
#include "sim/simfirmwareimage.h"
#include "support/xdgsandbox.h"
#include "watchdog.h"

namespace {

using namespace lumo;
using namespace lumo::robust;

constexpr unsigned kDeviceTypes = 5;

struct Options
{
    std::uint32_t seed = 0;
    bool seedGiven = false;
    int seconds = 60;
    int stallSeconds = 20;
};

int Usage()
{
    std::fprintf(stderr,
                 "usage: lumo_robust --seed N [--seconds S (60)] [--stall-seconds T (20)]\n");
    return 2;
}

bool ParseNumber(const char* text, long long low, long long high, long long* value)
{
    char* end = nullptr;
    *value = std::strtoll(text, &end, 10);
    return *text != '\0' && *end == '\0' && *value >= low && *value <= high;
}

bool ParseOptions(int argc, char** argv, Options* options)
{
    for (int index = 1; index < argc; ++index) {
        const std::string_view name = argv[index];
        if (index + 1 >= argc)
            return false;
        long long value = 0;
        const char* text = argv[++index];
        if (name == "--seed" && ParseNumber(text, 0, 0xFFFFFFFFLL, &value)) {
            options->seed = static_cast<std::uint32_t>(value);
            options->seedGiven = true;
        } else if (name == "--seconds" && ParseNumber(text, 1, 24 * 3600, &value)) {
            options->seconds = static_cast<int>(value);
        } else if (name == "--stall-seconds" && ParseNumber(text, 1, 3600, &value)) {
            options->stallSeconds = static_cast<int>(value);
        } else {
            return false;
        }
    }
    return options->seedGiven;
}

bool WriteText(const QString& path, const QByteArray& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// The settings file of the run: the first device is shown and connected at start, and every
// directory is the run's own.
bool WriteSettings(const QString& path, std::uint32_t lastDevice, const QDir& root)
{
    QByteArray text = "[Settings]\n";
    text += "Devices\\LastDevice=" + QByteArray::number(lastDevice) + "\n";
    text += "Devices\\AutoConnect=1\n";
    text += "Directories\\DeviceCatalogDirectory=" + root.filePath("catalog").toUtf8() + "\n";
    text += "Directories\\DeviceFilesDirectory=" + root.filePath("data/SETUPS").toUtf8() + "\n";
    text += "Directories\\FirmwareFilesDirectory=" + root.filePath("data/FIRMWARE").toUtf8() + "\n";
    return QDir().mkpath(QFileInfo(path).path()) && WriteText(path, text);
}

// A valid firmware image for every device type where the download dialog looks first, and
// files that do not read, for the file dialogs to choose.
bool WriteFiles(const QDir& root)
{
    for (unsigned type = 0; type < kDeviceTypes; ++type) {
        const QString folder = root.filePath(QStringLiteral("data/FIRMWARE/") +
                                             QString::fromStdString(GetDeviceTypeName(type)));
        if (!QDir().mkpath(folder))
            return false;
        const QString file =
            QDir(folder).filePath(QString::fromStdString(GetFirmwareFileName(type)));
        if (!sim::WriteFirmwareFile(
                file.toStdString(),
                sim::MakeFirmwareImage(4096 + 512 * type, static_cast<std::uint8_t>(type + 1))))
            return false;
    }
    return QDir().mkpath(root.filePath("data/SETUPS")) &&
           WriteText(root.filePath("data/SETUPS/broken.lmn"), "<?xml version=\"1.0\"?><DEVICE><") &&
           WriteText(root.filePath("data/SETUPS/empty.lmn"), QByteArray()) &&
           WriteText(root.filePath("data/FIRMWARE/broken.bib"), QByteArray(300, '\x5a'));
}

// QTest reports every mouse event a widget did not take; the program's own warnings stay.
void FilterMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (message.contains(QLatin1String("not accepted by receiving widget")) ||
        message.contains(QLatin1String("This plugin does not support")))
        return;
    if (type == QtDebugMsg || type == QtInfoMsg)
        return;
    static int shown = 0;
    if (++shown <= 200)
        std::fprintf(stderr, "qt: %s\n", qPrintable(message));
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!ParseOptions(argc, argv, &options))
        return Usage();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir temporary;
    const QDir root(temporary.path());
    // Everything the run writes, Qt's own files (file dialog history) included, stays in the
    // run's directory: never the user's, and each seed starts from the same state.
    std::optional<test::XdgSandbox> sandbox;
    if (temporary.isValid())
        sandbox.emplace(root.filePath("xdg"));
    qInstallMessageHandler(FilterMessages);
    QApplication application(argc, argv);
    // Exit and Close Window may end the last main window; the run opens a new one.
    QApplication::setQuitOnLastWindowClosed(false);

    if (!temporary.isValid() || !root.mkpath("program") || !root.mkpath("runtime") ||
        !root.mkpath("catalog") || !WriteFiles(root)) {
        std::fprintf(stderr, "lumo_robust: cannot prepare %s\n", qPrintable(root.path()));
        return 1;
    }
    ::chmod(root.filePath("runtime").toLocal8Bit().constData(), 0700);

    FakeFleet fleet;
    std::string problem;
    if (!fleet.Start(&problem)) {
        std::fprintf(stderr, "lumo_robust: %s\n", problem.c_str());
        return 1;
    }
    const QString profilePath = root.filePath("config/LUMOedit.ini");
    if (!sim::WriteSimCatalog(root.filePath("catalog/Catalog.lmc").toStdString(),
                              fleet.CatalogIdentities()) ||
        !WriteSettings(profilePath, fleet.FirstCataloguedAddress(), root)) {
        std::fprintf(stderr, "lumo_robust: cannot write the catalog or the settings\n");
        return 1;
    }
    // Add Devices finds the device left out of the catalog, and nothing else on the machine.
    SetDiscoveryBroadcastAddress(fleet.UncataloguedAddress());
    UrlSink urls;
    for (const char* scheme : {"file", "http", "https"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &urls, "Open");

    WatchdogLimits limits;
    limits.stall = std::chrono::seconds(options.stallSeconds);
    Watchdog watchdog(options.seed, limits);
    watchdog.Start();

    AppEnvironment environment;
    environment.arguments = {QStringLiteral("-nologo")};
    environment.runtimeDirectory = root.filePath("runtime");
    environment.profilePath = profilePath;
    environment.programDirectory = root.filePath("program");
    environment.userDataDirectory = root.filePath("data");
    int exitCode = 0;
    RunStats stats;
    std::uint64_t checks = 0;
    std::uint64_t cleared = 0;
    {
        CLumeditApp app(environment);
        if (!app.InitInstance()) {
            std::fprintf(stderr, "lumo_robust: the program did not start\n");
            return 1;
        }
        PendingGuard guard([&fleet](std::uint32_t address) { return fleet.Commits(address); });
        RunSetup setup;
        setup.seed = options.seed;
        setup.seconds = options.seconds;
        setup.setupDirectory = root.filePath("data/SETUPS");
        setup.firmwareDirectory = root.filePath("data/FIRMWARE");
        RandomUser user(setup, app, fleet, guard, watchdog);
        user.Start();
        exitCode = app.ExitInstance(QApplication::exec());
        watchdog.SetPhase("shut-down");
        stats = user.Stats();
        checks = guard.Checks();
        cleared = guard.Cleared();
    }
    watchdog.Stop();
    fleet.Stop();
    for (const char* scheme : {"file", "http", "https"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    std::printf("lumo_robust: seed %u clean after %d s: %llu steps (deepest %d), %llu commands, "
                "%llu modal windows, %llu popups, %llu files chosen, %llu fault switches, "
                "%llu main windows reopened, %d URLs kept from the desktop, %llu checks of the "
                "pending changes (%llu flags cleared, each accounted for)\n",
                options.seed, options.seconds, static_cast<unsigned long long>(stats.steps),
                stats.deepest, static_cast<unsigned long long>(stats.commands),
                static_cast<unsigned long long>(stats.modals),
                static_cast<unsigned long long>(stats.popups),
                static_cast<unsigned long long>(stats.filesChosen),
                static_cast<unsigned long long>(stats.faultSwitches),
                static_cast<unsigned long long>(stats.windowsReopened), urls.Opened(),
                static_cast<unsigned long long>(checks), static_cast<unsigned long long>(cleared));
    return exitCode;
}

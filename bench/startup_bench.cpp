// Start-up to the first painted main window: LUMOedit's start-up with -nologo (the same steps
// as the program's main) and a catalog of 1,000 devices against a bare Qt program showing a
// QMainWindow with a tool bar, a status bar and a QTreeWidget of the same 1,000 labels. Each
// iteration starts a new process (this program in a child mode) on the offscreen platform and
// stops the clock when the child reports its first paint, so process start, library loading
// and the QApplication count for both. The ratio is LUMOedit's time over the bare program's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QProcess>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QTreeWidget>

#include "app/lumeditapp.h"
#include "catalogfile.h"
#include "model/ipaddress.h"
#include "benchmain.h"

namespace {

constexpr char kChildFlag[] = "--startup-child=";
constexpr char kProgramDirVariable[] = "LUMO_STARTUP_PROGRAM_DIR";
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
                std::puts("painted");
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
    for (int i = 0; i < lumo::bench::kDevices; ++i) {
        const std::string label = lumo::FormatIPAddress(lumo::bench::DeviceAddress(i));
        tree->addTopLevelItem(new QTreeWidgetItem(QStringList{QString::fromStdString(label)}));
    }
    window.setCentralWidget(tree);
    window.showMaximized();
    return QApplication::exec();
}

int RunLumoedit()
{
    lumo::AppEnvironment environment = lumo::AppEnvironment::FromApplication();
    environment.arguments = {QStringLiteral("-nologo")};
    environment.programDirectory = qEnvironmentVariable(kProgramDirVariable);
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
    StartupFixture()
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
        // The program's catalog: the 1,000 devices, shown under "All Devices".
        QSettings settings(QDir(Path("config")).filePath(QStringLiteral("Rzmyzg/LUMOedit.ini")),
                           QSettings::IniFormat);
        settings.setValue(QStringLiteral("Settings/Directories/DeviceCatalogDirectory"),
                          QString::fromStdString(catalog_.Directory()));
    }

    // Seconds from the start of the child to its first paint; negative on failure.
    double Run(const char* which)
    {
        QProcess child;
        child.setProcessEnvironment(environment_);
        child.setProgram(QCoreApplication::applicationFilePath());
        child.setArguments({QString::fromLatin1(kChildFlag) + QString::fromLatin1(which)});
        const auto start = std::chrono::steady_clock::now();
        child.start();
        bool painted = false;
        while (!painted && child.waitForReadyRead(kTimeoutMs))
            painted = child.readAll().contains("painted");
        const auto end = std::chrono::steady_clock::now();
        child.waitForFinished(kTimeoutMs);
        return painted ? std::chrono::duration<double>(end - start).count() : -1.0;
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

void RunStartup(benchmark::State& state, const char* which)
{
    StartupFixture fixture;
    fixture.Run(which); // the first start writes the settings and makes the directories
    for (auto _ : state) {
        const double seconds = fixture.Run(which);
        if (seconds < 0) {
            state.SkipWithError("the child did not paint");
            break;
        }
        state.SetIterationTime(seconds);
    }
}

void BM_LumoeditStartup(benchmark::State& state)
{
    RunStartup(state, "lumoedit");
}
BENCHMARK(BM_LumoeditStartup)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_BareMainWindowStartup(benchmark::State& state)
{
    RunStartup(state, "bare");
}
BENCHMARK(BM_BareMainWindowStartup)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && QByteArray(argv[1]).startsWith(kChildFlag))
        return RunChild(QString::fromLocal8Bit(argv[1] + sizeof(kChildFlag) - 1), argc, argv);
    QCoreApplication application(argc, argv);
    return lumo::bench::RunSelectedBenchmarks(&argc, argv) ? 0 : 1;
}

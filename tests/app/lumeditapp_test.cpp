/*
 * Runs the whole application in a temporary directory and drives it as a user would: windows are
 * opened, minimised and closed, a second start meets a held lock, paths are unusable, help is
 * asked for, and the splash comes and goes. A test on the fixture makes a CLumeditApp from the
 * environment, calls InitInstance, acts, and calls ExitInstance if the start succeeded. Much of
 * the effect is queued in Qt, so Settle or WaitUntil must turn the event loop before it can be
 * checked. The Splash tests do without the application and hand CSplash::Start a function that
 * finds the main window.
 */
#include "app/lumeditapp.h"

#include <functional>
#include <memory>
#include <vector>

#include <sys/stat.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QWhatsThis>

#include <gtest/gtest.h>

#include "app/aboutdlg.h"
#include "app/activitystatusbar.h"
#include "app/catalogtreeview.h"
#include "app/lumeditapp_fixture.h"
#include "app/mainframe.h"
#include "app/runningcopynotice.h"
#include "app/singleinstance.h"
#include "comm/framelist.h"
#include "comm/presencepoller.h"
#include "controls/helpservice.h"
#include "controls/loadqstring.h"
#include "editing/commandids.h"
#include "grid/gridpartops.h"
#include "model/devicetypes.h"
#include "model/lumsettings.h"
#include "platform/clock.h"
#include "qtplatform/settingsprofile.h"
#include "res/stringids.h"

namespace lumo {
namespace {

TEST_F(LumeditAppTest, StartUpAndShutDownInTheirOrder)
{
    CLumeditApp app(environment);
    ASSERT_TRUE(app.InitInstance());
    EXPECT_EQ(CLumeditApp::Instance(), &app);
    EXPECT_EQ(app.GetSplash(), nullptr) << "-nologo";

    ASSERT_EQ(app.GetFrameCount(), 1u);
    auto* first = dynamic_cast<CMainFrame*>(app.GetMainWindow());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetFrameIndex(), 0u);
    EXPECT_EQ(first->GetProfileSection("MainWnd"), "Windows\\MainWnd");
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(first->windowState() & Qt::WindowMaximized) << "first run: maximised";
    ASSERT_NE(app.GetPresencePoller(), nullptr);
    EXPECT_TRUE(app.GetPresencePoller()->IsRunning()) << "started last";

    // The settings stand in the profile after the first start (written at the first turn of
    // the event loop), the directories in the user's data folder, never beside the program,
    // even where the program's folder can be written.
    test::Settle();
    {
        // A second profile on the same path reads what is in the file, not what the running
        // application holds in memory.
        SettingsProfile written(environment.profilePath);
        for (const char* name : {"AutoConnect", "HideSNMPConfig", "HideAuthTable"})
            EXPECT_TRUE(written.HasValue(kSettingsDevicesSection, name)) << name;
        EXPECT_TRUE(written.HasValue(kSettingsDirectoriesSection, "FirmwareFilesDirectory"));
    }
    const QDir data(environment.userDataDirectory);
    const QDir program(environment.programDirectory);
    for (const char* folder : {"CATALOG", "SETUPS", "FIRMWARE"}) {
        EXPECT_TRUE(data.exists(folder)) << folder;
        EXPECT_FALSE(program.exists(folder)) << folder;
    }
    EXPECT_TRUE(data.exists(QStringLiteral("FIRMWARE/") +
                            QString::fromStdString(std::string(GetDeviceTypeName(0)))));

    app.OnNewWindow();
    ASSERT_EQ(app.GetFrameCount(), 2u);
    CMainFrame* second = nullptr;
    // The frame list makes no promise here about its order, so the new window is found as the one
    // that is not the first.
    for (MessageSink* sink : app.Frames().GetFrames()) {
        if (sink != first)
            second = dynamic_cast<CMainFrame*>(sink);
    }
    ASSERT_NE(second, nullptr);
    // The first window's section has no number, and the second's carries its index, 1.
    EXPECT_EQ(second->GetProfileSection("MainWnd"), "Windows_1\\MainWnd");
    EXPECT_TRUE(second->isVisible());

    // Exit closes the other windows first and the main window last.
    std::vector<QObject*> closed;
    // Records the order of destruction. The captured pointers are just compared afterwards, never
    // followed, since the windows are gone by then.
    for (CMainFrame* frame : {first, second})
        QObject::connect(frame, &QObject::destroyed, [&closed, frame] { closed.push_back(frame); });
    // The order of closing depends on which window is the main one, so it is set here rather than
    // left to whichever was active last.
    app.Frames().SetMainFrame(first);
    app.OnAppExit();
    test::Settle();
    EXPECT_EQ(app.GetFrameCount(), 0u);
    ASSERT_EQ(closed.size(), 2u);
    EXPECT_EQ(closed.back(), first);
    // The first window, maximised since the start, has stored 3 and the second 1. The default of
    // -1 would show that nothing was written.
    EXPECT_EQ(app.GetProfile().GetInt("Windows_1\\MainWnd", "showCmd", -1), 1)
        << "each window keeps its placement under its own section";
    EXPECT_EQ(app.GetProfile().GetInt("Windows\\MainWnd", "showCmd", -1), 3);

    // The exit code passes through unchanged.
    EXPECT_EQ(app.ExitInstance(7), 7);
    EXPECT_EQ(app.GetPresencePoller(), nullptr) << "stopped and joined first";
}

// Exit posts the windows' close requests; the last window closed in answer may still wait for
// its deletion when the program ends. It goes with the end, before the settings it holds.
TEST_F(LumeditAppTest, AWindowClosedJustBeforeTheEndIsDestroyedAtTheEnd)
{
    // Held by pointer, so that the application can be destroyed before the event loop turns for
    // the last time.
    auto app = std::make_unique<CLumeditApp>(environment);
    ASSERT_TRUE(app->InitInstance());
    QPointer<QWidget> window = app->GetMainWindow();
    app->OnAppExit();
    // This delivers the posted close requests but not deferred deletions, which leaves the window
    // closed yet still alive. Settle here would destroy it too early and miss the case.
    QApplication::processEvents();
    ASSERT_EQ(app->GetFrameCount(), 0u) << "closed";
    EXPECT_EQ(app->ExitInstance(0), 0);
    EXPECT_EQ(window, nullptr) << "destroyed by the end";
    app.reset();
    // One more turn of the event loop with the application gone: an event still queued for it
    // would do its harm here, inside the test.
    test::Settle();
}

TEST_F(LumeditAppTest, ASecondStartBringsTheMinimisedWindowBack)
{
    CLumeditApp app(environment);
    ASSERT_TRUE(app.InitInstance());
    QWidget* window = app.GetMainWindow();
    window->showMinimized();
    ASSERT_TRUE(window->isMinimized());
    // Called directly, without a second process; the way through lock and socket is the next
    // test's matter.
    app.ActivateMainWindow();
    EXPECT_FALSE(window->isMinimized());
    EXPECT_TRUE(window->isVisible());
    app.ExitInstance();
}

// A running copy that holds the lock but does not answer, as one that is closing and still
// writing a large catalog or settings file: the next start says that it waits, and then starts
// once the lock is free, hands over when the copy answers after all, or tells why it did not
// start. The program's tick stands still but where the running copy lets time pass.
TEST_F(LumeditAppTest, ASecondStartWaitsForARunningCopyThatDoesNotAnswer)
{
    enum class Holder
    {
        KeepsSilent,
        LetsGo,
        AnswersLate,
    };
    // The exit code is compared when the start fails, and told says whether a message box and a
    // line on standard error must explain the failure. Handing over to the other copy is a failed
    // start with exit code 0 and no message.
    struct Case
    {
        const char* name;
        Holder holder;
        bool starts;
        int exitCode;
        bool told;
    };
    const Case cases[] = {
        {"keeps the lock and never answers", Holder::KeepsSilent, false,
         CMultiTopApp::kExitNotStarted, true},
        {"lets go after a second", Holder::LetsGo, true, 0, false},
        {"answers after a second", Holder::AnswersLate, false, 0, false},
    };
    constexpr TickMs kASecond = 1000;
    // The message handler below must be a plain function and cannot capture, so it reaches the
    // current row's list through this static pointer.
    static QStringList* errors = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets its own clock and its own runtime directory, so neither elapsed time nor a
        // left-over lock or socket reaches the next.
        FakeClock clock;
        ScopedClock useClock(clock);
        QTemporaryDir runtime;
        environment.runtimeDirectory = runtime.path();
        const QString path = QDir(runtime.path()).filePath(CSingleInstance::InstanceName());
        // The test plays the running copy: it holds the lock file the new start will try and
        // listens on the path it will connect to. The connection therefore succeeds while the
        // answer stays out.
        auto lock = std::make_unique<QLockFile>(path + QStringLiteral(".lock"));
        ASSERT_TRUE(lock->tryLock(0));
        auto holder = std::make_unique<QLocalServer>();
        ASSERT_TRUE(holder->listen(path));

        // The running copy and the user, each acting on what the waiting start shows them.
        QLocalSocket* question = nullptr; // the holder's
        bool noticed = false;
        QStringList boxes;
        QTimer world;
        // InitInstance does not return before its wait ends, so the other side has to act from a
        // timer, which fires whenever that wait turns the event loop.
        world.setInterval(10);
        QObject::connect(&world, &QTimer::timeout, [&] {
            if (holder && !question) {
                // The first connection means that the new start has asked. Moving the clock on by
                // a second then makes the silence long enough for the notice to show.
                question = holder->nextPendingConnection();
                if (question && !noticed)
                    clock.Advance(kASecond);
            }
            // Acts once, at the first sight of the notice, so that each row shows it before the
            // wait ends in its own way.
            if (!noticed && FindTopLevel<CRunningCopyNotice>()) {
                noticed = true;
                switch (c.holder) {
                case Holder::KeepsSilent:
                    // The whole time allowed passes in one step, so the test need not wait for it.
                    clock.Advance(CSingleInstance::kGiveUpMs);
                    break;
                case Holder::LetsGo:
                    // The socket belongs to the server and is deleted with it, so the pointer is
                    // cleared first. The server goes before the lock: whoever gets the lock then
                    // finds the path no longer served.
                    question = nullptr;
                    holder.reset();
                    lock.reset();
                    break;
                case Holder::AnswersLate:
                    // The newline ends the message, and flush sends it without waiting for another
                    // turn of the loop.
                    question->write(CSingleInstance::AreYouMeMessage() + '\n');
                    question->flush();
                    break;
                }
            }
            // InitInstance waits for the user to close the box. Once closed it is no longer
            // visible, so its text is recorded a single time.
            if (auto* box = FindTopLevel<QMessageBox>()) {
                boxes.append(box->text());
                box->close();
            }
        });
        world.start();

        QStringList errorLines;
        errors = &errorLines;
        // Installed around InitInstance alone and put back before the checks.
        const QtMessageHandler previous =
            qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
                if (type == QtCriticalMsg)
                    errors->append(text);
            });
        CLumeditApp app(environment);
        const bool started = app.InitInstance();
        qInstallMessageHandler(previous);
        // The timer's function uses locals of this row and must not run during the checks or the
        // shutdown.
        world.stop();

        EXPECT_TRUE(noticed) << "the wait showed";
        EXPECT_EQ(FindTopLevel<CRunningCopyNotice>(), nullptr) << "and ended with the wait";
        EXPECT_EQ(started, c.starts);
        EXPECT_EQ(app.GetMainWindow() != nullptr, c.starts);
        if (!started) {
            EXPECT_EQ(app.GetInstanceExitCode(), c.exitCode);
        }
        if (c.told) {
            EXPECT_EQ(boxes.size(), 1);
            const QString told = boxes.value(0);
            EXPECT_TRUE(told.contains(path + QStringLiteral(".lock"))) << told.toStdString();
            // The lock was taken in this very process, so the holder named is this process.
            EXPECT_TRUE(told.contains(QString::number(QCoreApplication::applicationPid())))
                << "names the holder: " << told.toStdString();
            EXPECT_EQ(errorLines, QStringList{told}) << "and on standard error";
        } else {
            EXPECT_EQ(boxes, QStringList{});
            EXPECT_EQ(errorLines, QStringList{});
        }
        // A start that was refused has nothing to shut down.
        if (started)
            app.ExitInstance();
    }
}

// Where no lock can be made, no other copy can hold one: the program starts, unguarded.
TEST_F(LumeditAppTest, AnUnusableRuntimeFolderStillStartsTheProgram)
{
    // A plain file stands where a folder is needed, so no directory can be made below it. Unlike
    // missing write permission, this also stops a test run as root.
    const QString file = QDir(root.path()).filePath("file");
    {
        QFile plain(file);
        ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    }
    environment.runtimeDirectory = file + QStringLiteral("/runtime");
    CLumeditApp app(environment);
    ASSERT_TRUE(app.InitInstance());
    ASSERT_NE(app.GetMainWindow(), nullptr);
    EXPECT_TRUE(app.GetMainWindow()->isVisible());
    app.ExitInstance();
}

TEST_F(LumeditAppTest, ASettingsFileThatIsAFifoIsNeitherOpenedNorReplaced)
{
    // The FIFO has to exist before the application looks for its settings, so the folder is made
    // here and not left to the start.
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("config")));
    const QByteArray fifo = QFile::encodeName(environment.profilePath);
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);

    // Opening the FIFO for reading would wait here for a writer that never comes.
    CLumeditApp app(environment);
    ASSERT_TRUE(app.InitInstance());
    ASSERT_NE(app.GetMainWindow(), nullptr);
    EXPECT_TRUE(app.GetMainWindow()->isVisible());
    QMessageBox* told = nullptr;
    // The message appears beside the running main window once the event loop turns, so it is
    // waited for rather than expected on return from InitInstance.
    ASSERT_TRUE(test::WaitUntil([&told] {
        told = FindTopLevel<QMessageBox>();
        return told != nullptr;
    }));
    EXPECT_TRUE(told->text().contains(environment.profilePath)) << told->text().toStdString();
    told->close();

    // The settings still work for this run, and the end of the run writes nothing there.
    app.GetProfile().WriteInt("Test", "Value", 7);
    EXPECT_EQ(app.GetProfile().GetInt("Test", "Value", 0), 7);
    app.ExitInstance();
    struct stat after
    {
    };
    // stat looks at the entry without opening it, so it cannot block. The type tells whether the
    // settings were saved over it: a file written anew and renamed into place would be a regular
    // one.
    ASSERT_EQ(::stat(fifo.constData(), &after), 0);
    EXPECT_TRUE(S_ISFIFO(after.st_mode));
}

TEST(LumeditAppSettings, TheUserSettingsFileIsWhereTheSettingsKeepIt)
{
    // Made just to learn the path Qt works out for these two names; UserSettingsFilePath must give
    // the same, or the program would look for its settings elsewhere.
    const QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Rzmyzg"),
                             QStringLiteral("LUMOedit"));
    EXPECT_EQ(UserSettingsFilePath(QStringLiteral("Rzmyzg"), QStringLiteral("LUMOedit")),
              settings.fileName());
}

TEST_F(LumeditAppTest, AboutBoxAndTheHelpFilter)
{
    CLumeditApp app(environment);
    ASSERT_TRUE(app.InitInstance());

    app.OnAppAbout();
    auto* about = FindTopLevel<CAboutDlg>();
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->GetFieldText(CAboutDlg::kLanguageId), "<internal>");
#ifdef NDEBUG
    // The build type follows NDEBUG here as well, so the expectation changes with the way the test
    // is built.
    EXPECT_EQ(about->GetFieldText(CAboutDlg::kBuildTypeId), "Unicode Release");
#else
    EXPECT_EQ(about->GetFieldText(CAboutDlg::kBuildTypeId), "Unicode Debug");
#endif
    EXPECT_FALSE(about->GetFieldText(CAboutDlg::kCopyrightId).startsWith("Copyright "));
    EXPECT_FALSE(about->GetFieldText(CAboutDlg::kVersionId).isEmpty());
    // The locale's number stands in brackets at the end; the name before it depends on the machine
    // and is left open.
    EXPECT_TRUE(about->GetFieldText(CAboutDlg::kSystemLocaleId)
                    .endsWith(QStringLiteral("(%1)").arg(app.GetLocale())));
    AppWinHelp(0x200C8, HELP_CONTEXT);
    // Without help pages the request says so; its identifier shows only with PopupHelpID on,
    // which is off by default.
    auto* noHelp = FindTopLevel<QMessageBox>();
    ASSERT_NE(noHelp, nullptr) << "a request for help never ends in silence";
    EXPECT_EQ(noHelp->text(), LoadQString(IDS_NO_HELP_WINDOW).arg(QStringLiteral("200c8")));
    EXPECT_EQ(noHelp->informativeText(), QString());
    // Closed before the next request, because FindTopLevel returns the first visible box and would
    // find this one again.
    noHelp->close();
    test::Settle();
    // The setting is shared by the process; TearDown switches it off again, even when an assertion
    // ends the test early.
    AppSettings().SetPopupHelpID(true);
    // F1 in the About box: the dialog's own topic.
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    // Sent straight to the dialog, so the result does not depend on which window has the focus.
    QApplication::sendEvent(about, &f1);
    auto* box = FindTopLevel<QMessageBox>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "Help ID: 200c8 - Style: 1");
    box->close();
    about->close();
    test::Settle();

    // The grid's own help requests pass the same filter.
    GridShowHelp(0x800C03E9);
    box = FindTopLevel<QMessageBox>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "Help ID: 800c03e9 - Style: 8");
    box->close();
    app.ExitInstance();
}

TEST_F(LumeditAppTest, EveryHelpGestureWithoutHelpPagesSaysSoInOneBox)
{
    CLumeditApp app(environment);
    ASSERT_TRUE(app.InitInstance());
    auto* frame = dynamic_cast<CMainFrame*>(app.GetMainWindow());
    ASSERT_NE(frame, nullptr);
    frame->activateWindow();
    // Help by F1 depends on the focus, so the frame must be the active window before the gestures
    // begin.
    QApplication::setActiveWindow(frame);
    ASSERT_TRUE(test::WaitUntil([frame] { return QApplication::activeWindow() == frame; }));

    // The text of the one box the gesture left open ("n boxes" when not one), closed then.
    const auto takeTheBox = [] {
        test::Settle();
        std::vector<QMessageBox*> boxes;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
                boxes.push_back(box);
        }
        if (boxes.size() != 1)
            return QStringLiteral("%1 boxes").arg(boxes.size());
        const QString text = boxes.front()->text();
        boxes.front()->close();
        test::Settle();
        return text;
    };
    // Starts What's This mode through the frame's command, then sends a press and a release to the
    // middle of the target. The button is down during the press and up at the release, as in a
    // real click. A failed assertion leaves this lambda alone, not the test.
    const auto whatsThisClick = [frame](QWidget* target) {
        ASSERT_TRUE(frame->RunCommand(ID_CONTEXT_HELP));
        ASSERT_TRUE(QWhatsThis::inWhatsThisMode());
        const QPointF at = QRectF(target->rect()).center();
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent click(type, at, target->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                              Qt::NoModifier);
            QApplication::sendEvent(target, &click);
        }
    };
    const QString window = LoadQString(IDS_NO_HELP_WINDOW);
    const QString item = LoadQString(IDS_NO_HELP_ITEM);
    // The tool bar makes its own button for an action, and that button, not the action, receives
    // the click.
    QWidget* connectButton =
        frame->GetToolBar()->widgetForAction(frame->GetAction(ID_LUMO_CONNECT));
    ASSERT_NE(connectButton, nullptr);

    struct Gesture
    {
        const char* name;
        std::function<void()> run;
        // Empty when the identifier in the text is not fixed here; then just the beginning of the
        // text is compared.
        QString told;
    };
    const Gesture gestures[] = {
        {"Help Topics", [frame] { frame->RunCommand(ID_HELP_FINDER); },
         LoadQString(IDS_NO_HELP_CONTENTS)},
        {"Help Topics twice",
         [frame] {
             // The second request must not add a second box, which takeTheBox would report as "2
             // boxes".
             frame->RunCommand(ID_HELP_FINDER);
             frame->RunCommand(ID_HELP_FINDER);
         },
         LoadQString(IDS_NO_HELP_CONTENTS)},
        {"F1 in the catalog",
         [frame] {
             // The boxes before took the activation away.
             QApplication::setActiveWindow(frame);
             // The topic follows the focus: with the catalog tree focused the box names 200ce, and
             // from the About box below it names 200c8.
             frame->GetTreeView()->setFocus();
             frame->RunCommand(ID_HELP);
         },
         window.arg(QStringLiteral("200ce"))},
        {"What's This on a tool bar button", [&] { whatsThisClick(connectButton); },
         item.arg(QString::number(HID_BASE_COMMAND + ID_LUMO_CONNECT, 16))},
        {"What's This on the status bar's device pane",
         [&] { whatsThisClick(frame->GetStatusBar()); }, QString()},
        {"F1 in the About box",
         [&app] {
             app.OnAppAbout();
             auto* about = FindTopLevel<CAboutDlg>();
             ASSERT_NE(about, nullptr);
             QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
             QApplication::sendEvent(about, &f1);
             // The dialog is closed at once, while the help box it caused must stay for takeTheBox
             // to find.
             about->close();
         },
         window.arg(QStringLiteral("200c8"))},
    };
    for (const Gesture& gesture : gestures) {
        gesture.run();
        const QString told = takeTheBox();
        // The text is cut at its % placeholder, which leaves the fixed words before the
        // identifier.
        if (gesture.told.isEmpty())
            EXPECT_TRUE(told.startsWith(item.left(item.indexOf(u'%'))))
                << gesture.name << ": " << told.toStdString();
        else
            EXPECT_EQ(told.toStdString(), gesture.told.toStdString()) << gesture.name;
        // A click has to end the mode as well, or it would take the clicks of the next gesture.
        EXPECT_FALSE(QWhatsThis::inWhatsThisMode()) << gesture.name;
    }
    app.ExitInstance();
}

TEST_F(LumeditAppTest, ClosingTheLastWindowEndsAWaitingSplash)
{
    // Removes the fixture's -nologo, so that this start shows the splash.
    environment.arguments.clear();
    CLumeditApp app(environment);
    ASSERT_TRUE(app.InitInstance());
    QPointer<CSplash> splash = app.GetSplash();
    ASSERT_NE(splash, nullptr) << "shown without -nologo";
    // The splash is still open when the last window goes. Left behind, it would remain as a window
    // of a program with no frames, so the QPointer must have turned null after Settle.
    app.GetMainWindow()->close();
    test::Settle();
    EXPECT_EQ(app.GetFrameCount(), 0u);
    EXPECT_EQ(splash, nullptr);
    app.ExitInstance();
}

TEST(Splash, CommandLineAndFlags)
{
    const auto none = [] { return static_cast<QWidget*>(nullptr); };
    // Either sign before the option and either spelling keep the splash away, and Start then
    // returns null instead of a hidden window.
    for (const QStringList& arguments :
         {QStringList{"-nologo"}, QStringList{"/nologo"}, QStringList{"-NoLogo"}}) {
        EXPECT_EQ(CSplash::Start(5000, CSplash::kCloseOnInput, arguments, none), nullptr)
            << arguments.front().toStdString();
    }
    QPointer<CSplash> shown = CSplash::Start(
        5000, CSplash::kCloseOnInput | CSplash::kIgnoreCommandLine, {"-nologo"}, none);
    ASSERT_NE(shown, nullptr) << "flag 2 skips the command line";
    EXPECT_TRUE(shown->isVisible());
    shown->Hide();
    // Hide leaves the deletion to the event loop, so the pointer turns null after this.
    test::Settle();
    EXPECT_EQ(shown, nullptr);
}

TEST(Splash, InputClosesItOnlyWhenGivenToTheSplash)
{
    // A window of the program that counts the input reaching it.
    class Counting : public QWidget
    {
    public:
        int received = 0;

    protected:
        void keyPressEvent(QKeyEvent*) override { ++received; }
        void mousePressEvent(QMouseEvent*) override { ++received; }
    };
    const QPointF at(5, 5);
    // Functions rather than events, because each delivery needs a new event: one already sent
    // carries its accepted state with it.
    const std::function<std::unique_ptr<QEvent>()> inputs[] = {
        [] {
            return std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier,
                                               QStringLiteral(" "));
        },
        [] { return std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_F, Qt::AltModifier); },
        [&at] {
            return std::make_unique<QMouseEvent>(QEvent::MouseButtonPress, at, at, Qt::LeftButton,
                                                 Qt::LeftButton, Qt::NoModifier);
        },
        [&at] {
            return std::make_unique<QMouseEvent>(QEvent::MouseButtonPress, at, at, Qt::RightButton,
                                                 Qt::RightButton, Qt::NoModifier);
        },
        [&at] {
            return std::make_unique<QMouseEvent>(QEvent::MouseButtonPress, at, at, Qt::MiddleButton,
                                                 Qt::MiddleButton, Qt::NoModifier);
        },
    };
    for (std::size_t index = 0; index < std::size(inputs); ++index) {
        Counting window;
        window.show();
        // The time of five seconds is meant to outlast the row, so that a splash gone early was
        // closed by input.
        QPointer<CSplash> splash =
            CSplash::Start(5000, CSplash::kCloseOnInput, {}, [&window] { return &window; });
        ASSERT_NE(splash, nullptr);

        std::unique_ptr<QEvent> toWindow = inputs[index]();
        // Goes to the main window first: the splash must neither take the input nor close because
        // of it.
        QApplication::sendEvent(&window, toWindow.get());
        test::Settle();
        EXPECT_EQ(window.received, 1) << "input " << index << " reaches the main window";
        ASSERT_NE(splash, nullptr) << "input " << index << " to the window leaves the splash";

        std::unique_ptr<QEvent> toSplash = inputs[index]();
        QApplication::sendEvent(splash, toSplash.get());
        test::Settle();
        EXPECT_EQ(splash, nullptr) << "input " << index << " to the splash closes it at once";
        // Still 1: input given to the splash closes it and is not passed on to the main window.
        EXPECT_EQ(window.received, 1);
        // Does nothing when the splash is gone as expected. If it is not, this removes it before
        // the window its function points to goes out of scope.
        delete splash;
    }
}

// Notes when the widget it watches is hidden: a closing splash hides before it goes.
class HideWatch : public QObject
{
public:
    bool hidden = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Once set it stays set, and returning false lets the event go on to the splash.
        hidden = hidden || event->type() == QEvent::Hide;
        return false;
    }
};

TEST(Splash, StaysUntilTheMainWindowExists)
{
    QWidget* mainWindow = nullptr;
    // The looks of the shown splash for the main window, before and after it exists.
    int looksWithout = 0;
    int looksWith = 0;
    HideWatch watch;
    // The splash calls this each time it looks for the main window. Looks after it has hidden are
    // not counted, as they no longer decide whether it closes.
    QPointer<CSplash> splash = CSplash::Start(50, CSplash::kCloseOnInput, {}, [&] {
        if (!watch.hidden)
            ++(mainWindow ? looksWith : looksWithout);
        return mainWindow;
    });
    ASSERT_NE(splash, nullptr);
    splash->installEventFilter(&watch);
    // Runs the pending deferred deletions at once, so a closed splash counts as gone without
    // another turn of the event loop.
    const auto gone = [](const QPointer<CSplash>& shown) {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return shown.isNull();
    };
    // Three looks without a window show that the splash keeps asking after its 50 ms. The second
    // condition ends the wait early if it closes too soon, and the assertion below then reports
    // it.
    ASSERT_TRUE(test::WaitUntil([&] { return looksWithout >= 3 || gone(splash); }));
    ASSERT_NE(splash, nullptr) << "its time is up, but there is no main window yet";

    QWidget window;
    // The function given to Start holds this variable by reference, so the next look finds the
    // window.
    mainWindow = &window;
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(test::WaitUntil([&] { return gone(splash); }));
    // Recorded but not checked, since the time depends on the machine; the count of looks below is
    // what must hold.
    RecordProperty("closed_after_the_window_ms", static_cast<int>(clock.elapsed()));
    EXPECT_EQ(looksWith, 1) << "gone at the first look that finds the window";

    // With this flag the splash needs no main window: the function returns null each time, and it
    // still closes.
    QPointer<CSplash> regardless = CSplash::Start(
        50, CSplash::kCloseOnInput | CSplash::kCloseWithoutMainWindow, {}, [] { return nullptr; });
    EXPECT_TRUE(test::WaitUntil([&] { return gone(regardless); }))
        << "flag 4 closes it when its time is up";
}

} // namespace
} // namespace lumo

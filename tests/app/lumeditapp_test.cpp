#include "app/lumeditapp.h"

#include <memory>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "app/aboutdlg.h"
#include "app/lumeditapp_fixture.h"
#include "app/mainframe.h"
#include "comm/framelist.h"
#include "comm/presencepoller.h"
#include "controls/helpservice.h"
#include "grid/gridpartops.h"
#include "model/devicetypes.h"
#include "model/lumsettings.h"
#include "qtplatform/settingsprofile.h"

namespace lumo {
namespace {

template <typename T> T* FindTopLevel()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* found = qobject_cast<T*>(widget); found && found->isVisible())
            return found;
    }
    return nullptr;
}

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

    // The settings stand in the profile after the first start, the directories beside the
    // program.
    {
        SettingsProfile written(environment.profilePath);
        for (const char* name : {"AutoConnect", "HideSNMPConfig", "HideAuthTable"})
            EXPECT_TRUE(written.HasValue(kSettingsDevicesSection, name)) << name;
        EXPECT_TRUE(written.HasValue(kSettingsDirectoriesSection, "FirmwareFilesDirectory"));
    }
    const QDir program(environment.programDirectory);
    for (const char* folder : {"CATALOG", "SETUPS", "FIRMWARE"})
        EXPECT_TRUE(program.exists(folder)) << folder;
    EXPECT_TRUE(program.exists(QStringLiteral("FIRMWARE/") +
                               QString::fromStdString(std::string(GetDeviceTypeName(0)))));

    app.OnNewWindow();
    ASSERT_EQ(app.GetFrameCount(), 2u);
    CMainFrame* second = nullptr;
    for (MessageSink* sink : app.Frames().GetFrames()) {
        if (sink != first)
            second = dynamic_cast<CMainFrame*>(sink);
    }
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetProfileSection("MainWnd"), "Windows_1\\MainWnd");
    EXPECT_TRUE(second->isVisible());

    // Exit closes the other windows first and the main window last.
    std::vector<QObject*> closed;
    for (CMainFrame* frame : {first, second})
        QObject::connect(frame, &QObject::destroyed, [&closed, frame] { closed.push_back(frame); });
    app.Frames().SetMainFrame(first);
    app.OnAppExit();
    test::Settle();
    EXPECT_EQ(app.GetFrameCount(), 0u);
    ASSERT_EQ(closed.size(), 2u);
    EXPECT_EQ(closed.back(), first);
    EXPECT_EQ(app.GetProfile().GetInt("Windows_1\\MainWnd", "showCmd", -1), 1)
        << "each window keeps its placement under its own section";
    EXPECT_EQ(app.GetProfile().GetInt("Windows\\MainWnd", "showCmd", -1), 3);

    EXPECT_EQ(app.ExitInstance(7), 7);
    EXPECT_EQ(app.GetPresencePoller(), nullptr) << "stopped and joined first";
}

// Exit posts the windows' close requests; the last window closed in answer may still wait for
// its deletion when the program ends. It goes with the end, before the settings it holds.
TEST_F(LumeditAppTest, AWindowClosedJustBeforeTheEndIsDestroyedAtTheEnd)
{
    auto app = std::make_unique<CLumeditApp>(environment);
    ASSERT_TRUE(app->InitInstance());
    QPointer<QWidget> window = app->GetMainWindow();
    app->OnAppExit();
    QApplication::processEvents();
    ASSERT_EQ(app->GetFrameCount(), 0u) << "closed";
    EXPECT_EQ(app->ExitInstance(0), 0);
    EXPECT_EQ(window, nullptr) << "destroyed by the end";
    app.reset();
    test::Settle();
}

TEST_F(LumeditAppTest, ASecondStartBringsTheMinimisedWindowBack)
{
    CLumeditApp app(environment);
    ASSERT_TRUE(app.InitInstance());
    QWidget* window = app.GetMainWindow();
    window->showMinimized();
    ASSERT_TRUE(window->isMinimized());
    app.ActivateMainWindow();
    EXPECT_FALSE(window->isMinimized());
    EXPECT_TRUE(window->isVisible());
    app.ExitInstance();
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
    EXPECT_EQ(about->GetFieldText(CAboutDlg::kBuildTypeId), "Unicode Release");
#else
    EXPECT_EQ(about->GetFieldText(CAboutDlg::kBuildTypeId), "Unicode Debug");
#endif
    EXPECT_FALSE(about->GetFieldText(CAboutDlg::kCopyrightId).startsWith("Copyright "));
    EXPECT_FALSE(about->GetFieldText(CAboutDlg::kVersionId).isEmpty());
    EXPECT_TRUE(about->GetFieldText(CAboutDlg::kSystemLocaleId)
                    .endsWith(QStringLiteral("(%1)").arg(app.GetLocale())));
    AppWinHelp(0x200C8, HELP_CONTEXT);
    EXPECT_EQ(FindTopLevel<QMessageBox>(), nullptr) << "PopupHelpID is off by default";
    AppSettings().SetPopupHelpID(true);
    // F1 in the About box: the dialog's own topic.
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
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

TEST_F(LumeditAppTest, ClosingTheLastWindowEndsAWaitingSplash)
{
    environment.arguments.clear();
    CLumeditApp app(environment);
    ASSERT_TRUE(app.InitInstance());
    QPointer<CSplash> splash = app.GetSplash();
    ASSERT_NE(splash, nullptr) << "shown without -nologo";
    app.GetMainWindow()->close();
    test::Settle();
    EXPECT_EQ(app.GetFrameCount(), 0u);
    EXPECT_EQ(splash, nullptr);
    app.ExitInstance();
}

TEST(Splash, CommandLineAndFlags)
{
    const auto none = [] { return static_cast<QWidget*>(nullptr); };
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
    test::Settle();
    EXPECT_EQ(shown, nullptr);
}

TEST(Splash, AKeyPressClosesItAtOnce)
{
    QWidget other;
    other.show();
    QPointer<CSplash> splash =
        CSplash::Start(5000, CSplash::kCloseOnInput, {}, [] { return nullptr; });
    ASSERT_NE(splash, nullptr);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    EXPECT_TRUE(QApplication::sendEvent(&other, &press)) << "the key is swallowed";
    test::Settle();
    EXPECT_EQ(splash, nullptr);
}

TEST(Splash, StaysUntilTheMainWindowExists)
{
    QWidget* mainWindow = nullptr;
    QPointer<CSplash> splash =
        CSplash::Start(50, CSplash::kCloseOnInput, {}, [&mainWindow] { return mainWindow; });
    ASSERT_NE(splash, nullptr);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 400)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    ASSERT_NE(splash, nullptr) << "no main window yet";

    QWidget window;
    mainWindow = &window;
    clock.restart();
    while (splash && clock.elapsed() < 10000) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(splash, nullptr);
    EXPECT_LT(clock.elapsed(), 2000) << "looked for again every 100 ms";

    QPointer<CSplash> regardless = CSplash::Start(
        50, CSplash::kCloseOnInput | CSplash::kCloseWithoutMainWindow, {}, [] { return nullptr; });
    clock.restart();
    while (regardless && clock.elapsed() < 10000) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(regardless, nullptr) << "flag 4 closes it when its time is up";
}

} // namespace
} // namespace lumo

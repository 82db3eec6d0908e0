#include "app/lumeditapp.h"

#include <utility>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QMessageBox>
#include <QScopedValueRollback>
#include <QSessionManager>
#include <QStandardPaths>

#include "app/aboutdlg.h"
#include "app/appcommands.h"
#include "app/apphelp.h"
#include "app/commandlineinfoex.h"
#include "app/languagepack.h"
#include "app/localeids.h"
#include "app/mainframe.h"
#include "app/savefailuretext.h"
#include "app/splash.h"
#include "app/wpsaver.h"
#include "comm/framelist.h"
#include "comm/presencepoller.h"
#include "controls/accessiblenames.h"
#include "controls/appimages.h"
#include "controls/helpservice.h"
#include "controls/loadqstring.h"
#include "controls/sharedcolors.h"
#include "grid/gridpartops.h"
#include "grid/gridthemes.h"
#include "model/lumdevicelist.h"
#include "model/lumsettings.h"
#include "platform/profile.h"
#include "platform/readfile.h"
#include "platform/specialfile.h"
#include "qtplatform/settingsprofile.h"
#include "res/stringids.h"
#include "res/stringtable.h"

namespace lumo {
namespace {

constexpr int kSplashWaitSteps = 10;
constexpr int kSplashWaitStepMs = 100;

CLumeditApp* theApp = nullptr;

} // namespace

QString UserSettingsFilePath(const QString& organization, const QString& application)
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/' +
           organization + u'/' + application + QStringLiteral(".ini");
}

void CLumeditApp::SetApplicationNames()
{
    QCoreApplication::setOrganizationName(QString::fromLatin1(kCompanyKey));
    QCoreApplication::setApplicationName(QString::fromLatin1(kProfileName));
}

AppEnvironment AppEnvironment::FromApplication()
{
    AppEnvironment environment;
    environment.arguments = QCoreApplication::arguments().mid(1);
    return environment;
}

CLumeditApp::CLumeditApp(AppEnvironment environment)
    : CMultiTopApp(GlobalFrameList()), environment_(std::move(environment))
{
    SetApplicationNames();
    if (environment_.programDirectory.isEmpty())
        environment_.programDirectory = QCoreApplication::applicationDirPath();
    theApp = this;
}

CLumeditApp::~CLumeditApp()
{
    if (poller_)
        poller_->Stop();
    CloseRemainingFrames();
    SetGridHelpHandler({});
    SetAppHelpHandler({});
    if (theApp == this)
        theApp = nullptr;
}

CLumeditApp* CLumeditApp::Instance()
{
    return theApp;
}

bool CLumeditApp::InitInstance()
{
    if (!CMultiTopApp::InitInstance(environment_.runtimeDirectory))
        return false;
    // Before any window: a screen reader asks about each control as it is made.
    InstallAccessibleNames();

    // The end of the desktop session asks what a close asks, while the desktop still waits.
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(gui, &QGuiApplication::commitDataRequest, this, &CLumeditApp::OnCommitDataRequest,
                Qt::DirectConnection);
        gui->installEventFilter(this);
    }

    splash_ = CSplash::Start(CSplash::kStartupDurationMs, CSplash::kCloseOnInput,
                             environment_.arguments, [this] { return GetMainWindow(); });

    // The shared colours and pictures are made once, now.
    SharedSystemColors();
    DeviceImageList();
    ListImageList();

    OpenProfile();
    LoadSettings();
    SaveSettings();

    CCommandLineInfoEx commandLine;
    commandLine.Parse(environment_.arguments);
    languageOption_ = commandLine.GetLanguageOption();
    LoadResourceLibrary();

    // Every help request, the grid's included, comes through the one entry point to the filter.
    SetAppHelpHandler(
        [this](std::uint32_t helpId, std::uint32_t command) { WinHelp(helpId, command); });
    SetGridHelpHandler([](std::uint32_t contextId) { AppWinHelp(contextId, HELP_CONTEXTPOPUP); });

    CMainFrame* frame = CreateMainFrame();
    if (!settingsRefusal_.isEmpty())
        frame->ReportFileProblem(settingsRefusal_);
    if (CWPSaver(frame, *profile_, frame->GetProfileSection(CMainFrame::kPlacementSuffix))
            .Restore()) {
        frame->show();
    } else {
        // The size the window returns to when the user leaves the maximised state.
        frame->setGeometry(DefaultWindowRect());
        frame->showMaximized();
    }

    if (environment_.startPresencePoller) {
        poller_ = std::make_unique<CPresencePoller>();
        poller_->Start();
    }
    return true;
}

void CLumeditApp::OpenProfile()
{
    const QString path = environment_.profilePath.isEmpty()
                             ? UserSettingsFilePath(QString::fromLatin1(kCompanyKey),
                                                    QString::fromLatin1(kProfileName))
                             : environment_.profilePath;
    // The file is read once, now, without waiting on what the path names; what cannot be read
    // is never written over.
    auto settings = std::make_unique<SettingsProfile>(path);
    switch (settings->Opened()) {
    case ReadFileResult::Done:
    case ReadFileResult::Missing:
        settings->SetFailureHandler([this](const std::string& file, const FileSaveFailure& met) {
            TellSettingsNotSaved(file, met);
        });
        settingsFile_ = settings.get();
        profile_ = std::move(settings);
        return;
    case ReadFileResult::Special:
        settingsRefusal_ =
            LoadQString(IDS_SETTINGS_NOT_REGULAR)
                .arg(path, FileKindText(KindOfFile(QFile::encodeName(path).toStdString())));
        break;
    case ReadFileResult::Failed:
    case ReadFileResult::TooLarge:
        settingsRefusal_ = LoadQString(IDS_SETTINGS_NOT_READ)
                               .arg(path, QString::fromStdString(settings->OpenError()));
        break;
    }
    profile_ = std::make_unique<MemoryProfile>();
    settingsFile_ = nullptr;
}

void CLumeditApp::TellSettingsNotSaved(const std::string& path, const FileSaveFailure& failure)
{
    auto* frame = dynamic_cast<CMainFrame*>(GetMainWindow());
    const bool ending = !frame || (frame->IsClosing() && GetFrameCount() < 2);
    const QString text =
        SaveFailureText(path, failure, ending ? kSettingsSaveAtCloseTexts : kSettingsSaveTexts);
    // Without waiting for the answer: the write runs from the event loop, and may run while a
    // dialog of the user's is open.
    if (QWidget* dialog = QApplication::activeModalWidget()) {
        auto* box = new QMessageBox(QMessageBox::Warning, LoadQString(IDS_LUMOEDIT), text,
                                    QMessageBox::Ok, dialog);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
        return;
    }
    if (frame) {
        frame->ReportFileProblem(text);
        return;
    }
    qWarning("LUMOedit: %s", qPrintable(text));
    QMessageBox box(QMessageBox::Warning, LoadQString(IDS_LUMOEDIT), text, QMessageBox::Ok);
    box.setWindowIcon(ProgramIcon());
    box.exec();
}

void CLumeditApp::CloseRemainingFrames()
{
    // The windows hold the profile: none may outlive it.
    for (MessageSink* sink : Frames().GetFrames()) {
        auto* window = dynamic_cast<QWidget*>(sink);
        if (!window)
            continue;
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (Frames().IsRegistered(sink))
            delete window;
    }
    // A window closed from an event handler waits for a deletion the event loop may never
    // run again.
    for (const QPointer<CMainFrame>& frame : madeFrames_)
        delete frame.data();
    madeFrames_.clear();
}

int CLumeditApp::ExitInstance(int exitCode)
{
    CloseRemainingFrames();
    if (poller_) {
        poller_->Stop();
        poller_.reset();
    }
    if (profile_) {
        SaveSettings();
        // A failure is told by the failure handler, with no window left: on standard error
        // and in a box of its own.
        if (settingsFile_)
            settingsFile_->Flush();
    }
    if (splash_) {
        splash_->Hide();
        for (int step = 0; step < kSplashWaitSteps && splash_; ++step) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, kSplashWaitStepMs);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    SetGridHelpHandler({});
    SetAppHelpHandler({});
    GridThemes::Cleanup();
    return exitCode;
}

Profile& CLumeditApp::GetProfile() const
{
    return *profile_;
}

CLumSettings& CLumeditApp::GetSettings() const
{
    // The one place that names the program-wide settings: everything else is handed them.
    return AppSettings();
}

void CLumeditApp::LoadSettings()
{
    GetSettings().LoadSettings(*profile_, GetDefaultDataDirectory().toStdString());
}

void CLumeditApp::SaveSettings()
{
    GetSettings().SaveSettings(*profile_);
}

QString CLumeditApp::GetProgramDirectory() const
{
    return environment_.programDirectory;
}

QString CLumeditApp::GetDefaultDataDirectory() const
{
    // Never the program's own folder, even where it can be written: a build or install tree is
    // replaced or removed with what the user kept in it.
    if (!environment_.userDataDirectory.isEmpty())
        return environment_.userDataDirectory;
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

void CLumeditApp::LoadResourceLibrary()
{
    const std::uint32_t current = LocaleIdFromLocale(QLocale());
    locale_ = ChooseLocale(current, languageOption_);
    QLocale chosen;
    if (locale_ != current && LocaleFromLocaleId(locale_, chosen))
        QLocale::setDefault(chosen);

    const QString name = LanguagePackFileName(ResourceLocale(locale_));
    const QString path =
        FindProgramFile(name, ProgramDataDirectories(environment_.programDirectory));
    LanguagePack pack;
    QString error;
    if (path.isEmpty() || !LoadLanguagePack(path, pack, error)) {
        if (!path.isEmpty())
            qWarning("LUMOedit: %s: %s", qPrintable(path), qPrintable(error));
        resourceLanguage_ = LoadQString(IDS_INTERNAL);
        return;
    }
    for (std::size_t line : pack.badLines)
        qWarning("LUMOedit: %s:%zu: not \"identifier=text\", skipped", qPrintable(path), line);
    if (pack.badLineCount > pack.badLines.size())
        qWarning("LUMOedit: %s: %zu lines in all not \"identifier=text\", skipped",
                 qPrintable(path), pack.badLineCount);
    OverrideStrings(pack.texts);
    const auto language = pack.texts.find(IDS_INTERNAL);
    resourceLanguage_ = language != pack.texts.end() && !language->second.empty()
                            ? QStringLiteral(" (%1)").arg(QString::fromStdString(language->second))
                            : name;
}

void CLumeditApp::HideSplash()
{
    if (splash_)
        splash_->Hide();
}

void CLumeditApp::WakePresencePoller()
{
    if (poller_)
        poller_->WakePresencePoller();
}

CMainFrame* CLumeditApp::CreateMainFrame()
{
    auto* frame = new CMainFrame(*profile_, Frames(), GlobalDeviceList(), GetSettings());
    std::erase_if(madeFrames_, [](const QPointer<CMainFrame>& made) { return made.isNull(); });
    madeFrames_.emplace_back(frame);
    connect(frame, &CMainFrame::AppCommand, this, &CLumeditApp::OnCommand);
    // A splash still waiting for the main window would otherwise wait for ever, and keep the
    // program running, once the last window has closed.
    connect(frame, &QObject::destroyed, this, [this] {
        if (GetFrameCount() == 0)
            HideSplash();
    });
    return frame;
}

void CLumeditApp::OnCommand(std::uint32_t commandId)
{
    switch (commandId) {
    case ID_FILE_NEW:
        OnFileNew();
        break;
    case ID_FILE_NEW_FRAME:
        OnNewWindow();
        break;
    case ID_APP_ABOUT:
        OnAppAbout();
        break;
    case ID_APP_EXIT:
        OnAppExit();
        break;
    case ID_HELP_FINDER:
        WinHelp(0, kHelpCommandFinder);
        break;
    default:
        break;
    }
}

void CLumeditApp::OnFileNew()
{
    // A main window always shows an empty document of its own; New only starts a window when
    // there is none.
    if (!GetMainWindow())
        OnNewWindow();
}

void CLumeditApp::OnNewWindow()
{
    CMainFrame* frame = CreateMainFrame();
    if (!CWPSaver(frame, *profile_, frame->GetProfileSection(CMainFrame::kPlacementSuffix))
             .Restore())
        frame->setGeometry(DefaultWindowRect());
    frame->show();
}

void CLumeditApp::OnAppAbout()
{
    HideSplash();
    auto* about = new CAboutDlg(locale_, resourceLanguage_, GetMainWindow());
    about->setAttribute(Qt::WA_DeleteOnClose);
    about->setWindowModality(Qt::ApplicationModal);
    about->show();
}

void CLumeditApp::OnAppExit()
{
    // Nothing closes before the user has agreed to the end of every window.
    if (AgreeToEnd())
        CloseAgreed();
}

std::vector<QPointer<CMainFrame>> CLumeditApp::FramesMainLast() const
{
    const QWidget* main = GetMainWindow();
    std::vector<QPointer<CMainFrame>> frames;
    for (MessageSink* sink : Frames().GetFrames()) {
        if (auto* frame = dynamic_cast<CMainFrame*>(sink); frame && frame != main)
            frames.emplace_back(frame);
    }
    if (auto* frame = dynamic_cast<CMainFrame*>(GetMainWindow()))
        frames.emplace_back(frame);
    return frames;
}

bool CLumeditApp::AgreeToEnd()
{
    for (const QPointer<CMainFrame>& frame : FramesMainLast()) {
        if (frame && !frame->CommitTyping()) {
            // The field says why over its window, brought to the front.
            frame->setWindowState((frame->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
            frame->raise();
            frame->activateWindow();
            return false;
        }
    }
    auto* main = dynamic_cast<CMainFrame*>(GetMainWindow());
    return !main || main->AskToAbandonPendingChanges();
}

bool CLumeditApp::CloseAgreed()
{
    const QScopedValueRollback closing(closingAgreedSession_, true);
    bool closed = true;
    for (const QPointer<CMainFrame>& frame : FramesMainLast())
        closed = (!frame || frame->close()) && closed;
    return closed;
}

bool CLumeditApp::AgreeToSessionEnd()
{
    // A quit while the question is open must not find an earlier agreement.
    sessionEndAgreed_ = false;
    sessionEndAgreed_ = AgreeToEnd();
    return sessionEndAgreed_;
}

void CLumeditApp::OnCommitDataRequest(QSessionManager& manager)
{
    // Without leave to ask, nothing is asked now: the windows' closes at the end go their
    // ordinary road.
    if (!manager.allowsInteraction())
        return;
    const bool agreed = AgreeToSessionEnd();
    manager.release();
    if (!agreed)
        manager.cancel();
}

namespace {

// What the user does in the program's windows by hand: a key, a click, a wheel turn (which also
// turns a combo box), a touch, a drop or an input method's text.
bool IsUserAction(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
    case QEvent::Drop:
    case QEvent::InputMethod:
        return true;
    default:
        return false;
    }
}

} // namespace

bool CLumeditApp::eventFilter(QObject* watched, QEvent* event)
{
    // The Yes covers the changes that were pending when it was given. The desktop never says
    // that the session's end was called off (another program said No), and its quit follows
    // the question without the user acting in the program in between: so whatever the user
    // does in the program after the Yes ends the agreement, and the next quit asks again
    // about what is pending then.
    if (sessionEndAgreed_ && IsUserAction(event->type()))
        sessionEndAgreed_ = false;
    // The desktop's quit (the session's end) after the user let the changes go: the windows
    // close now, the main window last, without the question again; Qt's own handling of the
    // event then ends the program. Any other quit finds the windows asking as ever.
    if (event->type() == QEvent::Quit && watched == QCoreApplication::instance() &&
        std::exchange(sessionEndAgreed_, false) && !CloseAgreed()) {
        event->ignore();
        return true;
    }
    return CMultiTopApp::eventFilter(watched, event);
}

void CLumeditApp::WinHelp(std::uint32_t helpId, std::uint32_t command)
{
    WinHelpInternal(helpId, command);
}

void CLumeditApp::WinHelpInternal(std::uint32_t helpId, std::uint32_t command)
{
    const CLumSettings& settings = GetSettings();
    const HelpDecision decision =
        FilterHelpRequest(helpId, command, settings.IsPopupHelpID(), settings.IsLaunchHelp());
    const bool shown =
        decision.launch && ShowHelpPages(environment_.programDirectory, helpId, decision.contents);
    // A gesture that asked for help never ends in silence.
    const QString missing = decision.launch && !shown ? NoHelpMessage(helpId, decision) : QString();
    if (decision.showId)
        ShowHelpNotice(GetMainWindow(), QMessageBox::Warning, HelpIdMessage(helpId, decision.style),
                       missing);
    else if (!missing.isEmpty())
        ShowHelpNotice(GetMainWindow(), QMessageBox::Information, missing, {});
}

} // namespace lumo

#pragma once
// The application object: start-up (one copy per user, splash, shared pictures, settings,
// command line, language pack, the first main window, the presence poller) and shut-down in
// the reverse order, the application's own commands and the filter of help requests.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <QPointer>
#include <QString>
#include <QStringList>

#include "app/multitopapp.h"
#include "app/splash.h"

class QSessionManager;

namespace lumo {

class CLumSettings;
class CMainFrame;
class CPresencePoller;
class CSplash;
struct FileSaveFailure;
class Profile;
class SettingsProfile;

// Where the program finds and keeps its things; the defaults are the user's own places.
struct AppEnvironment
{
    QStringList arguments;     // the command line after the program's name
    QString runtimeDirectory;  // the single-instance lock and server
    QString profilePath;       // the INI file of the settings; empty: the user's config directory
    QString programDirectory;  // empty: the directory of the program
    QString userDataDirectory; // where the default data directories go; empty: the user's data
                               // directory (Rzmyzg/LUMOedit in the XDG data home)
    bool startPresencePoller = true;

    static AppEnvironment FromApplication();
};

// The user's settings file of organization/application, where earlier versions kept it through
// QSettings, known without opening it.
QString UserSettingsFilePath(const QString& organization, const QString& application);

class CLumeditApp final : public CMultiTopApp
{
    Q_OBJECT

public:
    explicit CLumeditApp(AppEnvironment environment = AppEnvironment::FromApplication());
    ~CLumeditApp() override;

    // The company and the program name the folders Qt finds for the program (the data
    // directory of language packs and default data), whatever the executable's name is.
    static void SetApplicationNames();

    // The application object of the running program, or null.
    static CLumeditApp* Instance();

    // Start-up; false ends the program at once (another copy runs).
    bool InitInstance();
    // Shut-down after the event loop ended; returns exitCode.
    int ExitInstance(int exitCode = 0);

    Profile& GetProfile() const;
    // The general settings: the program-wide AppSettings(), which the application loads,
    // saves and hands to every main window it makes.
    CLumSettings& GetSettings() const;
    void LoadSettings();
    void SaveSettings();
    // The program's own directory.
    QString GetProgramDirectory() const;
    // Where the default catalog, setup-file and firmware directories go: the user's data
    // directory, never the program's.
    QString GetDefaultDataDirectory() const;

    // Chooses the locale and applies its language pack.
    void LoadResourceLibrary();
    std::uint32_t GetLocale() const { return locale_; }
    QString GetLanguageOption() const { return languageOption_; }
    void SetLanguageOption(const QString& option) { languageOption_ = option; }
    // The language pack's language as the About box shows it.
    QString GetResourceLanguage() const { return resourceLanguage_; }

    CSplash* GetSplash() const { return splash_; }
    void HideSplash();
    // Makes the presence poller's next poll due at once (devices were added).
    void WakePresencePoller();
    CPresencePoller* GetPresencePoller() const { return poller_.get(); }

    // A new main window, wired to the application's commands; not shown yet.
    CMainFrame* CreateMainFrame();

    void OnCommand(std::uint32_t commandId);
    void OnFileNew();
    void OnNewWindow();
    void OnAppAbout();
    void OnAppExit();

    // Every help request of the program passes here.
    void WinHelp(std::uint32_t helpId, std::uint32_t command);
    void WinHelpInternal(std::uint32_t helpId, std::uint32_t command);

    // The desktop session is about to end: every main window's typing is taken and the changes
    // pending are asked about once, as at Exit. False when the user keeps the program (a field
    // refused its typing and said why, or No): the session's end is then cancelled.
    bool AgreeToSessionEnd();
    // While Exit, or the desktop's quit after a Yes of AgreeToSessionEnd, closes the windows:
    // the question was asked, and they close without asking again.
    bool IsEndingAgreedSession() const { return closingAgreedSession_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnCommitDataRequest(QSessionManager& manager);
    // Before any window closes: every window's typing is taken, a window whose field refuses
    // it brought to the front with the field saying why; then the question about the pending
    // changes, once. False when the user keeps the program.
    bool AgreeToEnd();
    // Every window closes, the main frame last, without asking; false when one stayed open.
    bool CloseAgreed();
    // Every main window, the main frame last.
    std::vector<QPointer<CMainFrame>> FramesMainLast() const;
    // The settings, from their file unless that file is no regular file or cannot be read.
    void OpenProfile();
    // A write of the settings file failed: told on the window the user works in, or, when none
    // is left, on standard error and in a box of its own.
    void TellSettingsNotSaved(const std::string& path, const FileSaveFailure& failure);
    void CloseRemainingFrames();

    AppEnvironment environment_;
    std::unique_ptr<Profile> profile_;
    // The profile when it is kept in the settings file, null while it lives in memory only.
    SettingsProfile* settingsFile_ = nullptr;
    // The settings file refused at the start and why, to tell the user once the window shows.
    QString settingsRefusal_;
    QString languageOption_;
    QString resourceLanguage_;
    std::uint32_t locale_ = 0;
    QPointer<CSplash> splash_;
    std::unique_ptr<CPresencePoller> poller_;
    // Every main window made, to destroy at the end any closed one still waiting for its
    // deletion: a window holds the profile.
    std::vector<QPointer<CMainFrame>> madeFrames_;
    // The user let the pending changes go at the session's question; spent by the quit, and
    // by the user's next action in the program, which shows the session goes on.
    bool sessionEndAgreed_ = false;
    bool closingAgreedSession_ = false;
};

} // namespace lumo

#pragma once
// A main window of the program. It takes a slot in the frame list while it exists (its slot
// index names its profile section), receives the application messages posted to it, shows the
// activity status bar, and hands the application's own commands (New Window, About, Exit) to
// whoever listens to AppCommand.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <QMainWindow>

#include "comm/framelist.h"
#include "editing/framecontext.h"
#include "model/devicelogin.h"

class QAction;
class QMenu;
class QToolBar;

namespace lumo {

class CActivityStatusBar;
class Profile;
class QtMessageSink;

class CMainFrame : public QMainWindow, public FrameSink, public IFrameContext
{
    Q_OBJECT

public:
    // Registers in frames at once: the window's index is known from construction on.
    CMainFrame(Profile& profile, CFrameList& frames, QWidget* parent = nullptr);
    ~CMainFrame() override;

    std::uint32_t GetFrameIndex() const;
    CActivityStatusBar* GetStatusBar() const { return statusBar_; }
    QToolBar* GetToolBar() const { return toolBar_; }
    // The action of a command made by this window, or null.
    QAction* GetAction(std::uint32_t commandId) const;

    // FrameSink
    bool PostMessage(std::uint32_t message, WPARAM wParam, LPARAM lParam) override;
    LPARAM SendMessage(std::uint32_t message, WPARAM wParam, LPARAM lParam) override;
    void EnableFrame(bool enable) override;
    void PostCloseRequest() override;

    // IFrameContext
    CLUMDevice* GetCurrentDevice() const override { return nullptr; }
    CDeviceLogin& GetLoginState() override { return login_; }
    bool IsLoggedIn() const override { return false; }
    std::string GetProfileSection(std::string_view suffix) const override;
    Profile& GetProfile() const override { return profile_; }
    void PostToFrame(std::uint32_t message, WPARAM wParam, LPARAM lParam) override;
    void PostToAllFrames(std::uint32_t message, WPARAM wParam, LPARAM lParam) override;
    void PostCommand(std::uint32_t commandId) override;

signals:
    // A command of the application object was chosen in this window.
    void AppCommand(std::uint32_t commandId);

protected:
    // The window's handler of an application message; the return value answers a send.
    virtual LPARAM OnMessage(std::uint32_t message, WPARAM wParam, LPARAM lParam);
    // Runs a command chosen in this window.
    virtual void OnCommand(std::uint32_t commandId);
    QAction* AddCommand(QMenu* menu, std::uint32_t commandId, std::uint32_t textId,
                        const char* themeIcon = nullptr);

    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateMenus();

    Profile& profile_;
    CFrameList& frames_;
    std::unique_ptr<QtMessageSink> sink_;
    CDeviceLogin login_;
    CActivityStatusBar* statusBar_;
    QToolBar* toolBar_;
    std::map<std::uint32_t, QAction*> actions_;
};

} // namespace lumo

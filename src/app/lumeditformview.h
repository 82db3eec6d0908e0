#pragma once
// The upper right pane of a main window: the current device's five pages stacked as collapsible
// sections, and the window's UDP session with the thread that drives it. The frame reaches the
// session only through the command operations here, which queue a command and wake the thread.
// The view passes the focus it is given on to a control of the pages (the one that had it last),
// and Tab and Shift+Tab walk the pages' controls before they leave the view.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <QPointer>
#include <QScrollArea>
#include <QString>

#include "app/panefocus.h"
#include "comm/lumsession.h"
#include "comm/sessiondriver.h"
#include "model/lumdevice.h"
#include "model/lumdevicelist.h"
#include "model/lumsettings.h"
#include "platform/uwm.h"

namespace lumo {

class CDlgBase;
class CFrameList;
class CSubDlgManager;
class IFormPages;
class IFrameContext;
class MessageSink;
class Profile;
enum class FormPage : std::size_t;

class CLumeditFormView final : public QScrollArea, public IPaneFocus
{
    Q_OBJECT

public:
    static constexpr std::uint32_t kHelpContext = 0x200C9;
    static constexpr std::uint32_t kHelpHitBase = 0x80C90000;
    // The system's window-edge size: the margin left around a control scrolled into view.
    static constexpr int kEdge = 2;

    // devices: the list of known devices that the session reads and writes under its lock;
    // settings: the program's settings, which the session and the pages read. Both outlive the
    // view.
    CLumeditFormView(Profile& profile, CLUMDeviceList& devices, const CLumSettings& settings,
                     QWidget* parent = nullptr);
    ~CLumeditFormView() override;

    // The owning main window: its context, where the session posts to it, and the list of
    // every main window. Set once, before OnInitialUpdate.
    void SetFrame(IFrameContext* frame, MessageSink* frameSink, CFrameList* frames);
    // Makes the pages, shows the frame's current device and starts the session thread.
    void OnInitialUpdate();
    // Closing: logs out (waiting at most about a second for the device) and stops and joins
    // the session thread. Also run by the destructor.
    void StopSession();

    // Session commands for the frame's current device. ChangeDevice with autoConnect false
    // shows the device without logging in, whatever "AutoConnect" says.
    void ChangeDevice(bool autoConnect = true);
    void Connect();
    void Disconnect();
    void Reboot();
    void ClearStatistics(std::uint32_t channels, std::uint16_t statistics);
    void TearDownChannels(std::uint32_t channels);
    void Refresh();
    void ClearPTCounters(std::uint32_t port);

    // Refreshes the pages of the attribute groups (DeviceChangeMask low half) and shows or
    // hides sections; channels are not used by the pages.
    void UpdatePages(std::uint16_t groups, std::uint16_t channels);
    // UWM_EXPAND_SECTION: false for a page this view does not hold.
    bool ExpandPage(QWidget* page, bool collapse);

    // What the user typed in the pages and has not committed yet (fields, a list's open row):
    // the frame's current device's, and no other's.
    bool HoldsTyping() const;
    // Commits it to its device; false when a field refused its text: the field says why, its
    // section expanded to show it.
    bool CommitTyping();
    // Expands the section of the page that holds the control, so that it can be seen.
    void RevealControl(const QWidget* control);
    // Before the pages show another device: what commits goes to its device, what does not is
    // taken back. False when something was taken back.
    bool SettleTyping();
    // Takes it back, committing nothing.
    void TakeBackTyping();

    CLUMDevice* GetCurrentDevice() const;
    bool IsLoggedIn() const;
    CLUMSession& GetSession() { return session_; }
    CSubDlgManager* GetPageManager() const { return manager_.get(); }
    QWidget* GetPage(FormPage page) const;
    // The child control under a point (view coordinates) for What's This: its control id with
    // kHelpHitBase, or -1.
    std::int64_t HelpHitTest(QPoint point) const;

    // The control of the pages that had the focus last, else the first field of the first
    // expanded page, else the first section button takes the focus; without any, the view.
    void FocusPane(Qt::FocusReason reason) override;

    // Where a control must scroll to be seen (UWM_CONTROL_FOCUS), all rectangles in one
    // coordinate system: control C, visible part V; returns the new scroll position.
    static QPoint ScrollToShow(const QRect& control, const QRect& visible, QPoint position,
                               QSize scrollBars);

protected:
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void QueueCommand(std::uint32_t kind, std::uint32_t a = 0, std::uint32_t b = 0);
    void OnControlFocus(WPARAM wParam);
    // Which sections the current device shows, and the first pass-through section's title.
    struct SectionState
    {
        bool device = false;
        std::array<bool, CLUMDevice::kPortCount> passThrough{};
        bool snmp = false;
        bool auth = false;
        QString portZeroTitle;
    };
    SectionState ReadSectionState() const;
    bool ShowSection(FormPage page, bool shown);
    // The program's device pages the view holds (tests may give it others).
    std::vector<CDlgBase*> DevicePages() const;
    void FocusStop(QWidget* stop, Qt::FocusReason reason);

    Profile& profile_;
    const CLumSettings& settings_;
    IFrameContext* frame_ = nullptr;
    bool pagesCreated_ = false;
    std::unique_ptr<IFormPages> pages_;
    std::unique_ptr<CSubDlgManager> manager_;
    // The control of the pages that had the focus last.
    QPointer<QWidget> lastFocus_;
    CLUMSession session_;
    CSessionThread thread_{session_};
};

} // namespace lumo

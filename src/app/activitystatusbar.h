#pragma once
// The main window's status bar: the message pane, the current device (its picture with the
// login overlay, its address on a light yellow ground while it has pending changes) and two
// lights that flash for 250 ms: the left one when a request is sent (failure colour when the
// send failed), the right one when a reply arrives (failure colour when it was bad).
#include <array>
#include <cstdint>

#include <QRect>
#include <QStatusBar>
#include <QString>

#include "controls/wndtimer.h"
#include "platform/uwm.h"

namespace lumo {

class IFrameContext;

class CActivityStatusBar final : public QStatusBar
{
    Q_OBJECT

public:
    // The value of UWM_TRANSFER_ACTIVITY's first parameter.
    enum Indicator
    {
        kSent = 0,
        kGoodReply = 1,
        kSendFailed = 2,
        kBadReply = 3,
        kIndicatorCount = 4
    };
    static constexpr int kDevicePaneId = 111;
    static constexpr int kLightsPaneId = 112;
    static constexpr int kLightMs = 250;
    static constexpr int kMinLightsWidth = 30;
    static constexpr int kLightSpacing = 15;
    static constexpr std::uint32_t kPaneHelpBase = 0x10000;
    static constexpr std::uint32_t kNoPaneHelp = 0x50000;

    struct DevicePaneState
    {
        QString address;
        int image = 0;
        int overlay = 0;
        bool pending = false;
        friend bool operator==(const DevicePaneState&, const DevicePaneState&) = default;
    };

    explicit CActivityStatusBar(QWidget* parent = nullptr);
    ~CActivityStatusBar() override;

    // The frame whose current device and login the device pane shows (may be null).
    void SetOwner(IFrameContext* owner);
    // UWM_TRANSFER_ACTIVITY: turns that indicator on; values above 3 are ignored.
    void OnTransferActivity(WPARAM which);
    // Brings the device pane up to date (the current device, its login or its data may have
    // changed); repaints it only when what it shows differs, and lays the bar out again only
    // when its text does.
    void InvalidateDevicePane();

    bool IsIndicatorOn(int which) const;
    // The light pictures shown now (kLightDark, kLightLit or kLightFailure).
    int GetLeftLight() const;
    int GetRightLight() const;
    // Where the left (false) or right (true) light is drawn in the lights pane.
    QRect GetLightRect(bool right) const;
    // What the device pane would show now (read under the device-list lock), and what it shows.
    DevicePaneState GetDevicePaneState() const;
    const DevicePaneState& GetShownDevicePane() const { return shownPane_; }
    // The help context of the pane under pos (this bar's coordinates).
    std::uint32_t HelpHitTest(QPoint pos) const;

    CWndTimer& GetTimer(int which) { return timers_[static_cast<std::size_t>(which)]; }
    QWidget* GetDevicePane() const { return devicePane_; }
    QWidget* GetLightsPane() const { return lightsPane_; }

protected:
    bool event(QEvent* event) override;

private:
    void SetIndicator(int which, bool on);
    void OnTimer(int identifier);

    IFrameContext* owner_ = nullptr;
    std::array<bool, kIndicatorCount> indicators_{};
    std::array<CWndTimer, kIndicatorCount> timers_;
    DevicePaneState shownPane_;
    QWidget* devicePane_;
    QWidget* lightsPane_;
};

} // namespace lumo

/*
 * Shows transfer activity and the current device in two permanent panes. An activity message
 * reaches event(), which sets one of four flags and starts that flag's timer; the tick clears the
 * flag again. The lights pane works out its two pictures from the flags while painting. The device
 * pane paints from a stored snapshot, so painting needs no device-list lock, but a change shows up
 * only after InvalidateDevicePane has been called.
 */
#include "app/activitystatusbar.h"

#include <QFontMetrics>
#include <QPainter>

#include "controls/appimages.h"
#include "controls/sharedcolors.h"
#include "controls/textcontrast.h"
#include "editing/framecontext.h"
#include "model/ipaddress.h"
#include "model/lumdevice.h"
#include "model/lumdevicelist.h"
#include "platform/autolock.h"
#include "qtplatform/qtmessagesink.h"

namespace lumo {
namespace {

constexpr int kImageLeft = 1;
constexpr int kTextLeft = 20;
constexpr int kTextRightGap = 4;
constexpr int kTextPadding = 3;
constexpr int kLightLeft = 2;
// Keeps the lights off the window's edge.
constexpr int kLightsMargin = 4;

QColor ToColor(COLORREF color)
{
    // COLORREF holds red in its low byte, the reverse of Qt's packed colours, so the parts are
    // taken out one by one: 0x0000FF is red here.
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

// Keeps no data of its own: size and picture both come from the bar's snapshot, which must be
// updated before this pane is asked to lay out or repaint.
class DevicePane final : public QWidget
{
public:
    explicit DevicePane(const CActivityStatusBar& bar) : QWidget(), bar_(bar)
    {
        setObjectName(QStringLiteral("ctl%1").arg(CActivityStatusBar::kDevicePaneId));
    }

    QSize sizeHint() const override
    {
        // The text's width plus 30 (20 for the picture, 3 of padding on both sides, 4 at the
        // right), so an 80 pixel address asks for 110.
        const QFontMetrics metrics(font());
        const int textWidth = metrics.horizontalAdvance(bar_.GetShownDevicePane().address);
        const int height = std::max(DeviceImageList().ImageSize().height(), metrics.height()) + 2;
        return {kTextLeft + kTextPadding + textWidth + kTextPadding + kTextRightGap, height};
    }
    // Equal to the size hint, so the layout does not squeeze the address.
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const CActivityStatusBar::DevicePaneState& state = bar_.GetShownDevicePane();
        // The hint also depends on the font, which can change without InvalidateDevicePane
        // noticing. This asks for a new layout; the current pass still paints at the old width.
        if (sizeHint().width() != width())
            updateGeometry();
        QPainter painter(this);
        const int imageHeight = DeviceImageList().ImageSize().height();
        DeviceImageList().Draw(painter, state.image,
                               QPoint(kImageLeft, (height() - imageHeight) / 2), state.overlay);
        // The coloured ground starts right of the picture, so pending changes do not tint the
        // picture's background.
        const QRect text(kTextLeft, 0, width() - kTextLeft - kTextRightGap, height());
        const COLORREF back = state.pending ? kChangedColor : SharedSystemColors().btnFace;
        painter.fillRect(text, ToColor(back));
        // Light yellow stays light under a dark palette, whose button text is light too.
        painter.setPen(
            ToColor(ReadableTextColor(ToColorRef(palette().color(QPalette::ButtonText)), back)));
        painter.drawText(text.adjusted(kTextPadding, 0, 0, 0),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, state.address);
    }

private:
    const CActivityStatusBar& bar_;
};

class LightsPane final : public QWidget
{
public:
    explicit LightsPane(const CActivityStatusBar& bar) : QWidget(), bar_(bar)
    {
        setObjectName(QStringLiteral("ctl%1").arg(CActivityStatusBar::kLightsPaneId));
        setMinimumWidth(CActivityStatusBar::kMinLightsWidth);
    }

    QSize sizeHint() const override
    {
        // 30 + 2 * 4 = 38 wide. At that width GetLightRect starts 4 pixels in and puts the lights
        // at x = 6 and x = 21.
        return {CActivityStatusBar::kMinLightsWidth + 2 * kLightsMargin,
                LightImageList().ImageSize().height() + 2};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        LightImageList().Draw(painter, bar_.GetLeftLight(), bar_.GetLightRect(false).topLeft());
        LightImageList().Draw(painter, bar_.GetRightLight(), bar_.GetLightRect(true).topLeft());
    }

private:
    const CActivityStatusBar& bar_;
};

} // namespace

// The panes receive a bar that is still being built, which works because their constructors just
// store the reference. The snapshot is filled before the panes are added, since layout reads it
// through sizeHint.
CActivityStatusBar::CActivityStatusBar(QWidget* parent)
    : QStatusBar(parent), devicePane_(new DevicePane(*this)), lightsPane_(new LightsPane(*this))
{
    for (CWndTimer& timer : timers_) {
        timer.Setup(this, kLightMs, -1, 0, false, true);
        connect(&timer, &CWndTimer::Tick, this, &CActivityStatusBar::OnTimer);
    }
    shownPane_ = GetDevicePaneState();
    addPermanentWidget(devicePane_);
    addPermanentWidget(lightsPane_);
}

CActivityStatusBar::~CActivityStatusBar() = default;

void CActivityStatusBar::SetOwner(IFrameContext* owner)
{
    // The pointer is kept and used by later updates, so the owner must stay alive until another
    // owner or null is set here.
    owner_ = owner;
    InvalidateDevicePane();
}

bool CActivityStatusBar::event(QEvent* event)
{
    const bool handled =
        DispatchMessageEvent(event, [this](std::uint32_t message, WPARAM wParam, LPARAM) {
            if (message == UWM_TRANSFER_ACTIVITY)
                OnTransferActivity(wParam);
        });
    return handled || QStatusBar::event(event);
}

void CActivityStatusBar::OnTransferActivity(WPARAM which)
{
    // This is the bound for SetIndicator, which indexes its arrays without a check.
    if (which < kIndicatorCount)
        SetIndicator(static_cast<int>(which), true);
}

void CActivityStatusBar::SetIndicator(int which, bool on)
{
    auto& state = indicators_[static_cast<std::size_t>(which)];
    if (state != on) {
        state = on;
        lightsPane_->update();
    }
    // A burst of events only restarts the timer, so the light stays lit until 250 ms after
    // the last one.
    if (on)
        GetTimer(which).Start();
    else
        GetTimer(which).Stop();
}

void CActivityStatusBar::OnTimer(int identifier)
{
    // All four timers share this slot, so the identifier tells which light has run out. Clearing
    // the flag also stops its timer, which ends the flash after one tick.
    for (int which = 0; which < kIndicatorCount; ++which) {
        if (GetTimer(which).GetIdentifier() == identifier)
            SetIndicator(which, false);
    }
}

bool CActivityStatusBar::IsIndicatorOn(int which) const
{
    return which >= 0 && which < kIndicatorCount && indicators_[static_cast<std::size_t>(which)];
}

int CActivityStatusBar::GetLeftLight() const
{
    // Failure wins while both flags are set. If it runs out first, the light falls back to lit
    // until the sent flag ends too.
    if (IsIndicatorOn(kSendFailed))
        return kLightFailure;
    return IsIndicatorOn(kSent) ? kLightLit : kLightDark;
}

int CActivityStatusBar::GetRightLight() const
{
    if (IsIndicatorOn(kBadReply))
        return kLightFailure;
    return IsIndicatorOn(kGoodReply) ? kLightLit : kLightDark;
}

QRect CActivityStatusBar::GetLightRect(bool right) const
{
    const QSize light = LightImageList().ImageSize();
    // Centres the pair in the pane: at width 50 the margin is 10, so the lights start at 12 and
    // 27. A pane narrower than 30 gets margin 0 instead of a negative one.
    const int horizontal = std::max((lightsPane_->width() - kMinLightsWidth) / 2, 0);
    const QPoint left(horizontal + kLightLeft, (lightsPane_->height() - light.height()) / 2);
    return {right ? left + QPoint(kLightSpacing, 0) : left, light};
}

CActivityStatusBar::DevicePaneState CActivityStatusBar::GetDevicePaneState() const
{
    DevicePaneState state;
    std::uint32_t address = 0;
    state.image = kImageNoDevice;
    // Asked before the list lock is taken, so this call into the owner does not run under it.
    const bool loggedIn = owner_ && owner_->IsLoggedIn();
    {
        // The lock covers both fetching the device and reading it, and the values are copied out
        // so that the pointer is not used after release. Without an owner or a device, the address
        // stays 0 and the picture kImageNoDevice.
        CAutoLock lock(DeviceListLock(owner_));
        if (CLUMDevice* device = owner_ ? owner_->GetCurrentDevice() : nullptr) {
            address = device->GetIPAddress();
            state.image = static_cast<int>(device->GetImageIndex());
            state.pending = device->IsAnyChanged();
        }
    }
    state.address = QString::fromStdString(FormatIPAddress(address));
    state.overlay = loggedIn ? kOverlayLoggedIn : kOverlayNotLoggedIn;
    return state;
}

void CActivityStatusBar::InvalidateDevicePane()
{
    DevicePaneState state = GetDevicePaneState();
    if (state == shownPane_)
        return;
    // Compared before the move below empties the new state. The snapshot is then replaced before
    // updateGeometry, because the new size hint is measured from it.
    const bool resized = state.address != shownPane_.address;
    shownPane_ = std::move(state);
    if (resized)
        devicePane_->updateGeometry();
    devicePane_->update();
}

std::uint32_t CActivityStatusBar::HelpHitTest(QPoint pos) const
{
    if (!rect().contains(pos))
        return kNoPaneHelp;
    // Pane geometry is in the bar's coordinates, as pos is. The device pane gives 0x10000 + 111 =
    // 0x1006F, the lights pane 0x10070.
    for (const auto& [pane, id] : {std::pair<QWidget*, int>{devicePane_, kDevicePaneId},
                                   std::pair<QWidget*, int>{lightsPane_, kLightsPaneId}}) {
        if (pane->geometry().contains(pos))
            return kPaneHelpBase + static_cast<std::uint32_t>(id);
    }
    // The message pane has no identifier of its own.
    return kNoPaneHelp;
}

} // namespace lumo

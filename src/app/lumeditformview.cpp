/*
 * Shows one device as a column of collapsible sections in a scroll area and hands the user's
 * commands to a session thread. SetFrame comes before OnInitialUpdate, which builds the pages and
 * their manager from that frame, queues the first device change and then starts the thread. Change
 * notices reach UpdatePages as a bit mask: it refreshes the pages concerned, then decides again
 * which sections show. Reads of the shared device made here run under the device-list lock and are
 * copied out before anything is drawn. The rest walks the pages to commit or take back typing, and
 * keeps the focused control in view.
 */
#include "app/lumeditformview.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include <QApplication>
#include <QFocusEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

#include "app/formpages.h"
#include "comm/devicechangemask.h"
#include "controls/controlid.h"
#include "controls/helpcontext.h"
#include "controls/helpservice.h"
#include "controls/noticetarget.h"
#include "controls/subdlgmanager.h"
#include "editing/dlgbase.h"
#include "editing/dlgpt.h"
#include "editing/editgridformat.h"
#include "editing/framecontext.h"
#include "model/authentry.h"
#include "model/lumdevice.h"
#include "model/lumdevicelist.h"
#include "model/lumsettings.h"
#include "model/storedlogin.h"
#include "platform/autolock.h"
#include "qtplatform/qtmessagesink.h"
#include "res/stringids.h"

namespace lumo {
namespace {

// UpdatePages tests these masks with a bitwise and, so one matching group is enough to refresh the
// page.
constexpr std::uint16_t kDevicePageGroups = kChangeNetwork | kChangeDescription;
constexpr std::uint16_t kPassThroughPageGroups = kChangePassThrough | kChangeGpio;

// The control scrolled into view last, shared by every form view; it is not scrolled to again
// until the focus leaves the form view it lies in.
QPointer<QWidget>& LastScrolledControl()
{
    // The QPointer turns null when the control is destroyed, so the mark can outlive the view it
    // was set in.
    static QPointer<QWidget> control;
    return control;
}

QString PortTitle(std::uint32_t patternId, long long port)
{
    return QString::fromStdString(FillPattern(patternId, port));
}

} // namespace

CLumeditFormView::CLumeditFormView(Profile& profile, CLUMDeviceList& devices,
                                   const CLumSettings& settings, QWidget* parent)
    : QScrollArea(parent), profile_(profile), settings_(settings), session_(devices, settings)
{
    MarkNoticeTarget(this);
    setFrameShape(QFrame::NoFrame);
    setBackgroundRole(QPalette::Button);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        // A move between two controls of this view keeps the mark. Leaving the view, or losing
        // focus altogether (now is null), clears it, so that coming back to the same control
        // scrolls again.
        if (old && isAncestorOf(old) && !(now && isAncestorOf(now)))
            LastScrolledControl() = nullptr;
        // Kept after the focus has left, as the place FocusPane and focusInEvent return to. The
        // view is not its own ancestor, so it is never recorded itself.
        if (now && isAncestorOf(now))
            lastFocus_ = now;
    });
}

CLumeditFormView::~CLumeditFormView()
{
    // The session is shut down while the pages and their manager still exist.
    StopSession();
    // The pages live in the manager's area, a child of this view; the manager goes first.
    manager_.reset();
}

void CLumeditFormView::SetFrame(IFrameContext* frame, MessageSink* frameSink, CFrameList* frames)
{
    // A null frame is allowed: there is then no current device, and the sections that depend on
    // one are hidden.
    frame_ = frame;
    session_.SetNotifySink(frameSink);
    session_.SetFrameList(frames);
}

void CLumeditFormView::OnInitialUpdate()
{
    pages_ = MakeFormPages(frame_);
    manager_ = std::make_unique<CSubDlgManager>(profile_);
    manager_->Attach(this);

    // The prefix under which each section keeps its state in the profile; without a frame the
    // first pass-through section is "Dialogs\PassThroughInfo 1".
    const std::string section = frame_ ? frame_->GetProfileSection("Dialogs\\") : "Dialogs\\";
    manager_->AddPage(pages_->Page(FormPage::kDevice), IDS_DEVICE_INFORMATION,
                      section + "DeviceInfo", true);
    // Titles and profile keys count ports from 1, the pages from 0: port 1 is kPassThrough0.
    for (long long port = 1; port <= 2; ++port) {
        const FormPage page = port == 1 ? FormPage::kPassThrough0 : FormPage::kPassThrough1;
        manager_->AddPage(pages_->Page(page), PortTitle(IDS_PT_INFORMATION_PORT_U, port),
                          section + "PassThroughInfo " + std::to_string(port));
    }
    manager_->AddPage(pages_->Page(FormPage::kSnmp), IDS_SNMP_INFORMATION, section + "SNMPInfo");
    manager_->AddPage(pages_->Page(FormPage::kAuth), IDS_AUTHENTICATION_INFORMATION,
                      section + "AuthTableInfo");

    // The order matters: the collapsed states are loaded once every page is added, ChangeDevice
    // then hides what the device lacks, and only after that are the sections laid out.
    manager_->LoadCollapsed();
    ChangeDevice();
    manager_->Layout();
    // From here on resizeEvent may use manager_, which it does not test for null.
    pagesCreated_ = true;

    thread_.Start();
}

void CLumeditFormView::StopSession()
{
    thread_.Shutdown(CSessionThread::kLogoutWaitMs);
}

CLUMDevice* CLumeditFormView::GetCurrentDevice() const
{
    return frame_ ? frame_->GetCurrentDevice() : nullptr;
}

bool CLumeditFormView::IsLoggedIn() const
{
    return frame_ && frame_->IsLoggedIn();
}

QWidget* CLumeditFormView::GetPage(FormPage page) const
{
    return pages_ ? pages_->Page(page) : nullptr;
}

// For commands that need no more than two numbers; ChangeDevice and Connect queue theirs directly
// because a login goes with them. The caller gets no result back.
void CLumeditFormView::QueueCommand(std::uint32_t kind, std::uint32_t a, std::uint32_t b)
{
    thread_.QueueCommand(EngineCommand{kind, a, b});
}

void CLumeditFormView::ChangeDevice(bool autoConnect)
{
    // Done before the lock below is taken, so the pages do not draw under it; ReadSectionState
    // takes the lock for itself.
    UpdatePages(kChangeAll, 0);

    // Held to the end, so that the address and the login queued belong to the same device.
    CAutoLock lock(DeviceListLock(frame_));
    CLUMDevice* device = GetCurrentDevice();
    const std::uint32_t address = device ? device->GetIPAddress() : 0;
    CDeviceLogin login;
    if (frame_) {
        CDeviceLogin& state = frame_->GetLoginState();
        if (device) {
            // The frame's login always belongs to the device it shows, not yet accepted.
            state = CDeviceLogin();
            // Only the CLoginEntry part comes from the device; the rest stays as freshly
            // constructed, so nothing of the previous device's login carries over. With no device
            // the frame's state is left alone and goes out with address 0.
            static_cast<CLoginEntry&>(state) = *device->GetLogin();
        }
        login = state;
    } else {
        // Without a frame there is no current device either, so the address looked up here is 0.
        login.LoadFromRegistry(profile_, address, kStoredLoginValueName);
    }
    // Queued under the device-list lock: the list's lock before the session's.
    thread_.QueueCommand(EngineCommand{kSessionChangeDevice, address,
                                       autoConnect ? 0 : kChangeDeviceNoLogin, login});
}

void CLumeditFormView::Connect()
{
    CDeviceLogin login;
    // Takes the frame's login as it stands now, where ChangeDevice first replaces it with the
    // device's own. Without a frame a default login is sent.
    if (frame_)
        login = frame_->GetLoginState();
    thread_.QueueCommand(EngineCommand{kSessionChangeLogin, 0, 0, login});
}

void CLumeditFormView::Disconnect()
{
    QueueCommand(kSessionDisconnect);
}

void CLumeditFormView::Reboot()
{
    QueueCommand(kSessionReboot);
}

void CLumeditFormView::ClearStatistics(std::uint32_t channels, std::uint16_t statistics)
{
    QueueCommand(kSessionClearStatistics, channels, statistics);
}

void CLumeditFormView::TearDownChannels(std::uint32_t channels)
{
    QueueCommand(kSessionTearDownChannels, channels);
}

void CLumeditFormView::Refresh()
{
    QueueCommand(kSessionRefresh);
}

void CLumeditFormView::ClearPTCounters(std::uint32_t port)
{
    QueueCommand(kSessionClearPTCounters, port);
}

// Gathers everything under one lock into plain values, so UpdatePages can change titles and
// visibility after the lock is released.
CLumeditFormView::SectionState CLumeditFormView::ReadSectionState() const
{
    CAutoLock lock(DeviceListLock(frame_));
    const CLUMDevice* device = GetCurrentDevice();
    SectionState state;
    // Asked even when device is null, since the section's title is set in that case too.
    state.portZeroTitle = CDlgPT::GetSectionTitle(device, 0);
    if (!device)
        return state;
    const bool admin = (device->GetLogin()->GetRights() & ACCESS_ADMIN) != 0;
    state.device = true;
    // Port 0 shows for GPIO or pass-through, the other ports for pass-through only, and none
    // beyond the device's port count. A device with two ports and GPIO but no pass-through shows
    // port 0 alone.
    for (unsigned port = 0; port < CLUMDevice::kPortCount; ++port)
        state.passThrough[port] = port < device->GetPortCount() &&
                                  ((port == 0 && device->HasGPIO()) || device->HasPassThrough());
    // The setting hides the section even from an administrator; without admin rights it is hidden
    // whatever the setting.
    state.snmp = !settings_.IsHideSNMPConfig() && admin && device->SupportsSNMP();
    state.auth = !settings_.IsHideAuthTable() && admin;
    return state;
}

void CLumeditFormView::UpdatePages(std::uint16_t groups, std::uint16_t /*channels*/)
{
    // Nothing to refresh until OnInitialUpdate has made both.
    if (!pages_ || !manager_)
        return;
    // Each page reads its own copy of the device: no lock is held while they draw.
    if (groups & kDevicePageGroups)
        pages_->UpdateFromDevice(FormPage::kDevice);
    if (groups & kPassThroughPageGroups) {
        pages_->UpdateFromDevice(FormPage::kPassThrough0);
        pages_->UpdateFromDevice(FormPage::kPassThrough1);
    }
    if (groups & kChangeSnmp)
        pages_->UpdateFromDevice(FormPage::kSnmp);
    if (groups & kChangeAuthTable)
        pages_->UpdateFromDevice(FormPage::kAuth);

    // Worked out on every call, whatever the groups, because visibility also depends on rights and
    // settings.
    const SectionState state = ReadSectionState();
    manager_->SetPageTitle(pages_->Page(FormPage::kPassThrough0), state.portZeroTitle);
    // The results are joined with |= and not with ||, which would skip the remaining sections
    // after the first change.
    bool changed = ShowSection(FormPage::kDevice, state.device);
    for (unsigned port = 0; port < CLUMDevice::kPortCount; ++port)
        changed |= ShowSection(port == 0 ? FormPage::kPassThrough0 : FormPage::kPassThrough1,
                               state.passThrough[port]);
    changed |= ShowSection(FormPage::kSnmp, state.snmp);
    changed |= ShowSection(FormPage::kAuth, state.auth);
    // Layout runs once for all sections, and not at all when none appeared or vanished.
    if (changed) {
        manager_->Layout();
        viewport()->update();
    }
}

bool CLumeditFormView::ShowSection(FormPage page, bool shown)
{
    return manager_->SetHidden(pages_->Page(page), !shown);
}

// Despite the name, collapse set to true folds the section. False comes back when there is no
// manager or SetCollapsed reports false.
bool CLumeditFormView::ExpandPage(QWidget* page, bool collapse)
{
    if (!manager_ || !manager_->SetCollapsed(page, collapse))
        return false;
    viewport()->update();
    return true;
}

std::vector<CDlgBase*> CLumeditFormView::DevicePages() const
{
    std::vector<CDlgBase*> pages;
    // Empty before the pages exist; pages not derived from CDlgBase are left out. The order is
    // that of FormPage, which decides whose refusal CommitTyping meets first.
    for (std::size_t index = 0; pages_ && index < kFormPageCount; ++index) {
        if (auto* page = dynamic_cast<CDlgBase*>(pages_->Page(static_cast<FormPage>(index))))
            pages.push_back(page);
    }
    return pages;
}

bool CLumeditFormView::HoldsTyping() const
{
    const std::vector<CDlgBase*> pages = DevicePages();
    return std::ranges::any_of(pages, [](const CDlgBase* page) { return page->HoldsTyping(); });
}

bool CLumeditFormView::CommitTyping()
{
    // Stops at the first refusal: earlier pages stay committed, later ones are not asked.
    for (CDlgBase* page : DevicePages()) {
        if (!page->CommitTyping()) {
            // A collapsed section hides the field that says why.
            ExpandPage(page, false);
            return false;
        }
    }
    return true;
}

void CLumeditFormView::RevealControl(const QWidget* control)
{
    for (CDlgBase* page : DevicePages()) {
        if (control && page->isAncestorOf(control))
            ExpandPage(page, false);
    }
}

bool CLumeditFormView::SettleTyping()
{
    bool committed = true;
    // The call stands left of &&, so every page is settled even after one has failed, unlike in
    // CommitTyping.
    for (CDlgBase* page : DevicePages())
        committed = page->SettleTyping() && committed;
    return committed;
}

void CLumeditFormView::TakeBackTyping()
{
    for (CDlgBase* page : DevicePages())
        page->TakeBackTyping();
}

std::int64_t CLumeditFormView::HelpHitTest(QPoint point) const
{
    // Starts at the innermost widget under the point and climbs to the first with a positive id.
    // The signed 64-bit result leaves -1 free to mean no control, which event turns into
    // kNoHelpContext.
    const QWidget* child = childAt(point);
    while (child && child != this) {
        const int id = ControlId(child);
        if (id > 0)
            return kHelpHitBase | static_cast<std::uint32_t>(id);
        child = child->parentWidget();
    }
    return -1;
}

// Computes the new scroll position without moving anything; control and visible must share one
// coordinate system. With visible from 0 to 400 and a scroll bar of 15, a control from 390 to 420
// moves y by 20 + 15 + kEdge. One from 50 to 500 would need 100 + 15 + kEdge, but moves only 50,
// so its top stays in view.
QPoint CLumeditFormView::ScrollToShow(const QRect& control, const QRect& visible, QPoint position,
                                      QSize scrollBars)
{
    if (visible.contains(control))
        return position;
    // Rectangles here are exclusive at right and bottom, as the design's are.
    const int cTop = control.top();
    // QRect::bottom() is top + height - 1, hence the added 1.
    const int cBottom = control.bottom() + 1;
    const int cLeft = control.left();
    const int cRight = control.right() + 1;
    const int vTop = visible.top();
    const int vBottom = visible.bottom() + 1;
    const int vLeft = visible.left();
    const int vRight = visible.right() + 1;

    int x = position.x();
    int y = position.y();
    // Tested first, so a control that overlaps both edges is scrolled to its top.
    if (cTop < vTop) {
        // May fall below zero; the scroll bar clamps the value when OnControlFocus sets it.
        y -= (vTop - cTop) + kEdge;
    } else if (cBottom > vBottom) {
        const int down = (cBottom - vBottom) + scrollBars.height() + kEdge;
        y += (cTop - vTop) >= down ? down : (cTop - vTop);
    }
    if (cLeft < vLeft) {
        x -= (vLeft - cLeft) + kEdge;
    } else if (cRight > vRight) {
        const int right = (cRight - vRight) + scrollBars.width() + kEdge;
        x += (cLeft - vLeft) >= right ? right : (cLeft - vLeft);
    }
    return {x, y};
}

void CLumeditFormView::OnControlFocus(WPARAM wParam)
{
    QWidget* control = NoticedControl(this, wParam);
    // The focus may have moved on since the notice was sent, and a control already scrolled to
    // must not pull the view back after the user has scrolled away.
    if (!control || QApplication::focusWidget() != control || LastScrolledControl() == control)
        return;
    LastScrolledControl() = control;

    // Both rectangles are taken in global coordinates, so they compare whatever the nesting of the
    // control.
    const QRect shown(viewport()->mapToGlobal(QPoint(0, 0)), viewport()->size());
    const QRect where(control->mapToGlobal(QPoint(0, 0)), control->size());
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const QPoint now(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const QPoint next = ScrollToShow(where, shown, now, QSize(extent, extent));
    horizontalScrollBar()->setValue(next.x());
    verticalScrollBar()->setValue(next.y());
}

bool CLumeditFormView::event(QEvent* event)
{
    // What's This over the view itself (a page answers for its own controls first).
    const auto hitTest = [this](const QPoint& point) {
        const std::int64_t hit = HelpHitTest(point);
        return hit < 0 ? kNoHelpContext : static_cast<std::uint32_t>(hit);
    };
    if (AnswerWhatsThis(event, hitTest))
        return true;
    if (DispatchMessageEvent(event, [this](std::uint32_t message, WPARAM wParam, LPARAM) {
            if (message == UWM_CONTROL_FOCUS)
                OnControlFocus(wParam);
        }))
        return true;
    return QScrollArea::event(event);
}

void CLumeditFormView::FocusStop(QWidget* stop, Qt::FocusReason reason)
{
    stop->setFocus(reason);
    // Settles the vertical position; the horizontal one it picks is replaced below.
    ensureWidgetVisible(stop);
    // Across, the view scrolls no further than the whole control needs, so that a field's label
    // at its left comes back into view after a button at the far right took the view there.
    const QRect where(stop->mapTo(widget(), QPoint(0, 0)), stop->size());
    // Measured in the content widget, so the current scroll position plays no part. In a viewport
    // 500 wide, a control from 450 to 600 needs 100 + kEdge. The bound in the next line keeps the
    // left edge of a control wider than the viewport in view.
    const int least = std::max(0, where.right() + 1 + kEdge - viewport()->width());
    horizontalScrollBar()->setValue(std::min(least, std::max(0, where.left() - kEdge)));
}

void CLumeditFormView::FocusPane(Qt::FocusReason reason)
{
    // Without a control to enter, the view takes the focus itself; focusInEvent then asks again,
    // finds none and leaves it there.
    if (QWidget* stop = manager_ ? manager_->EntryStop(lastFocus_) : nullptr)
        FocusStop(stop, reason);
    else
        setFocus(reason);
}

void CLumeditFormView::focusInEvent(QFocusEvent* event)
{
    QScrollArea::focusInEvent(event);
    // The view itself shows no focus (a click beside the pages): a control of them takes it.
    if (QWidget* stop = manager_ ? manager_->EntryStop(lastFocus_) : nullptr)
        FocusStop(stop, event->reason());
}

bool CLumeditFormView::focusNextPrevChild(bool next)
{
    const std::vector<QWidget*> stops = manager_ ? manager_->FocusStops() : std::vector<QWidget*>();
    // A focused widget that is not among the stops gives end(), so no target is chosen and the
    // focus leaves by the ordinary route.
    const auto at = std::find(stops.begin(), stops.end(), QApplication::focusWidget());
    QWidget* target = nullptr;
    if (at != stops.end() && next && std::next(at) != stops.end())
        target = *std::next(at);
    else if (at != stops.end() && !next && at != stops.begin())
        target = *std::prev(at);
    if (target) {
        FocusStop(target, next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    // Past the first or the last control (or from one that only a click reaches): on to the
    // pane before or after this one.
    return QWidget::focusNextPrevChild(next);
}

void CLumeditFormView::resizeEvent(QResizeEvent* event)
{
    // First, so that the viewport has its new size when the sections are laid out.
    QScrollArea::resizeEvent(event);
    if (pagesCreated_)
        manager_->Layout();
}

void CLumeditFormView::wheelEvent(QWheelEvent* event)
{
    // Accepted without scrolling, so that the event does not travel on to a parent widget either.
    if (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) {
        event->accept();
        return;
    }
    QScrollArea::wheelEvent(event);
}

} // namespace lumo

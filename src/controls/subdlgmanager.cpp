/*
 * Keeps a list of pages in the order they were added and stacks them in a scroll area's widget.
 * Attach must come before AddPage, and LoadCollapsed before the first Layout if the saved states
 * are to show. Button clicks and title double clicks end in Toggle, which flips the flag, saves
 * and lays out again. Events of the pages and their frames pass through eventFilter, which also
 * answers size requests and right clicks. Layout is the one place where flags become positions,
 * visibility and focus.
 */
#include "controls/subdlgmanager.h"

#include <algorithm>
#include <vector>

#include <QApplication>
#include <QCoreApplication>
#include <QGroupBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

#include "controls/accessiblenames.h"
#include "controls/loadqstring.h"
#include "platform/profile.h"
#include "platform/uwm.h"
#include "qtplatform/qtmessagesink.h"

namespace lumo {
namespace {

constexpr char kCollapsedValue[] = "Collapsed";

// As Qt's own Tab order takes a control.
bool TakesTabFocus(const QWidget* control, const QWidget* within)
{
    // A focus policy is a set of bits, and one for clicks only lacks the Tab bit. isVisibleTo
    // looks no further up than within, so the answer is right even while the window itself is not
    // shown.
    return (control->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !control->focusProxy() &&
           control->isEnabled() && control->isVisibleTo(within);
}

// Each coordinate is cut to 16 bits first, so a negative x, as on a screen left of the main one,
// does not spill into y: (-10, 20) becomes 0x0014FFF6. The receiver has to read both halves as
// signed.
LPARAM PackPoint(QPoint point)
{
    const auto low = static_cast<std::uint32_t>(static_cast<std::uint16_t>(point.x()));
    const auto high = static_cast<std::uint32_t>(static_cast<std::uint16_t>(point.y()));
    return static_cast<LPARAM>(low | (high << 16));
}

} // namespace

CSubDlgManager::CSubDlgManager(Profile& profile, QObject* parent)
    : QObject(parent), profile_(profile)
{
}

CSubDlgManager::~CSubDlgManager() = default;

void CSubDlgManager::Attach(QScrollArea* formView)
{
    formView_ = formView;
    area_ = formView->widget();
    if (!area_) {
        area_ = new QWidget;
        formView->setWidget(area_);
    }
    // Layout sizes the area itself; a resizable widget would be resized by the scroll area
    // instead.
    formView->setWidgetResizable(false);
}

bool CSubDlgManager::AddPage(QWidget* page, const QString& title, std::string section,
                             bool firstPage)
{
    if (GetPageCount() >= kMaxPages || !area_ || !page)
        return false;
    auto subDlg = std::make_unique<CSubDlg>(page, title, area_, std::move(section), firstPage);
    // Measured in the first page's font and kept for all later ones, so the stack has even margins
    // whatever fonts follow.
    if (pages_.empty()) {
        const QSize topLeft = DialogUnitsToPixels(page, QSize(kMarginLeft, kMarginTop));
        const QSize bottomRight = DialogUnitsToPixels(page, QSize(kMarginRight, kMarginBottom));
        marginLeft_ = topLeft.width();
        marginTop_ = topLeft.height();
        marginRight_ = bottomRight.width();
        marginBottom_ = bottomRight.height();
        gap_ = DialogUnitsToPixels(page, QSize(0, kPageGap)).height();
    }
    CSubDlg* added = subDlg.get();
    NameControlsForScreenReaders(page);
    // The page is watched for size requests, the frame and strip for clicks on the title.
    page->installEventFilter(this);
    for (QGroupBox* titleControl : {added->GetExpandedFrame(), added->GetCollapsedStrip()})
        titleControl->installEventFilter(this);
    // The page pointer is captured and looked up at each click, so a click for a page no longer in
    // the list does nothing.
    connect(added->GetButton(), &QPushButton::clicked, this, [this, page] {
        if (CSubDlg* clicked = Find(page))
            Toggle(*clicked);
    });
    pages_.push_back(std::move(subDlg));
    return true;
}

bool CSubDlgManager::AddPage(QWidget* page, std::uint32_t titleId, std::string section,
                             bool firstPage)
{
    return AddPage(page, LoadQString(titleId), std::move(section), firstPage);
}

void CSubDlgManager::LoadCollapsed()
{
    // Sets flags only; a Layout must follow. A new CSubDlg starts collapsed, while the default of
    // 0 here makes a page with no stored value expanded.
    for (const auto& page : pages_)
        page->SetCollapsed(profile_.GetInt(page->GetSection(), kCollapsedValue, 0) != 0);
}

void CSubDlgManager::SaveCollapsed()
{
    for (const auto& page : pages_)
        profile_.WriteInt(page->GetSection(), kCollapsedValue, page->IsCollapsed() ? 1 : 0);
}

void CSubDlgManager::Layout()
{
    if (!area_)
        return;
    // From here on size requests from the pages are answered; before the first layout they are
    // ignored.
    laidOut_ = true;
    int width = 0;
    int height = 0;
    for (const auto& page : pages_) {
        const QSize size = page->GetSize();
        width = std::max(width, size.width());
        height += size.height();
    }
    // Hidden pages still count in the gaps, as they always have.
    const int pageCount = GetPageCount();
    // Three pages of heights 136, 0 (hidden) and 24 with a gap of 8 add up to 176 before the
    // margins, though the shown ones end at 168.
    totalSize_ = QSize(width + marginLeft_ + marginRight_,
                       height + std::max(pageCount - 1, 0) * gap_ + marginTop_ + marginBottom_);

    // The area moves with the scroll bars, so the pages are placed in its own coordinates.
    QSize areaSize = totalSize_;
    if (formView_) {
        // The area fills at least the viewport, while totalSize_ keeps the size of the stack
        // alone.
        areaSize = areaSize.expandedTo(formView_->viewport()->size());
        for (QScrollBar* bar : {formView_->horizontalScrollBar(), formView_->verticalScrollBar()})
            bar->setSingleStep(kScrollLine);
    }
    area_->resize(areaSize);

    // A control of a page that collapses or goes would lose the focus to nothing: a collapsing
    // page hands it to its button, a page that goes to the first stop left.
    QWidget* focus = QApplication::focusWidget();
    bool focusLeaves = false;
    // This pass has to run before Place, which disables and hides the page and so takes the focus
    // from its controls. A hidden page's button goes as well, so nothing is handed to it.
    for (const auto& page : pages_) {
        if (!focus || !page->GetPage()->isAncestorOf(focus) ||
            !(page->IsCollapsed() || page->IsHidden()))
            continue;
        focusLeaves = true;
        if (!page->IsHidden())
            page->GetButton()->setFocus(Qt::OtherFocusReason);
    }

    const int right = totalSize_.width() - marginRight_;
    int y = marginTop_;
    // Hidden pages are placed too, since Place is what hides their widgets, but they do not move y
    // on.
    for (const auto& page : pages_) {
        page->Place(marginLeft_, y, right);
        if (!page->IsHidden())
            y += page->GetSize().height() + gap_;
    }
    // Checked after placing, because EntryStop goes by what is visible and enabled now. If Qt has
    // already moved the focus elsewhere, it stays there.
    if (focusLeaves && !QApplication::focusWidget()) {
        if (QWidget* stop = EntryStop(nullptr))
            stop->setFocus(Qt::OtherFocusReason);
    }
}

CSubDlg* CSubDlgManager::GetSubDlg(int index) const
{
    return index >= 0 && index < GetPageCount() ? pages_[static_cast<std::size_t>(index)].get()
                                                : nullptr;
}

CSubDlg* CSubDlgManager::Find(const QWidget* page) const
{
    for (const auto& subDlg : pages_) {
        if (subDlg->GetPage() == page)
            return subDlg.get();
    }
    return nullptr;
}

std::vector<QWidget*> CSubDlgManager::FocusStops() const
{
    std::vector<QWidget*> stops;
    if (!area_)
        return stops;
    for (const auto& subDlg : pages_) {
        if (subDlg->IsHidden())
            continue;
        if (TakesTabFocus(subDlg->GetButton(), area_))
            stops.push_back(subDlg->GetButton());
        if (subDlg->IsCollapsed())
            continue;
        // The window's focus chain holds the page's controls in the page's own order.
        QWidget* page = subDlg->GetPage();
        // The focus chain is a ring through the whole window, so the walk ends when it is back at
        // the page, and controls outside the page are passed over.
        for (QWidget* control = page->nextInFocusChain(); control && control != page;
             control = control->nextInFocusChain()) {
            if (page->isAncestorOf(control) && TakesTabFocus(control, area_))
                stops.push_back(control);
        }
    }
    return stops;
}

QWidget* CSubDlgManager::EntryStop(const QWidget* last) const
{
    const std::vector<QWidget*> stops = FocusStops();
    if (stops.empty())
        return nullptr;
    // Layout passes null, which is never among the stops, so the search goes on to the fields.
    if (const auto kept = std::find(stops.begin(), stops.end(), last); kept != stops.end())
        return *kept;
    // A field is a stop that is not the button of a page; with every page collapsed there is none,
    // and the first button is taken.
    const auto field = std::find_if(stops.begin(), stops.end(), [this](const QWidget* stop) {
        return std::none_of(pages_.begin(), pages_.end(),
                            [stop](const auto& subDlg) { return subDlg->GetButton() == stop; });
    });
    return field != stops.end() ? *field : stops.front();
}

bool CSubDlgManager::SetCollapsed(QWidget* page, bool collapsed)
{
    CSubDlg* subDlg = Find(page);
    if (!subDlg)
        return false;
    // Saves and lays out even when the state was already the one asked for, and still returns
    // true.
    subDlg->SetCollapsed(collapsed);
    SaveCollapsed();
    Layout();
    return true;
}

bool CSubDlgManager::SetHidden(QWidget* page, bool hidden)
{
    CSubDlg* subDlg = Find(page);
    if (!subDlg || subDlg->IsHidden() == hidden)
        return false;
    // Hidden states are not written to the profile. Leaving the layout to the caller lets several
    // pages change at the cost of one.
    subDlg->SetHidden(hidden);
    return true;
}

void CSubDlgManager::SetPageTitle(QWidget* page, const QString& title)
{
    if (CSubDlg* subDlg = Find(page))
        subDlg->SetTitle(title);
}

void CSubDlgManager::SetPageTitle(QWidget* page, std::uint32_t titleId)
{
    SetPageTitle(page, LoadQString(titleId));
}

void CSubDlgManager::Toggle(CSubDlg& page)
{
    page.SetCollapsed(!page.IsCollapsed());
    SaveCollapsed();
    Layout();
}

CSubDlg* CSubDlgManager::TitleAt(QObject* watched, QPoint globalPoint) const
{
    for (const auto& page : pages_) {
        // Both the frame and the strip match their page, but IsOnTitle tests only the one that
        // belongs to the current state.
        if (page->IsTitleControl(watched) && page->IsOnTitle(globalPoint))
            return page.get();
    }
    return nullptr;
}

void CSubDlgManager::OnPageLayoutRequest(const QObject* page)
{
    // Layout() gives each page the size it asks for and asks for none itself, so the pages
    // are placed once per change of size and never in a loop.
    if (!laidOut_)
        return;
    // Frames and strips are watched as well and may send the same request; Find returns null for
    // them, so only pages count.
    const CSubDlg* subDlg = Find(qobject_cast<const QWidget*>(page));
    if (subDlg && subDlg->NeedsPlacing())
        Layout();
}

bool CSubDlgManager::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // Posted when a page's contents ask for another size; the page lays out its contents
    // after this, at the size it is given here.
    if (type == QEvent::LayoutRequest)
        OnPageLayoutRequest(watched);
    if (type == QEvent::MouseButtonDblClick || type == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint global = mouse->globalPosition().toPoint();
        if (type == QEvent::MouseButtonDblClick && mouse->button() == Qt::LeftButton) {
            if (CSubDlg* page = TitleAt(watched, global))
                Toggle(*page);
        } else if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::RightButton) {
            if (CSubDlg* page = TitleAt(watched, global)) {
                QWidget* target = page->GetPage();
                // The event queue owns the posted event and deletes it after delivery. Posting
                // lets the mouse event finish before the page opens anything in answer.
                QCoreApplication::postEvent(
                    target, new MessageEvent(UWM_PAGE_CONTEXT_MENU,
                                             reinterpret_cast<WPARAM>(target), PackPoint(global)));
            }
        }
    }
    // The base class returns false, so the widget still gets the event after it was acted on here.
    return QObject::eventFilter(watched, event);
}

} // namespace lumo

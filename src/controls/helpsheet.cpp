/*
 * Runs a tabbed dialog whose pages can refuse to be left. Tab clicks, SetActivePage and the first
 * show lead to ShowTab, which switches the tab, records it in m_active and tells the page;
 * m_switching marks the tab changes the sheet makes itself, so that OnTabChanged answers just the
 * user's. Until the first show m_started is false and m_startPage stands in for the active index.
 * Help requests take their help id from the page concerned.
 */
#include "controls/helpsheet.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "controls/accessiblenames.h"
#include "controls/controlid.h"
#include "controls/focusmarkstyle.h"
#include "controls/helpcontext.h"
#include "controls/helppage.h"
#include "controls/helpservice.h"
#include "controls/loadqstring.h"
#include "res/stringids.h"

namespace lumo {

CHelpSheet::CHelpSheet(std::uint32_t captionId, QWidget* parent, int selectPage)
    : QDialog(parent), m_tabs(new QTabWidget(this)),
      m_buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this)),
      m_startPage(selectPage)
{
    if (captionId != 0)
        setWindowTitle(LoadQString(captionId));
    setWindowFlag(Qt::WindowContextHelpButtonHint, true);
    GetOkButton()->setText(LoadQString(IDS_OK));
    GetCancelButton()->setText(LoadQString(IDS_CANCEL));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(m_buttons);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &CHelpSheet::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &CHelpSheet::reject);
    connect(m_tabs, &QTabWidget::currentChanged, this, &CHelpSheet::OnTabChanged);
    // The row of tabs and the sheet's buttons are Tab stops whose focus the desktop's style
    // shows too faintly, or as it shows the default button.
    for (QWidget* stop : std::initializer_list<QWidget*>{m_tabs->tabBar(), GetOkButton(),
                                                        GetCancelButton()})
        ShowFocusMark(stop);
}

CHelpSheet::~CHelpSheet() = default;

void CHelpSheet::AddPage(CHelpPage* page)
{
    page->m_sheet = this;
    NameControlsForScreenReaders(page);
    // The first tab added becomes current at once and QTabWidget signals it; the flag keeps that
    // from counting as the user's choice.
    m_switching = true;
    m_tabs->addTab(page, page->GetCaption());
    m_switching = false;
}

int CHelpSheet::GetPageCount() const
{
    return m_tabs->count();
}

CHelpPage* CHelpSheet::GetPage(int index) const
{
    return qobject_cast<CHelpPage*>(m_tabs->widget(index));
}

int CHelpSheet::GetActiveIndex() const
{
    return m_started ? m_active : m_startPage;
}

CHelpPage* CHelpSheet::GetActivePage() const
{
    return GetPage(GetActiveIndex());
}

bool CHelpSheet::SetActivePage(int index)
{
    if (index < 0 || index >= GetPageCount())
        return false;
    // No page has been activated yet, so none is asked to let go; showEvent() activates the chosen
    // one.
    if (!m_started) {
        m_startPage = index;
        return true;
    }
    if (index == m_active)
        return true;
    if (CHelpPage* leaving = GetActivePage(); leaving != nullptr && !leaving->OnKillActive())
        return false;
    ShowTab(index);
    return true;
}

QPushButton* CHelpSheet::GetOkButton() const
{
    return m_buttons->button(QDialogButtonBox::Ok);
}

QPushButton* CHelpSheet::GetCancelButton() const
{
    return m_buttons->button(QDialogButtonBox::Cancel);
}

void CHelpSheet::ShowTab(int index)
{
    m_switching = true;
    m_tabs->setCurrentIndex(index);
    m_switching = false;
    m_active = index;
    // A screen reader names the row of tabs after the page it shows and keeps the name it was
    // told until it is told another, as a change of the row's own name tells it.
    m_tabs->tabBar()->setAccessibleName(LabelName(m_tabs->tabText(index)));
    // Told last, when GetActiveIndex() already gives the new page.
    if (CHelpPage* page = GetPage(index))
        page->OnSetActive();
}

void CHelpSheet::OnTabChanged(int index)
{
    if (m_switching || !m_started || index == m_active)
        return;
    // The tab already changed; the page being left is shown again while it checks its values,
    // so that a message about them appears over the right page.
    const int target = index;
    // With page 0 shown and tab 2 clicked, the row goes back to 0, page 0 is asked, and its
    // consent brings up page 2 through ShowTab(). A refusal leaves page 0 in place.
    m_switching = true;
    m_tabs->setCurrentIndex(m_active);
    m_switching = false;
    SetActivePage(target);
}

void CHelpSheet::showEvent(QShowEvent* event)
{
    if (!m_started && GetPageCount() > 0) {
        m_started = true;
        // A start page out of range falls back to 0. Later shows skip this block, so a sheet shown
        // again keeps its page and OnSetActive() is not repeated.
        ShowTab(m_startPage >= 0 && m_startPage < GetPageCount() ? m_startPage : 0);
    }
    QDialog::showEvent(event);
}

void CHelpSheet::accept()
{
    if (CHelpPage* active = GetActivePage(); active != nullptr && !active->OnKillActive())
        return;
    // Pages apply in tab order and the first refusal ends the loop without undoing earlier ones:
    // if page 1 of three refuses, page 0 has already applied and page 2 is not asked.
    for (int i = 0; i < GetPageCount(); ++i) {
        if (!GetPage(i)->OnApply()) {
            // The refusing page is brought up without asking the shown one, which has already
            // agreed to be left.
            if (i != m_active)
                ShowTab(i);
            return;
        }
    }
    QDialog::accept();
}

void CHelpSheet::reject()
{
    for (int i = 0; i < GetPageCount(); ++i)
        GetPage(i)->OnCancel();
    QDialog::reject();
}

// The help id comes from the nearest page around the control. The sheet's own buttons lie on no
// page, so for them the walk reaches the sheet and ends in kNoHelpContext.
std::uint32_t CHelpSheet::ControlContext(const QWidget* control) const
{
    if (control == nullptr)
        return kNoHelpContext;
    for (const QWidget* w = control; w != nullptr && w != this; w = w->parentWidget())
        if (const auto* page = qobject_cast<const CHelpPage*>(w))
            return ControlHelpContext(page->GetHelpId(), ControlId(control));
    return kNoHelpContext;
}

std::uint32_t CHelpSheet::HelpHitTest(const QPoint& pos) const
{
    QTabBar* bar = m_tabs->tabBar();
    const QWidget* hit = childAt(pos);
    if (hit != nullptr && (hit == bar || bar->isAncestorOf(hit))) {
        // The row of tabs has its own coordinates, hence mapFrom(). Beside the tabs tabAt() gives
        // -1, for which GetPage() returns nullptr.
        const CHelpPage* page = GetPage(bar->tabAt(bar->mapFrom(this, pos)));
        return page != nullptr ? page->GetHelpId() : kNoHelpContext;
    }
    return ControlContext(HelpControlAt(this, pos));
}

bool CHelpSheet::event(QEvent* event)
{
    if (AnswerWhatsThis(event, [this](const QPoint& pos) { return HelpHitTest(pos); }))
        return true;
    return QDialog::event(event);
}

void CHelpSheet::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_F1) {
        QDialog::keyPressEvent(event);
        return;
    }
    const CHelpPage* active = GetActivePage();
    if (!(event->modifiers() & Qt::ShiftModifier) && !AppHelpMode()) {
        if (active != nullptr)
            AppWinHelp(active->GetHelpId(), HELP_CONTEXT);
        return;
    }
    std::uint32_t context = ControlContext(FocusedHelpControl(this));
    // The row of tabs lies on no page, so ControlContext() finds nothing for it; the shown page's
    // help id takes its place.
    if (QApplication::focusWidget() == m_tabs->tabBar() && active != nullptr)
        context = active->GetHelpId();
    RequestControlHelp(context);
}

} // namespace lumo

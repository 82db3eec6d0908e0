/*
 * Draws a strip of sheet tabs and turns mouse input on it into a sheet choice, a scroll, a menu or
 * a new strip width. Tabs lie side by side by their stored widths, starting at the arrow bar's
 * width less m_scrollOffset; painting, hit testing and ScrollPressedTabIntoView each repeat that
 * sum and must agree. The widths come from a label font fitted to the strip's height, so a new
 * font or height means refitting, measuring the tabs and recomputing the scroll limit, in that
 * order.
 */
#include "grid/gridtab.h"

#include <algorithm>

#include <QAccessible>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QScrollBar>
#include <QStyle>

#include "controls/textcontrast.h"
#include "grid/gridaccessible.h"
#include "grid/gridarea.h"
#include "grid/gridcell.h"
#include "grid/gridctrl.h"
#include "grid/gridfont.h"
#include "grid/gridinfo.h"
#include "grid/gridpartops.h"
#include "grid/gridsyscolors.h"
#include "grid/gridtypes.h"

namespace lumo {

CGridTab::CGridTab(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ctl%1").arg(GRID_ID_TABS));
    InstallGridAccessibility();
    // mouseMoveEvent needs moves without a held button to show the sizing cursor at the right
    // edge.
    setMouseTracking(true);
    m_ownFont = QFont(QStringLiteral("Arial"));
    m_ownFont.setWeight(QFont::Medium);
    m_font = &m_ownFont;
    m_arrowBarWidth = 2 * style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    m_arrowBar = new QScrollBar(Qt::Horizontal, this);
    m_arrowBar->setObjectName(QStringLiteral("ctl100"));
    m_arrowBar->setFocusPolicy(Qt::NoFocus);
    // The bar only lends its arrows: it sits in the middle so that both arrows stay live.
    m_arrowBar->setRange(0, 2);
    m_arrowBar->setValue(1);
    m_arrowBar->setPageStep(1);
    connect(m_arrowBar, &QAbstractSlider::actionTriggered, this, [this](int action) {
        if (action == QAbstractSlider::SliderSingleStepSub ||
            action == QAbstractSlider::SliderPageStepSub)
            ArrowScroll(kLineLeft);
        else if (action == QAbstractSlider::SliderSingleStepAdd ||
                 action == QAbstractSlider::SliderPageStepAdd)
            ArrowScroll(kLineRight);
        // Qt takes the slider position as the new value after this signal; back at 1, the bar
        // keeps room on both sides and the next click on either arrow still acts.
        m_arrowBar->setSliderPosition(1);
    });
    m_arrowBar->setGeometry(0, 0, m_arrowBarWidth, 1);
}

// The 10 extra pixels are the label's indent in paintEvent: a 40-pixel label makes a tab of 50,
// and the text ends at the tab's nominal right edge.
int CGridTab::GetTabWidth(const QString& label) const
{
    return QFontMetrics(GetLabelFont()).horizontalAdvance(label) + 10;
}

const QFont& CGridTab::GetLabelFont() const
{
    FitFonts();
    return m_labelFont;
}

// Fonts are fitted on first need and cached behind const getters. The own font comes first,
// because m_font may point at it and the label font is derived from *m_font.
void CGridTab::FitFonts() const
{
    if (!m_ownFontFitted) {
        SetLogicalFontHeight(&m_ownFont, kOwnFontHeight);
        m_ownFontFitted = true;
    }
    if (m_labelFontStale) {
        m_labelFont = LabelFontFor(*m_font);
        m_labelFontStale = false;
    }
}

QFont CGridTab::LabelFontFor(const QFont& font) const
{
    // The label starts one pixel below the top and the tab's lower edge takes the last row.
    const int room = height() - kLabelTop - 1;
    // A strip 20 pixels high leaves 18 for the text; with no height yet, the font passes through
    // unfitted.
    return room > 0 ? FitFontToLineHeight(font, room) : font;
}

int CGridTab::GetArrowBarWidth() const
{
    return m_arrowBar && m_arrowBarShown ? m_arrowBarWidth : 0;
}

void CGridTab::ShowArrowBar(bool show)
{
    // Set before the limit is computed, since GetArrowBarWidth reads it. Hiding the bar widens the
    // view and can lower the limit, so the offset is cut back afterwards.
    m_arrowBarShown = show;
    m_arrowBar->setVisible(show);
    CalcMaxScrollOffset();
    m_scrollOffset = std::min(m_scrollOffset, m_maxScrollOffset);
    update();
}

bool CGridTab::FitLabelFont()
{
    // While fonts are not needed the fitting is put off; the stale mark makes the next
    // GetLabelFont do it.
    if (!NeedsFonts()) {
        m_labelFontStale = true;
        return false;
    }
    FitFonts();
    // The cached font may still be fitted to an earlier height, so it is worked out again for the
    // present one.
    const QFont fitted = LabelFontFor(*m_font);
    if (fitted == m_labelFont)
        return false;
    m_labelFont = fitted;
    return true;
}

int CGridTab::TabWidthAt(int index) const
{
    if (index < 0 || index >= GetTabCount())
        return 0;
    return m_tabs[static_cast<std::size_t>(index)].width;
}

int CGridTab::CalcMaxScrollOffset()
{
    if (m_tabs.empty()) {
        m_maxScrollOffset = 0;
        return 1;
    }
    // Wide enough that many long labels cannot overflow the sum.
    long long sum = 0;
    for (const Tab& t : m_tabs)
        sum += t.width;
    const long long overflow = sum - (width() - GetArrowBarWidth());
    // Tabs that fit give 0. Otherwise 20 pixels are added so the last tab can be pulled clear of
    // the right edge: 500 pixels of tabs in a view of 420 give a limit of 100.
    m_maxScrollOffset = overflow < 1 ? 0 : static_cast<int>(overflow + 20);
    return 0;
}

// The first tab becomes current without the control's OnTabSelected being called. Ids are not
// checked for duplicates; lookups by id take the first match.
int CGridTab::AddTab(const QString& label, long id)
{
    if (GetTabCount() >= kMaxTabs)
        return GRID_ERROR;
    Tab tab;
    tab.label = label;
    tab.id = id;
    tab.width = GetTabWidth(label);
    tab.textColor = GridSysWindowText();
    tab.backColor = GridSysBtnFace();
    m_tabs.push_back(tab);
    if (GetTabCount() == 1)
        MakeCurrent(0);
    CalcMaxScrollOffset();
    return GRID_SUCCESS;
}

// The index must not be negative; the callers pass 0, a found position or a checked index. An
// index past the end clears the accessible name.
void CGridTab::MakeCurrent(int index)
{
    m_current = index;
    // The cells keep the focus while their sheet turns: a screen reader is told the turn as
    // the strip's new name, which the cells give as their description.
    setAccessibleName(index < GetTabCount() ? m_tabs[static_cast<std::size_t>(index)].label
                                            : QString());
    if (m_ctrl && m_ctrl->GetArea()) {
        QAccessibleEvent described(m_ctrl->GetArea(), QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&described);
    }
}

// Selects by id and, unlike ChooseTab, does not call the control's OnTabSelected.
int CGridTab::SetCurrentTab(long id)
{
    const auto it =
        std::find_if(m_tabs.begin(), m_tabs.end(), [id](const Tab& t) { return t.id == id; });
    if (it == m_tabs.end())
        return GRID_ERROR;
    MakeCurrent(static_cast<int>(it - m_tabs.begin()));
    update();
    // Before the layout has given the strip its width there is no view to scroll.
    if (width() <= GetArrowBarWidth())
        return GRID_SUCCESS;
    const int tabWidth = it->width;
    // Aims 5 pixels left of the tab, so a little of its neighbour stays in view: tabs of 60 and 80
    // before it give 135.
    int position = -5;
    for (int i = 0; i < m_current; ++i)
        position += m_tabs[static_cast<std::size_t>(i)].width;
    position = std::max(0, position);
    if (position < m_scrollOffset)
        m_scrollOffset = position;
    else if (position > m_scrollOffset + width() - 2 * tabWidth - 10)
        m_scrollOffset = position + 2 * tabWidth - width() + 10;
    m_scrollOffset = std::clamp(m_scrollOffset, 0, std::max(0, m_maxScrollOffset));
    update();
    return GRID_SUCCESS;
}

int CGridTab::SetTabBackColor(long id, COLORREF color)
{
    for (Tab& t : m_tabs) {
        if (t.id == id) {
            // Only the colour shown while the tab is current changes; backColor, used the rest of
            // the time, stays.
            t.currentBackColor = color;
            return GRID_SUCCESS;
        }
    }
    return GRID_ERROR;
}

int CGridTab::Update(const QFont* font)
{
    if (font) {
        // The pointer is kept, not a copy, so the font must stay alive until another one is
        // passed. Null keeps the present font and only refits and measures again.
        m_font = font;
        m_labelFontStale = true;
    }
    FitLabelFont();
    for (Tab& t : m_tabs)
        t.width = GetTabWidth(t.label);
    CalcMaxScrollOffset();
    update();
    return GRID_SUCCESS;
}

void CGridTab::Refresh()
{
    repaint();
}

// The strip does not resize itself: it stores the wanted width, never below kMinStripWidth, in the
// grid info and lets the control lay out its parts.
void CGridTab::OnTabSizing(int width)
{
    if (!m_ctrl || !m_GI)
        return;
    m_GI->tabWidth = std::max(kMinStripWidth, width);
    // Only the strip and the horizontal bar move while the strip sizes itself.
    m_ctrl->SetTabSizing(1);
    m_ctrl->AdjustComponentSizes();
    m_ctrl->SetTabSizing(0);
}

// Moves 5 pixels a click. With a limit of 100, a right click at 90 goes to 95 and the next does
// nothing, so a step never passes the limit.
void CGridTab::ArrowScroll(int code)
{
    if (code == kLineLeft && m_scrollOffset > 0)
        m_scrollOffset = std::max(0, m_scrollOffset - 5);
    else if (code == kLineRight && m_scrollOffset < m_maxScrollOffset - 5)
        m_scrollOffset += 5;
    else
        return;
    update();
}

// A click beside the tabs arrives as -1 and changes nothing. The control is told last, when the
// strip already shows the new tab.
int CGridTab::ChooseTab(int index)
{
    if (index < 0 || index >= GetTabCount())
        return GRID_ERROR;
    MakeCurrent(index);
    ScrollPressedTabIntoView(index);
    update();
    if (m_ctrl)
        m_ctrl->OnTabSelected(m_tabs[static_cast<std::size_t>(index)].id);
    return GRID_SUCCESS;
}

int CGridTab::TabFromPoint(QPoint point) const
{
    int x = GetArrowBarWidth() - m_scrollOffset;
    for (int i = 0; i < GetTabCount(); ++i) {
        const int w = m_tabs[static_cast<std::size_t>(i)].width;
        // The 2 extra pixels reach the tab's lower right corner as drawn. Tabs are tested from the
        // left, so the left one wins the overlap: a tab at 30 with width 50 takes x 30 to 81.
        if (point.x() >= x && point.x() < x + w + 2)
            return i;
        x += w;
    }
    return -1;
}

// The index must be valid; ChooseTab has checked it.
void CGridTab::ScrollPressedTabIntoView(int index)
{
    int start = GetArrowBarWidth() - m_scrollOffset;
    for (int i = 0; i < index; ++i)
        start += m_tabs[static_cast<std::size_t>(i)].width;
    const int end = start + m_tabs[static_cast<std::size_t>(index)].width;
    const int x = start - 5;
    if (x < GetArrowBarWidth()) {
        // Leaves the tab 5 pixels clear of the arrow bar where the offset allows: with a bar of 32
        // and a start of 20, the offset drops by 17 and the tab starts at 37.
        m_scrollOffset = std::max(0, m_scrollOffset - (GetArrowBarWidth() - x));
    } else if (end + 19 > width()) {
        // The slanted edge ends 9 pixels past the tab's width, so 19 leaves 10 pixels beyond it,
        // enough to clear the 6-pixel grip.
        m_scrollOffset += end + 19 - width();
        m_scrollOffset = std::min(m_scrollOffset, m_maxScrollOffset);
    }
}

void CGridTab::paintEvent(QPaintEvent*)
{
    if (!m_GI || !m_GI->layoutEnabled)
        return;
    QPainter p(this);
    p.setFont(GetLabelFont());
    const QColor face = ToQColor(GridSysBtnFace());
    const QColor shadow = ToQColor(GridSysBtnShadow());
    p.fillRect(rect(), face);
    const int top = 0;
    const int right = width() - 1;
    const int bottom = height() - 1;
    const int start = GetArrowBarWidth() - m_scrollOffset;
    p.setPen(shadow);
    p.drawLine(start, top, right, top);

    auto drawTab = [&](const Tab& t, int x, bool current) {
        const int x1 = x + t.width;
        const QPolygon shape(
            {QPoint(x, top), QPoint(x + 7, bottom), QPoint(x1 + 2, bottom), QPoint(x1 + 9, top)});
        p.setPen(shadow);
        p.setBrush(ToQColor(current ? t.currentBackColor : t.backColor));
        p.drawPolygon(shape);
        // The owner picks a tab's back colour from the palette while the current tab's text
        // stays black by default: under a dark palette that would be black on dark grey.
        p.setPen(ToQColor(current ? ReadableTextColor(t.currentTextColor, t.currentBackColor)
                                  : ReadableTextColor(t.textColor, t.backColor)));
        p.drawText(QRect(x + 10, top + kLabelTop, t.width, height()), Qt::AlignLeft | Qt::AlignTop,
                   t.label);
        // Covers the shadow along the top edge, so the current tab looks open to the sheet above
        // it.
        if (current) {
            p.setPen(ToQColor(t.currentBackColor));
            p.drawLine(x + 1, top, x1 + 9, top);
        }
    };
    int x = start;
    int currentX = start;
    for (int i = 0; i < GetTabCount(); ++i) {
        const Tab& t = m_tabs[static_cast<std::size_t>(i)];
        if (i == m_current)
            currentX = x;
        else
            drawTab(t, x, false);
        x += t.width;
    }
    // Neighbouring tabs overlap by their slanted edges, so the current one is drawn last to lie on
    // top of both.
    if (m_current < GetTabCount())
        drawTab(m_tabs[static_cast<std::size_t>(m_current)], currentX, true);

    // Six columns from the right edge inwards, painted over the tabs; they are the same six where
    // the mouse handlers start a resize.
    const QColor grip[] = {Qt::black, shadow, face, face, Qt::white, face};
    for (int i = 0; i < 6; ++i) {
        p.setPen(grip[i]);
        p.drawLine(right - i, top, right - i, bottom);
    }
}

void CGridTab::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_arrowBar->setGeometry(0, 0, m_arrowBarWidth, height() + 1);
    // The tabs are measured before the limit is computed from their widths, and the offset is cut
    // to that limit last.
    if (FitLabelFont()) {
        for (Tab& t : m_tabs)
            t.width = GetTabWidth(t.label);
    }
    CalcMaxScrollOffset();
    m_scrollOffset = std::min(m_scrollOffset, m_maxScrollOffset);
}

void CGridTab::mouseMoveEvent(QMouseEvent* event)
{
    const int x = event->position().toPoint().x();
    // During a drag the edge state and cursor stay as they are, even if the pointer leaves the
    // grip.
    if (m_sizing) {
        OnTabSizing(x);
        return;
    }
    m_onEdge = x > width() - 7 ? 1 : 0;
    setCursor(m_onEdge ? (m_GI ? m_GI->sizeWECursor : Qt::SizeHorCursor) : Qt::ArrowCursor);
}

void CGridTab::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        // The position is tested too, since a press can arrive without a move that set m_onEdge.
        if (m_onEdge || point.x() > width() - 7) {
            m_sizing = 1;
            return;
        }
        ChooseTab(TabFromPoint(point));
    } else if (event->button() == Qt::RightButton && m_ctrl && m_GI && m_GI->menuEnabled) {
        const QPoint global = mapToGlobal(point);
        // Beside the tabs the index passed is -1.
        m_ctrl->StartMenu(TabFromPoint(point), 0, &global, GRID_SECTION_TABS);
    }
}

void CGridTab::mouseReleaseEvent(QMouseEvent*)
{
    m_sizing = 0;
}

bool CGridTab::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::QueryWhatsThis:
        event->accept();
        return true;
    // A help id of 0 shows nothing, but the event still counts as handled.
    case QEvent::WhatsThis:
        if (m_ctrl && m_GI) {
            if (const std::uint32_t id = m_ctrl->OnGetContextHelpID(
                    m_GI->currentCol, m_GI->currentRow, GRID_SECTION_TABS))
                GridShowHelp(id);
        }
        return true;
    // The right press has already asked for the menu; left unhandled, this event would go on to
    // the parent widget.
    case QEvent::ContextMenu:
        event->accept();
        return true;
    default:
        return QWidget::event(event);
    }
}

} // namespace lumo

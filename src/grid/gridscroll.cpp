/*
 * Translates between scroll bar positions and the top row or left column of the view, in both
 * directions. A user action arrives as a Qt slider action, becomes a scroll code and goes through
 * HandleScroll to the control, after which the thumb is set to the position the view really took.
 * In the other direction Update reads the shared settings, sets range, page and thumb with signals
 * blocked, and tells the control of the move. The top row and left column are never written here,
 * only read back after the control has acted.
 */
#include "grid/gridscroll.h"

#include <algorithm>
#include <limits>

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionSlider>

#include "grid/gridarea.h"
#include "grid/gridctrl.h"
#include "grid/gridheadings.h"
#include "grid/gridhint.h"
#include "grid/gridinfo.h"
#include "grid/gridpartops.h"

namespace lumo {
namespace {

// Clamping comes before the cast because converting a double outside the int range is undefined;
// fractions are cut off, so 500.6 becomes 500.
int ToBarValue(double v)
{
    return static_cast<int>(std::clamp<double>(v, 0, std::numeric_limits<int>::max()));
}

// The bar's own actions as scroll codes; -1 for those the bars leave alone.
int ScrollCode(int action, bool vertical)
{
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        return GSB_LINEUP;
    case QAbstractSlider::SliderSingleStepAdd:
        return GSB_LINEDOWN;
    case QAbstractSlider::SliderPageStepSub:
        return GSB_PAGEUP;
    case QAbstractSlider::SliderPageStepAdd:
        return GSB_PAGEDOWN;
    case QAbstractSlider::SliderToMinimum:
        return GSB_TOP;
    case QAbstractSlider::SliderToMaximum:
        return GSB_BOTTOM;
    case QAbstractSlider::SliderMove:
        return GSB_THUMBTRACK;
    default:
        (void)vertical;
        return -1;
    }
}

// The bars take no focus themselves, so using one hands the keyboard to the cell area unless it is
// hidden or already has it.
void FocusCellArea(CGridCtrl* ctrl)
{
    if (CGridArea* area = ctrl->GetArea(); area && !area->hasFocus() && area->isVisible())
        area->setFocus(Qt::OtherFocusReason);
}

// The query is accepted even before a control is linked; the request itself needs the link, and
// its identifier is asked for the current cell. An identifier of 0 shows nothing, but the event
// still counts as handled.
bool HelpRequest(QEvent* event, CGridCtrl* ctrl, const CGridInfo* gi, int section)
{
    if (event->type() == QEvent::QueryWhatsThis) {
        event->accept();
        return true;
    }
    if (event->type() != QEvent::WhatsThis || !ctrl || !gi)
        return false;
    if (const std::uint32_t id = ctrl->OnGetContextHelpID(gi->currentCol, gi->currentRow, section))
        GridShowHelp(id);
    event->accept();
    return true;
}

} // namespace

// ---- vertical ----

CGridVScroll::CGridVScroll(QWidget* parent) : QScrollBar(Qt::Vertical, parent)
{
    setObjectName(QStringLiteral("ctl%1").arg(GRID_ID_VSCROLL));
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QAbstractSlider::actionTriggered, this, [this](int a) { OnAction(a); });
    // Dragging reports only tracking actions, so the release is what commits the row when the view
    // did not follow the thumb.
    connect(this, &QAbstractSlider::sliderReleased, this,
            [this] { HandleScroll(GSB_THUMBPOSITION, sliderPosition()); });
}

void CGridVScroll::Update()
{
    if (!m_GI || !m_GI->layoutEnabled)
        return;
    const CGridInfo* gi = m_GI;
    const QSignalBlocker block(this);
    bool rangeSet = false;
    if (gi->maxTopRow != m_lastMaxTopRow || gi->vScrollMode != m_lastVScrollMode ||
        gi->numLockRows != m_lastNumLockRows) {
        m_lastMaxTopRow = gi->maxTopRow;
        m_lastVScrollMode = gi->vScrollMode;
        m_lastNumLockRows = gi->numLockRows;
        // With maxTopRow 5000 the bar runs from 0 to 1000, m_posScale is 0.2 and m_rowScale 5, so
        // top row 2500 shows at 500 and a thumb at 500 means row 2500. One bar step then covers
        // five rows.
        if (gi->maxTopRow > kScaleAbove) {
            setRange(0, static_cast<int>(kScaleAbove));
            setPageStep(1);
            m_posScale = static_cast<double>(kScaleAbove) / static_cast<double>(gi->maxTopRow);
            m_rowScale = static_cast<double>(gi->maxTopRow) / static_cast<double>(kScaleAbove);
        } else {
            const int rowHeight = std::max(1, gi->defRowHeight);
            const int page = std::max(1, gi->gridHeight / rowHeight);
            setRange(ToBarValue(static_cast<double>(gi->numLockRows)),
                     ToBarValue(static_cast<double>(std::max(gi->maxTopRow, gi->numLockRows))));
            setPageStep(page);
            m_posScale = 1.0;
            m_rowScale = 1.0;
            update();
        }
        rangeSet = true;
    }
    // A new range may have clamped the thumb, so it is set again even when the top row stayed.
    // Otherwise a row already shown needs no work, which keeps repeated calls from reporting the
    // same move twice.
    if (!rangeSet && (gi->topRow == gi->lastTopRow || gi->topRow == m_shownTopRow))
        return;
    setValue(ToBarValue(static_cast<double>(gi->topRow) * m_posScale));
    if (gi->topRow != m_shownTopRow || gi->topRow != gi->lastTopRow) {
        m_shownTopRow = gi->topRow;
        if (m_ctrl)
            m_ctrl->OnViewMoved(GRID_SECTION_VSCROLL, gi->lastTopRow, gi->topRow);
    }
}

void CGridVScroll::HandleScroll(int code, int thumbPos)
{
    if (!m_ctrl || !m_GI)
        return;
    CGridInfo* gi = m_GI;
    FocusCellArea(m_ctrl);
    // Stays 4 for the duration of the move and is put back to 0 below, so no path in between may
    // return early.
    gi->selectKeyState = 4;
    const long row = static_cast<long>(static_cast<double>(thumbPos) * m_rowScale);
    switch (code) {
    case GSB_LINEUP:
    case GSB_LINEDOWN:
    case GSB_PAGEUP:
    case GSB_PAGEDOWN:
        m_ctrl->MoveTopRow(code);
        break;
    case GSB_TOP:
        m_ctrl->MoveTopRow(GRID_MOVE_FIRST);
        break;
    case GSB_BOTTOM:
        m_ctrl->MoveTopRow(GRID_MOVE_LAST);
        break;
    case GSB_THUMBPOSITION:
        m_ctrl->SetTopRow(row);
        break;
    case GSB_THUMBTRACK:
        // Only in mode 1 does the view follow the drag; otherwise the row is just recorded for the
        // hint until the release.
        if (gi->vScrollMode == 1)
            m_ctrl->SetTopRow(row);
        m_trackRow = static_cast<int>(
            std::min<long>(row + gi->numLockRows, std::numeric_limits<int>::max()));
        break;
    default:
        break;
    }
    gi->selectKeyState = 0;
    if (code == GSB_THUMBTRACK)
        ShowTrackHint();
    else
        HideTrackHint();
    if (CGridSideHdg* side = m_ctrl->GetSideHdg())
        side->update();
    // The thumb shows the view, also when the move was refused or changed nothing.
    if (code != GSB_THUMBTRACK || gi->vScrollMode == 1) {
        // Not reached while dragging without live scrolling: the view has not moved then, and
        // resetting the thumb would pull it from under the mouse.
        const QSignalBlocker block(this);
        const int pos = ToBarValue(static_cast<double>(gi->topRow) * m_posScale);
        // Qt takes the slider position as the new value once actionTriggered returns, so within an
        // action correcting the position is enough to make the value follow the view.
        if (m_inAction)
            setSliderPosition(pos);
        else
            setValue(pos);
    }
}

void CGridVScroll::ShowTrackHint()
{
    CGridHint* hint = m_ctrl->GetHint();
    if (!hint)
        return;
    QString text = QStringLiteral("Row:%1").arg(m_trackRow);
    // The control may replace the text or refuse the hint; an empty text also hides it.
    if (!m_ctrl->OnVScrollHint(m_trackRow, &text) || text.isEmpty()) {
        hint->Hide();
        return;
    }
    // Left of the bar, level with the middle of the thumb.
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect thumb =
        style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
    const QPoint at = mapTo(m_ctrl, QPoint(0, thumb.center().y()));
    hint->SetText(text);
    hint->SetPlacement(CGridHint::kRightAlign | CGridHint::kCentreVert);
    hint->MoveHintWindow(at.x() - 2, at.y(), 0);
}

void CGridVScroll::HideTrackHint()
{
    if (CGridHint* hint = m_ctrl->GetHint())
        hint->Hide();
}

void CGridVScroll::OnAction(int action)
{
    const int code = ScrollCode(action, true);
    if (code < 0)
        return;
    m_inAction = true;
    // Qt has already moved the slider position to the target here, while value() still holds the
    // old one.
    HandleScroll(code, sliderPosition());
    m_inAction = false;
}

void CGridVScroll::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton && m_ctrl && m_GI && m_GI->menuEnabled) {
        const QPoint global = event->globalPosition().toPoint();
        m_ctrl->StartMenu(0, 0, &global, GRID_SECTION_VSCROLL);
        event->accept();
        return;
    }
    QScrollBar::mousePressEvent(event);
}

void CGridVScroll::contextMenuEvent(QContextMenuEvent* event)
{
    // The grid's menu opens on the press, so the event is swallowed to keep Qt's own scroll bar
    // menu from opening as well.
    if (m_GI && m_GI->menuEnabled) {
        event->accept();
        return;
    }
    QScrollBar::contextMenuEvent(event);
}

bool CGridVScroll::event(QEvent* event)
{
    if (HelpRequest(event, m_ctrl, m_GI, GRID_SECTION_VSCROLL))
        return true;
    return QScrollBar::event(event);
}

// ---- horizontal ----

CGridHScroll::CGridHScroll(QWidget* parent) : QScrollBar(Qt::Horizontal, parent)
{
    setObjectName(QStringLiteral("ctl%1").arg(GRID_ID_HSCROLL));
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QAbstractSlider::actionTriggered, this, [this](int a) { OnAction(a); });
    connect(this, &QAbstractSlider::sliderReleased, this,
            [this] { HandleScroll(GSB_THUMBPOSITION, sliderPosition()); });
}

void CGridHScroll::Update()
{
    if (!m_GI || !m_GI->layoutEnabled)
        return;
    const CGridInfo* gi = m_GI;
    {
        const QSignalBlocker block(this);
        if (gi->maxLeftCol != m_lastMaxLeftCol || gi->numLockCols != m_lastNumLockCols) {
            m_lastMaxLeftCol = gi->maxLeftCol;
            m_lastNumLockCols = gi->numLockCols;
            const int colWidth = std::max(1, gi->defColWidth);
            // The bar counts from the first unlocked column: with maxLeftCol 12 and two locked
            // columns it runs from 0 to 10, and left column 5 shows at 3. HandleScroll adds the
            // locked columns back.
            setRange(0, std::max(0, gi->maxLeftCol - gi->numLockCols));
            setPageStep(std::max(1, (gi->gridWidth - gi->lockColWidth) / colWidth));
            // The new values are recorded above, so a layout that calls Update again finds no
            // change and does not come back here.
            if (gi->hScrollRect.Height() == 0 && m_ctrl)
                m_ctrl->AdjustComponentSizes();
        }
    }
    if (gi->leftCol == gi->lastLeftCol || gi->leftCol == m_shownLeftCol) {
        const QSignalBlocker block(this);
        setValue(gi->leftCol - gi->numLockCols);
        return;
    }
    {
        // The blocker ends before the report, so signals work again while the control handles the
        // move.
        const QSignalBlocker block(this);
        setValue(gi->leftCol - gi->numLockCols);
    }
    m_shownLeftCol = gi->leftCol;
    if (m_ctrl)
        m_ctrl->OnViewMoved(GRID_SECTION_HSCROLL, gi->lastLeftCol, gi->leftCol);
}

void CGridHScroll::HandleScroll(int code, int thumbPos)
{
    // Codes beyond GSB_BOTTOM, such as GSB_ENDSCROLL, are dropped before the focus or key state
    // changes.
    if (!m_ctrl || !m_GI || code < 0 || code > GSB_BOTTOM)
        return;
    CGridInfo* gi = m_GI;
    FocusCellArea(m_ctrl);
    gi->selectKeyState = 4;
    switch (code) {
    case GSB_LINEUP:
    case GSB_LINEDOWN:
    case GSB_PAGEUP:
    case GSB_PAGEDOWN:
        m_ctrl->MoveLeftCol(code);
        break;
    case GSB_TOP:
        m_ctrl->MoveLeftCol(GRID_MOVE_FIRST);
        break;
    case GSB_BOTTOM:
        m_ctrl->MoveLeftCol(GRID_MOVE_LAST);
        break;
    case GSB_THUMBPOSITION:
        m_ctrl->SetLeftCol(thumbPos + gi->numLockCols);
        break;
    case GSB_THUMBTRACK:
        if (gi->hScrollMode == 1)
            m_ctrl->SetLeftCol(thumbPos + gi->numLockCols);
        m_trackCol = thumbPos + gi->numLockCols;
        break;
    default:
        break;
    }
    gi->selectKeyState = 0;
    if (code != GSB_THUMBTRACK || gi->hScrollMode == 1) {
        const QSignalBlocker block(this);
        if (m_inAction)
            setSliderPosition(gi->leftCol - gi->numLockCols);
        else
            setValue(gi->leftCol - gi->numLockCols);
    }
}

void CGridHScroll::OnAction(int action)
{
    const int code = ScrollCode(action, false);
    if (code < 0)
        return;
    m_inAction = true;
    HandleScroll(code, sliderPosition());
    m_inAction = false;
}

void CGridHScroll::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton && m_ctrl && m_GI && m_GI->menuEnabled) {
        const QPoint global = event->globalPosition().toPoint();
        m_ctrl->StartMenu(0, 0, &global, GRID_SECTION_HSCROLL);
        event->accept();
        return;
    }
    QScrollBar::mousePressEvent(event);
}

void CGridHScroll::contextMenuEvent(QContextMenuEvent* event)
{
    if (m_GI && m_GI->menuEnabled) {
        event->accept();
        return;
    }
    QScrollBar::contextMenuEvent(event);
}

bool CGridHScroll::event(QEvent* event)
{
    if (HelpRequest(event, m_ctrl, m_GI, GRID_SECTION_HSCROLL))
        return true;
    return QScrollBar::event(event);
}

} // namespace lumo

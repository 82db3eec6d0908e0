// Layout of the parts, painting of the control itself, and the window events it handles.
#include "grid/gridctrl.h"

#include <algorithm>

#include <QEvent>
#include <QFocusEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

#include "grid/gridarea.h"
#include "grid/gridcnrbtn.h"
#include "grid/griddroptarget.h"
#include "grid/gridedit.h"
#include "grid/gridheadings.h"
#include "grid/gridhint.h"
#include "grid/gridinfo.h"
#include "grid/gridscroll.h"
#include "grid/gridsyscolors.h"
#include "grid/gridtab.h"
#include "grid/gridthemeadapter.h"

namespace lumo {
namespace {

constexpr std::uint32_t kThemeControlBackground = 0x80;

// Right minus left can go negative here: with the tabs at W + 6 wide, the horizontal scroll bar's
// left edge lies past its right edge. Clamping to zero gives the widget an empty geometry instead.
QRect Geometry(const GridRect& r)
{
    return QRect(r.left, r.top, std::max(0, r.Width()), std::max(0, r.Height()));
}

} // namespace

// Fits the headings, bars, tabs and cell area into the control. While it runs, vScrollWidth,
// hScrollHeight and tabWidth in the shared info hold the sizes in effect for this pass. The
// configured sizes are saved on entry and put back at the end, so an early return added in between
// would lose them.
void CGridCtrl::AdjustComponentSizes()
{
    CGridInfo* gi = m_GI;
    if (!gi)
        return;
    const int savedV = gi->vScrollWidth;
    const int savedH = gi->hScrollHeight;
    const int savedTab = gi->tabWidth;

    const int W = width();
    const int H = height();
    int availW = W - gi->sideHdgWidth;
    int availH = H - gi->topHdgHeight;

    // Summing stops once the total passes the space, so a grid with very many rows is not walked
    // to its end. The totals serve just for the "does it fit" tests below.
    long long colSum = 0;
    for (int col = 0; col < gi->numberCols && colSum <= availW; ++col)
        colSum += gi->ColWidth(col);
    long long rowSum = 0;
    for (long row = 0; row < gi->numberRows && rowSum <= availH; ++row)
        rowSum += gi->RowHeight(row);

    // The order matters, as one bar takes room from the other axis. With 200 pixels of height,
    // rows adding up to 190 and a bar 16 high, the rows fit until the horizontal bar leaves 184,
    // and then the vertical bar is needed too.
    if (gi->tabWidth >= 1 || colSum > availW)
        availH -= gi->hScrollHeight;
    if (rowSum > availH)
        availW -= gi->vScrollWidth;
    // The width compared here has already lost the vertical bar. Columns of 295 in 300 pixels fit
    // alone, but with a 16 pixel vertical bar 284 are left and the horizontal bar stays.
    if (colSum <= availW && gi->tabWidth < 1)
        gi->hScrollHeight = 0;
    if (rowSum <= availH)
        gi->vScrollWidth = 0;

    // When the columns fit there is nothing to scroll sideways, so the tabs take the whole bottom
    // strip and the horizontal bar collapses to nothing.
    if (colSum <= availW && gi->tabWidth > 0)
        gi->tabWidth = W + 6;
    else if (gi->tabWidth > 0 && gi->tabWidth >= availW - gi->vScrollWidth)
        gi->tabWidth = availW - gi->vScrollWidth;

    const int sw = gi->sideHdgWidth;
    const int th = gi->topHdgHeight;
    const int vw = gi->vScrollWidth;
    const int hh = gi->hScrollHeight;
    const int tw = gi->tabWidth;
    GridRect vScroll{W - vw, 0, W, H - hh};
    GridRect hScroll{tw, H - hh, W - vw, H};
    GridRect tabs{0, H - hh, tw, H};
    GridRect top{sw, 0, W - vw, th};
    GridRect side{0, th, sw, H - hh};
    GridRect corner{0, 0, sw, th};
    GridRect grid{sw, th, W - vw, H - hh};

    // The rectangles are passed by pointer so that the hook can change them. Storing, the cell
    // area's size and the widget geometry come after it for that reason.
    OnAdjustComponentSizes(&grid, &top, &side, &corner, &vScroll, &hScroll, &tabs);
    gi->gridRect = grid;
    gi->topHdgRect = top;
    gi->sideHdgRect = side;
    gi->cornerRect = corner;
    gi->tabRect = tabs;
    gi->vScrollRect = vScroll;
    gi->hScrollRect = hScroll;
    gi->gridWidth = std::max(0, grid.Width());
    gi->gridHeight = std::max(0, grid.Height());

    if (gi->layoutEnabled && m_created) {
        // During a drag of the tab divider just the two parts sharing the bottom strip change, so
        // the rest is neither moved nor updated.
        if (m_tabSizing) {
            m_CUGHScroll->setGeometry(Geometry(hScroll));
            m_CUGTab->setGeometry(Geometry(tabs));
            m_CUGTab->Update();
            m_CUGHScroll->Update();
        } else {
            m_CUGGrid->setGeometry(Geometry(grid));
            m_CUGTopHdg->setGeometry(Geometry(top));
            m_CUGSideHdg->setGeometry(Geometry(side));
            m_CUGCnrBtn->setGeometry(Geometry(corner));
            m_CUGVScroll->setGeometry(Geometry(vScroll));
            m_CUGHScroll->setGeometry(Geometry(hScroll));
            m_CUGTab->setGeometry(Geometry(tabs));
            // The depth count bounds recursion: should CalcMaxTopRow lead back into this layout,
            // the third nested pass skips it and the nesting ends. The maximum positions come
            // before AdjustLeftCol and AdjustTopRow.
            ++m_layoutDepth;
            CalcMaxLeftCol();
            if (m_layoutDepth < 3)
                CalcMaxTopRow();
            --m_layoutDepth;
            AdjustLeftCol();
            AdjustTopRow();
            UpdateParts();
        }
    }
    CalcRightCol();
    CalcBottomRow();

    // Putting the configured sizes back lets a bar dropped in this pass return when the control
    // shrinks. Setting the last positions to the present ones keeps the next MoveCompleted from
    // reporting a view change that the layout made.
    gi->vScrollWidth = savedV;
    gi->hScrollHeight = savedH;
    gi->tabWidth = savedTab;
    gi->lastTopRow = gi->topRow;
    gi->lastLeftCol = gi->leftCol;
}

void CGridCtrl::UpdateParts()
{
    if (!m_paintMode || !m_created)
        return;
    m_CUGGrid->Update();
    m_CUGCnrBtn->Update();
    m_CUGVScroll->Update();
    m_CUGHScroll->Update();
    m_CUGTab->Update();
    m_CUGTopHdg->Update();
    m_CUGSideHdg->Update();
}

// The toolkit's update() schedules a repaint whatever the paint mode, while UpdateParts does
// nothing in mode 0. The scroll bars are reached through UpdateParts alone.
int CGridCtrl::RedrawAll()
{
    if (m_created) {
        m_CUGGrid->update();
        m_CUGCnrBtn->update();
        m_CUGTopHdg->update();
        m_CUGSideHdg->update();
        m_CUGTab->update();
    }
    UpdateParts();
    return GRID_SUCCESS;
}

// Switching off leaves the part widgets where they are; switching on runs a full layout to catch
// up with what changed meanwhile.
int CGridCtrl::EnableUpdate(int flag)
{
    if (flag) {
        m_GI->layoutEnabled = 1;
        AdjustComponentSizes();
    } else {
        m_GI->layoutEnabled = 0;
    }
    return GRID_SUCCESS;
}

int CGridCtrl::SetPaintMode(int flag)
{
    m_paintMode = flag;
    return GRID_SUCCESS;
}

// The column is tested first, so -1, -1 repaints the side heading and not the top one. Headings
// are repainted whole.
int CGridCtrl::RedrawCell(int col, long row)
{
    if (col < 0)
        m_CUGSideHdg->update();
    else if (row < 0)
        m_CUGTopHdg->update();
    else
        m_CUGGrid->RedrawCell(col, row);
    return GRID_SUCCESS;
}

int CGridCtrl::RedrawRange(int startCol, long startRow, int endCol, long endRow)
{
    m_CUGGrid->RedrawRange(startCol, startRow, endCol, endRow);
    return GRID_SUCCESS;
}

int CGridCtrl::SetDoubleBufferMode(int)
{
    // Every widget already paints through the toolkit's back buffer, so no mode can fail.
    return GRID_SUCCESS;
}

// Returns GRID_ERROR when the direction is already the wanted one, and then nothing is repainted.
int CGridCtrl::SetGridLayout(int rightToLeft)
{
    const Qt::LayoutDirection want = rightToLeft ? Qt::RightToLeft : Qt::LeftToRight;
    if (layoutDirection() == want)
        return GRID_ERROR;
    setLayoutDirection(want);
    for (QWidget* w : std::initializer_list<QWidget*>{
             m_CUGGrid, m_CUGTopHdg, m_CUGSideHdg, m_CUGCnrBtn, m_CUGTab, m_CUGVScroll,
             m_CUGHScroll, m_CUGHint, m_defEdit, m_maskedEdit}) {
        w->setLayoutDirection(want);
        w->update();
    }
    update();
    return GRID_SUCCESS;
}

int CGridCtrl::UseHints(int flag)
{
    m_GI->hintsEnabled = flag;
    // This attribute lets tool tips show even while the window is inactive.
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_CUGGrid, m_CUGTopHdg, m_CUGSideHdg, m_CUGCnrBtn})
        w->setAttribute(Qt::WA_AlwaysShowToolTips, flag != 0);
    return GRID_SUCCESS;
}

int CGridCtrl::EnableDragDrop(int flag)
{
    m_dragDrop = flag;
    m_CUGGrid->setAcceptDrops(flag != 0);
    if (flag)
        m_dropTarget->Register();
    else
        m_dropTarget->Revoke();
    return GRID_SUCCESS;
}

// Anything but SB_HORZ yields the vertical bar.
QScrollBar* CGridCtrl::GetScrollBarCtrl(int bar) const
{
    if (bar == SB_HORZ)
        return m_CUGHScroll;
    return m_CUGVScroll;
}

void CGridCtrl::AddDrawHint(int col, long row)
{
    if (m_CUGGrid)
        m_CUGGrid->AddDrawHint(col, row);
}

void CGridCtrl::AddOverflowHint(int col, long row)
{
    if (m_CUGGrid)
        m_CUGGrid->AddOverflowRun(col, row);
}

void CGridCtrl::paintEvent(QPaintEvent*)
{
    if (!m_created || !m_GI || !m_GI->layoutEnabled)
        return;
    const int W = width();
    const int H = height();
    // The corner where the two scroll bars would meet, which no part covers when both are shown.
    // It uses the configured sizes, since the layout has restored them by now.
    const GridRect box{W - m_GI->vScrollWidth, H - m_GI->hScrollHeight, W, H};
    if (box.IsEmpty())
        return;
    QPainter p(this);
    if (!(gridtheme::UseThemes(this) &&
          gridtheme::DrawBackground(this, &p, kThemeControlBackground, 1, box)))
        p.fillRect(box.ToQRect(), ToQColor(GridSysBtnFace()));
}

void CGridCtrl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    update();
    // The layout ends in UpdateParts itself. Mode 0 mutes that call, so the parts are updated
    // once, below, after everything is in place. The mode is 1 afterwards, whatever it was before.
    m_paintMode = 0;
    AdjustComponentSizes();
    m_paintMode = 1;
    UpdateParts();
}

// The control takes no keys itself; focus is handed on to the cell area once that exists.
void CGridCtrl::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    if (m_created)
        m_CUGGrid->setFocus();
}

void CGridCtrl::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        OnSysColorChange();
}

void CGridCtrl::OnSysColorChange()
{
    for (int i = 0; i < m_cellTypeList.GetMaxCount(); ++i) {
        // Empty slots come back as null and are skipped. The cast is unchecked, so the list must
        // hold cell types and nothing else.
        if (auto* type = static_cast<CGridCellType*>(m_cellTypeList.GetPointer(i)))
            type->OnSystemChange();
    }
    if (m_GI)
        m_GI->headingDefault->SetBackColor(GridSysBtnFace());
    MakePens();
}

} // namespace lumo

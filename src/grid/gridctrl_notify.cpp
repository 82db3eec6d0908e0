// Default answers of the owner notifications: every permission granted, nothing done.
#include "grid/gridctrl.h"

#include <utility>

#include <QPainter>

#include "grid/gridcell.h"
#include "grid/gridinfo.h"
#include "grid/gridsyscolors.h"

namespace lumo {

void CGridCtrl::OnSectionSetFocus(int) {}
void CGridCtrl::OnSetup() {}
void CGridCtrl::OnSheetSetup(int) {}
bool CGridCtrl::OnCanMove(int, long, int, long)
{
    return true;
}
bool CGridCtrl::OnCanViewMove(int, long, int, long)
{
    return true;
}
void CGridCtrl::OnHitBottom(long, long, long) {}
void CGridCtrl::OnHitTop(long, long) {}
bool CGridCtrl::OnCanSizeCol(int)
{
    return true;
}
void CGridCtrl::OnColSizing(int, int*) {}
void CGridCtrl::OnColSized(int, int*) {}
bool CGridCtrl::OnCanSizeRow(long)
{
    return true;
}
void CGridCtrl::OnRowSizing(long, int*) {}
void CGridCtrl::OnRowSized(long, int*) {}
bool CGridCtrl::OnCanSizeTopHdg()
{
    return true;
}
bool CGridCtrl::OnCanSizeSideHdg()
{
    return true;
}
bool CGridCtrl::OnTopHdgSizing(int*)
{
    return true;
}
bool CGridCtrl::OnSideHdgSizing(int*)
{
    return true;
}
bool CGridCtrl::OnTopHdgSized(int*)
{
    return true;
}
bool CGridCtrl::OnSideHdgSized(int*)
{
    return true;
}
void CGridCtrl::OnColChange(int, int) {}
void CGridCtrl::OnRowChange(long, long) {}
void CGridCtrl::OnCellChange(int, int, long, long) {}
void CGridCtrl::OnLeftColChange(int, int) {}
void CGridCtrl::OnTopRowChange(long, long) {}
void CGridCtrl::OnViewMoved(int, long, long) {}
void CGridCtrl::OnSelectionChanged(int, long, int, long, int) {}
void CGridCtrl::OnLClicked(int, long, int, GridRect*, QPoint*, int) {}
void CGridCtrl::OnRClicked(int, long, int, GridRect*, QPoint*, int) {}
void CGridCtrl::OnDClicked(int, long, GridRect*, QPoint*, int) {}
void CGridCtrl::OnMouseMove(int, long, QPoint*, unsigned, int) {}
void CGridCtrl::OnTH_LClicked(int, long, int, GridRect*, QPoint*, int) {}
void CGridCtrl::OnTH_RClicked(int, long, int, GridRect*, QPoint*, int) {}
void CGridCtrl::OnTH_DClicked(int, long, GridRect*, QPoint*, int) {}
void CGridCtrl::OnSH_LClicked(int, long, int, GridRect*, QPoint*, int) {}
void CGridCtrl::OnSH_RClicked(int, long, int, GridRect*, QPoint*, int) {}
void CGridCtrl::OnSH_DClicked(int, long, GridRect*, QPoint*, int) {}
void CGridCtrl::OnCB_LClicked(int, GridRect*, QPoint*, int) {}
void CGridCtrl::OnCB_RClicked(int, GridRect*, QPoint*, int) {}
void CGridCtrl::OnCB_DClicked(GridRect*, QPoint*, int) {}
void CGridCtrl::OnKeyDown(unsigned*, int) {}
void CGridCtrl::OnKeyUp(unsigned*, int) {}
void CGridCtrl::OnCharDown(unsigned*, int) {}
void CGridCtrl::OnGetCell(int, long, CGridCell*) {}
void CGridCtrl::OnSetCell(int, long, CGridCell*) {}
void CGridCtrl::OnSpare1(long, long, long) {}
bool CGridCtrl::OnCellTypeNotify(long, int, long, long, long)
{
    return true;
}
bool CGridCtrl::OnEditStart(int, long, QWidget**)
{
    return true;
}
bool CGridCtrl::OnEditVerify(int, long, QWidget*, unsigned*)
{
    return true;
}
bool CGridCtrl::OnEditFinish(int, long, QWidget*, const QString&, bool)
{
    return true;
}
bool CGridCtrl::OnEditContinue(int, long, int*, long*)
{
    return true;
}
bool CGridCtrl::OnSpare2(long, long, long, long)
{
    return true;
}
bool CGridCtrl::OnSpare3(long, long, long, long)
{
    return true;
}
void CGridCtrl::OnMenuCommand(int, long, int, int) {}
void CGridCtrl::OnPassOnCommand(int) {}
bool CGridCtrl::OnMenuStart(int, long, int)
{
    return true;
}
std::uint32_t CGridCtrl::OnGetContextHelpID(int, long, int)
{
    return 0;
}
bool CGridCtrl::OnVScrollHint(long, QString*)
{
    return true;
}
bool CGridCtrl::OnHScrollHint(int, QString*)
{
    return true;
}
int CGridCtrl::OnDragEnter(const QMimeData*)
{
    return 0;
}
int CGridCtrl::OnDragOver(const QMimeData*, int, long)
{
    return 0;
}
int CGridCtrl::OnDragDrop(const QMimeData*, int, long)
{
    return 0;
}
void CGridCtrl::OnScreenDCSetup(QPainter*, QPainter*, int) {}
void CGridCtrl::OnAdjustComponentSizes(GridRect*, GridRect*, GridRect*, GridRect*, GridRect*,
                                       GridRect*, GridRect*)
{
}
void CGridCtrl::OnTabSelected(long) {}
void CGridCtrl::OnKillFocus(int) {}
bool CGridCtrl::OnColSwapStart(int)
{
    return true;
}
bool CGridCtrl::OnCanColSwap(int, int)
{
    return true;
}
void CGridCtrl::OnColSwapped(int, int) {}
void CGridCtrl::OnTrackingWindowMove(GridRect*, GridRect*) {}

bool CGridCtrl::OnHint(int col, long row, int, QString* text)
{
    *text = QStringLiteral("Col:%1 Row:%2").arg(col).arg(row);
    return true;
}

bool CGridCtrl::OrderNullCells(CGridCell*& a, CGridCell*& b, int flags, int* order)
{
    if (!a || !b) {
        *order = !a && !b ? 0 : (!a ? 1 : -1);
        return true;
    }
    if (flags & 2)
        std::swap(a, b);
    return false;
}

bool CGridCtrl::IsNumericDataType(short type)
{
    return type == GCDT_NUMBER || type == 3 || type == GCDT_CURRENCY;
}

int CGridCtrl::CompareNumbers(CGridCell* a, CGridCell* b)
{
    const double x = a->GetNumber();
    const double y = b->GetNumber();
    if (x < y)
        return -1;
    return x > y ? 1 : 0;
}

int CGridCtrl::OnSortEvaluate(CGridCell* a, CGridCell* b, int flags)
{
    if (int order = 0; OrderNullCells(a, b, flags, &order))
        return order;
    if (IsNumericDataType(a->GetDataType()))
        return CompareNumbers(a, b);
    if (!a->IsPropertySet(GCP_VALUE))
        return 1;
    if (!b->IsPropertySet(GCP_VALUE))
        return -1;
    const int c = QString::compare(a->GetText(), b->GetText(), Qt::CaseSensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

COLORREF CGridCtrl::OnGetDefBackColor(int section)
{
    return section == GRID_SECTION_AREA ? GridSysWindow() : GridSysBtnFace();
}

void CGridCtrl::OnDrawFocusRect(QPainter* dc, GridRect* rect)
{
    if (GetCellType(m_GI->currentCol, m_GI->currentRow)
            ->DrawFocusRect(dc, rect, m_GI->currentCol, m_GI->currentRow))
        return;
    const QRect r(rect->left, rect->top, rect->Width() - 2, rect->Height() - 2);
    if (r.width() < 0 || r.height() < 0)
        return;
    dc->save();
    // Every other pixel inverted, so the mark shows on any cell colour and drawing it twice
    // takes it away.
    QPen pen(Qt::white, 1);
    pen.setCosmetic(true);
    pen.setDashPattern({1, 1});
    pen.setCapStyle(Qt::FlatCap);
    dc->setPen(pen);
    dc->setBrush(Qt::NoBrush);
    dc->setRenderHint(QPainter::Antialiasing, false);
    dc->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    dc->drawRect(r);
    dc->restore();
}

void CGridCtrl::OnKillFocusEx(int section, QWidget*)
{
    OnKillFocus(section);
}

} // namespace lumo

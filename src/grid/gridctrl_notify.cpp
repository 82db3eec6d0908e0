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
bool CGridCtrl::OnCanMove(int /*oldCol*/, long /*oldRow*/, int /*newCol*/, long /*newRow*/)
{
    return true;
}
bool CGridCtrl::OnCanViewMove(int /*oldCol*/, long /*oldRow*/, int /*newCol*/, long /*newRow*/)
{
    return true;
}
void CGridCtrl::OnHitBottom(long /*numberRows*/, long /*rowsPast*/, long /*rowsFound*/) {}
void CGridCtrl::OnHitTop(long /*numberRows*/, long /*rowsPast*/) {}
bool CGridCtrl::OnCanSizeCol(int /*col*/)
{
    return true;
}
void CGridCtrl::OnColSizing(int /*col*/, int*) {}
// SetColWidth stores its width after this call, so a value written through the pointer becomes the
// column's width. BestFit also calls it just before SetColWidth, so one fit can raise it twice for
// the same column.
void CGridCtrl::OnColSized(int /*col*/, int*) {}
bool CGridCtrl::OnCanSizeRow(long /*row*/)
{
    return true;
}
void CGridCtrl::OnRowSizing(long /*row*/, int*) {}
// SetRowHeight reads the height back after this call. With uniform heights, a value written here
// becomes the height of all rows.
void CGridCtrl::OnRowSized(long /*row*/, int*) {}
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
void CGridCtrl::OnColChange(int /*oldCol*/, int /*newCol*/) {}
void CGridCtrl::OnRowChange(long /*oldRow*/, long /*newRow*/) {}
void CGridCtrl::OnCellChange(int /*oldCol*/, int /*newCol*/, long /*oldRow*/, long /*newRow*/) {}
void CGridCtrl::OnLeftColChange(int /*oldCol*/, int /*newCol*/) {}
void CGridCtrl::OnTopRowChange(long /*oldRow*/, long /*newRow*/) {}
void CGridCtrl::OnViewMoved(int, long, long) {}
void CGridCtrl::OnSelectionChanged(int /*startCol*/, long /*startRow*/, int /*endCol*/,
                                   long /*endRow*/, int)
{
}
void CGridCtrl::OnLClicked(int /*col*/, long /*row*/, int, GridRect*, QPoint*, int) {}
void CGridCtrl::OnRClicked(int /*col*/, long /*row*/, int, GridRect*, QPoint*, int) {}
void CGridCtrl::OnDClicked(int /*col*/, long /*row*/, GridRect*, QPoint*, int) {}
void CGridCtrl::OnMouseMove(int /*col*/, long /*row*/, QPoint*, unsigned, int) {}
void CGridCtrl::OnTH_LClicked(int /*col*/, long /*row*/, int, GridRect*, QPoint*, int) {}
void CGridCtrl::OnTH_RClicked(int /*col*/, long /*row*/, int, GridRect*, QPoint*, int) {}
void CGridCtrl::OnTH_DClicked(int /*col*/, long /*row*/, GridRect*, QPoint*, int) {}
void CGridCtrl::OnSH_LClicked(int /*col*/, long /*row*/, int, GridRect*, QPoint*, int) {}
void CGridCtrl::OnSH_RClicked(int /*col*/, long /*row*/, int, GridRect*, QPoint*, int) {}
void CGridCtrl::OnSH_DClicked(int /*col*/, long /*row*/, GridRect*, QPoint*, int) {}
void CGridCtrl::OnCB_LClicked(int, GridRect*, QPoint*, int) {}
void CGridCtrl::OnCB_RClicked(int, GridRect*, QPoint*, int) {}
void CGridCtrl::OnCB_DClicked(GridRect*, QPoint*, int) {}
void CGridCtrl::OnKeyDown(unsigned*, int) {}
void CGridCtrl::OnKeyUp(unsigned*, int) {}
void CGridCtrl::OnCharDown(unsigned*, int) {}
void CGridCtrl::OnGetCell(int /*col*/, long /*row*/, CGridCell*) {}
void CGridCtrl::OnSetCell(int /*col*/, long /*row*/, CGridCell*) {}
void CGridCtrl::OnSpare1(long, long, long) {}
bool CGridCtrl::OnCellTypeNotify(long, int /*col*/, long /*row*/, long, long)
{
    return true;
}
bool CGridCtrl::OnEditStart(int /*col*/, long /*row*/, QWidget**)
{
    return true;
}
bool CGridCtrl::OnEditVerify(int /*col*/, long /*row*/, QWidget*, unsigned*)
{
    return true;
}
EditPaste CGridCtrl::OnEditPaste(int /*col*/, long /*row*/, QWidget*, QString*)
{
    return EditPaste::kTyped;
}
bool CGridCtrl::OnEditFinish(int /*col*/, long /*row*/, QWidget*, const QString&, bool)
{
    return true;
}
bool CGridCtrl::OnEditContinue(int /*oldCol*/, long /*oldRow*/, int* /*newCol*/, long* /*newRow*/)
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
// OnCommand sends ids from 1000 up here, with the column, row and section that StartMenu stored
// when the menu was opened.
void CGridCtrl::OnMenuCommand(int /*col*/, long /*row*/, int, int) {}
void CGridCtrl::OnPassOnCommand(int) {}
// Asked by StartMenu before it stores the menu's context, so a false answer leaves the previous
// context in place and opens nothing. Outside the tabs, a cell inside a join arrives here as the
// start cell of that join.
bool CGridCtrl::OnMenuStart(int /*col*/, long /*row*/, int)
{
    return true;
}
std::uint32_t CGridCtrl::OnGetContextHelpID(int /*col*/, long /*row*/, int)
{
    return 0;
}
bool CGridCtrl::OnVScrollHint(long /*row*/, QString*)
{
    return true;
}
bool CGridCtrl::OnHScrollHint(int /*col*/, QString*)
{
    return true;
}
int CGridCtrl::OnDragEnter(const QMimeData*)
{
    return 0;
}
int CGridCtrl::OnDragOver(const QMimeData*, int /*col*/, long /*row*/)
{
    return 0;
}
int CGridCtrl::OnDragDrop(const QMimeData*, int /*col*/, long /*row*/)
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
bool CGridCtrl::OnColSwapStart(int /*col*/)
{
    return true;
}
bool CGridCtrl::OnCanColSwap(int /*fromCol*/, int /*toCol*/)
{
    return true;
}
void CGridCtrl::OnColSwapped(int /*fromCol*/, int /*toCol*/) {}
void CGridCtrl::OnTrackingWindowMove(GridRect*, GridRect*) {}

// Writes through text without testing it, so the caller must pass a valid string. Column 2, row 5
// gives "Col:2 Row:5".
bool CGridCtrl::OnHint(int col, long row, int, QString* text)
{
    *text = QStringLiteral("Col:%1 Row:%2").arg(col).arg(row);
    return true;
}

// Settles the order when at least one cell is null and returns true; order is written only in that
// case. Nulls are handled before the swap, so they sort to the end in both directions: a null a
// gives 1, a null b gives -1, two nulls give 0.
bool CGridCtrl::OrderNullCells(CGridCell*& a, CGridCell*& b, int flags, int* order)
{
    if (!a || !b) {
        *order = !a && !b ? 0 : (!a ? 1 : -1);
        return true;
    }
    // Bit 2 reverses the sort by exchanging the caller's own pointers, which are passed by
    // reference. Comparisons made afterwards need no knowledge of the direction, and their result
    // must not be negated again.
    if (flags & 2)
        std::swap(a, b);
    return false;
}

bool CGridCtrl::IsNumericDataType(short type)
{
    return type == GCDT_NUMBER || type == 3 || type == GCDT_CURRENCY;
}

// Compares instead of subtracting, because a difference cut to int would lose fractions: 1.2 and
// 1.5 would come out equal.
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
    // Must come first: it keeps null pointers away from the calls below and applies the reversed
    // direction to a and b.
    if (int order = 0; OrderNullCells(a, b, flags, &order))
        return order;
    if (IsNumericDataType(a->GetDataType()))
        return CompareNumbers(a, b);
    // This test runs after the swap, so a cell without a value sorts behind one that has a value
    // in the normal direction and ahead of it when reversed. Null cells, by contrast, stay at the
    // end.
    if (!a->IsPropertySet(GCP_VALUE))
        return 1;
    if (!b->IsPropertySet(GCP_VALUE))
        return -1;
    // The comparison goes by character code and not by locale, so "Zebra" sorts before "apple".
    const int c = QString::compare(a->GetText(), b->GetText(), Qt::CaseSensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

COLORREF CGridCtrl::OnGetDefBackColor(int section)
{
    return section == GRID_SECTION_AREA ? GridSysWindow() : GridSysBtnFace();
}

void CGridCtrl::OnDrawFocusRect(QPainter* dc, GridRect* rect)
{
    // The cell type of the current cell gets the first chance; a nonzero answer means that it has
    // drawn the mark itself.
    if (GetCellType(m_GI->currentCol, m_GI->currentRow)
            ->DrawFocusRect(dc, rect, m_GI->currentCol, m_GI->currentRow))
        return;
    // A 1-pixel outline covers one pixel more than the rectangle's width and height. For a Width()
    // of 50, r is 48 wide and the outline covers 49 pixels.
    const QRect r(rect->left, rect->top, rect->Width() - 2, rect->Height() - 2);
    if (r.width() < 0 || r.height() < 0)
        return;
    dc->save();
    // Every other pixel inverted, so the mark shows on any cell colour and drawing it twice
    // takes it away.
    QPen pen(Qt::white, 1);
    // A cosmetic pen stays one device pixel wide even if the painter is scaled.
    pen.setCosmetic(true);
    pen.setDashPattern({1, 1});
    // The default square cap would lengthen each dash by half a pixel at both ends and close the
    // one-pixel gaps.
    pen.setCapStyle(Qt::FlatCap);
    dc->setPen(pen);
    // With a brush left over from the caller, the exclusive-or would change the inside of the cell
    // as well.
    dc->setBrush(Qt::NoBrush);
    // Smoothed edges would blend partly covered pixels, and a second pass would not restore those.
    dc->setRenderHint(QPainter::Antialiasing, false);
    // White has all colour bits set, so a channel of 0x20 turns into 0xDF and back into 0x20 on
    // the next pass.
    dc->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    dc->drawRect(r);
    dc->restore();
}

// Drops the widget and forwards the section, so code placed in OnKillFocus also runs for this
// fuller notification.
void CGridCtrl::OnKillFocusEx(int section, QWidget*)
{
    OnKillFocus(section);
}

} // namespace lumo

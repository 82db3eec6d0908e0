/*
 * Builds the one-column check list from whatever rows the derived class reports, and carries
 * check-box changes back to it. FillRows copies each check state into its cell; OnCellTypeNotify
 * later updates the cells and the derived class's store together, so the two stay in step. A state
 * changed through SetChecked alone shows only after Reload.
 */
#include "editing/devgridbase.h"

#include "controls/loadqstring.h"
#include "grid/gridcell.h"
#include "grid/gridcheckbox.h"
#include "model/lumdevice.h"

namespace lumo {

CDevGridBase::CDevGridBase(QWidget* parent) : CCheckGrid(parent) {}

CDevGridBase::~CDevGridBase() = default;

void CDevGridBase::OnChecksChanged(int) {}

void CDevGridBase::OnSetup()
{
    MyGrid::OnSetup();
    if (!HasRows())
        return;
    SetPaintMode(0);
    SetupLook(MultiSelect());
    AddTypeBitmaps();
    FillRows();
    SetPaintMode(1);
    RedrawAll();
}

void CDevGridBase::Reload()
{
    // Before the grid is created there is nothing to rebuild; OnSetup fills the rows later.
    if (!IsCreated() || !HasRows())
        return;
    SetPaintMode(0);
    FillRows();
    SetPaintMode(1);
    RedrawAll();
}

void CDevGridBase::FillRows()
{
    SetNumberCols(1);
    SetNumberRows(static_cast<long>(RowCount()));
    SetHeadingText(0, LoadQString(HeadingId()));
    for (std::size_t r = 0; r < RowCount(); ++r) {
        const long row = static_cast<long>(r);
        const CLUMDevice* device = RowDevice(r);
        CGridCell cell;
        GetCell(0, row, &cell);
        // OnCellTypeNotify reads this index back to find which row's state to store.
        cell.SetParam(static_cast<int>(r));
        cell.SetFont(GetFont(DefFontIndex()));
        cell.SetBitmap(TypeBitmap(device ? device->GetType() : kUnknownDeviceType));
        MakeCheckCell(&cell, kCheckStyle, GetChecked(row));
        cell.SetLabelText(device ? DeviceListName(*device, m_useDescriptions) : QString());
        cell.SetAlignment(GA_LEFT | GA_VCENTER);
        SetCell(0, row, &cell);
    }
    FitColumns();
}

bool CDevGridBase::OnCellTypeNotify(long typeId, int col, long row, long message, long param)
{
    if (typeId != kCheckBoxType || message != CTN_CHECKBOX_CHANGED)
        return false;
    SetPaintMode(0);
    long state = param;
    int count = 0;
    for (long r = 0; r < GetNumberRows(); ++r) {
        // One change covers the clicked row, the current row and every selected row, and all of
        // them get the same state.
        const bool marked = (col == 0 && r == row) || r == GetCurrentRow() || IsSelected(0, r);
        if (!marked)
            continue;
        CGridCell cell;
        GetCell(0, r, &cell);
        if (cell.GetReadOnly())
            continue;
        // A negative parameter asks for a toggle, and the first marked row that is not read-only
        // decides it for all. With rows 2 and 5 marked and row 2 checked, state becomes 0 and both
        // are cleared, whatever row 5 held.
        if (state < 0)
            state = cell.GetNumber() != 0 ? 0 : 1;
        cell.SetNumber(static_cast<double>(state));
        SetCell(0, r, &cell);
        // The row a cell stands for is its parameter; one outside the rows is not stored.
        const long stored = cell.IsPropertySet(GCP_PARAM) ? cell.GetParam() : -1;
        if (IsRow(stored)) {
            SetChecked(stored, state != 0);
            ++count;
        }
    }
    SetPaintMode(1);
    RedrawAll();
    if (count > 0)
        OnChecksChanged(count);
    return true;
}

} // namespace lumo

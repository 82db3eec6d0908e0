/*
 * Base behaviour for the objects that feed a grid with data. The storage, search and sort
 * operations answer -1 and change nothing, while questions about moving and editing answer true,
 * so a derived source overrides only what it supports. The Grid helpers at the end let a source
 * reach the control through m_ctrl, and they return neutral values while that pointer is null.
 */
#include "grid/griddatasource.h"

#include "grid/gridcell.h"
#include "grid/gridctrl.h"

namespace lumo {

CGridDataSource::~CGridDataSource() = default;

long CGridDataSource::GetNumRows()
{
    return -1;
}

int CGridDataSource::AppendRow()
{
    return -1;
}

int CGridDataSource::InsertRow(long /*row*/)
{
    return -1;
}

int CGridDataSource::AppendCol()
{
    return -1;
}

int CGridDataSource::InsertCol(int /*col*/)
{
    return -1;
}

int CGridDataSource::DeleteRow(long /*row*/)
{
    return -1;
}

int CGridDataSource::DeleteCol(int /*col*/)
{
    return -1;
}

int CGridDataSource::DeleteCell(int /*col*/, long /*row*/)
{
    return -1;
}

int CGridDataSource::Empty()
{
    return -1;
}

// The cell is left as the caller passed it, so only the -1 tells that nothing was filled in.
int CGridDataSource::GetCell(int /*col*/, long /*row*/, CGridCell*)
{
    return -1;
}

int CGridDataSource::SetCell(int /*col*/, long /*row*/, CGridCell*)
{
    return -1;
}

int CGridDataSource::FindFirst(QString*, int* /*col*/, long* /*row*/, long)
{
    return -1;
}

int CGridDataSource::FindNext(QString*, int* /*col*/, long* /*row*/, long)
{
    return -1;
}

int CGridDataSource::SortByCols(const int* /*cols*/, int, int)
{
    return -1;
}

int CGridDataSource::SortBy(int /*col*/, int)
{
    return -1;
}

// rowsFound is not written; a caller must not read it after -1.
int CGridDataSource::OnHitBottom(long /*numberRows*/, long /*rowsPast*/, long* /*rowsFound*/)
{
    return -1;
}

void CGridDataSource::OnRowChange(long /*oldRow*/, long /*newRow*/) {}

void CGridDataSource::OnColChange(int /*oldCol*/, int /*newCol*/) {}

bool CGridDataSource::OnCanMove(int /*oldCol*/, long /*oldRow*/, int /*newCol*/, long /*newRow*/)
{
    return true;
}

bool CGridDataSource::OnEditStart(int /*col*/, long /*row*/, QWidget**)
{
    return true;
}

bool CGridDataSource::OnEditVerify(int /*col*/, long /*row*/, QWidget*, unsigned*)
{
    return true;
}

bool CGridDataSource::OnEditFinish(int /*col*/, long /*row*/, QWidget*, const QString&, bool)
{
    return true;
}

bool CGridDataSource::OnEditContinue(int /*oldCol*/, long /*oldRow*/, int* /*newCol*/,
                                     long* /*newRow*/)
{
    return true;
}

int CGridDataSource::GetPrevNonBlankCol(int* /*col*/, long /*row*/)
{
    return -1;
}

int CGridDataSource::GridNumberCols() const
{
    return m_ctrl != nullptr ? m_ctrl->GetNumberCols() : 0;
}

long CGridDataSource::GridNumberRows() const
{
    return m_ctrl != nullptr ? m_ctrl->GetNumberRows() : 0;
}

int CGridDataSource::GridColTranslation(int col) const
{
    // Without a control, columns map to themselves, just as the control answers for columns out of
    // range.
    return m_ctrl != nullptr ? m_ctrl->GetColTranslation(col) : col;
}

void CGridDataSource::GridSetColTranslation(int col, int dataCol)
{
    if (m_ctrl != nullptr)
        m_ctrl->SetColTranslation(col, dataCol);
}

// Lets a source sort by the same rules as the control. Bit 2 of flags already reverses the order
// inside OnSortEvaluate, so the source must not reverse the result again. Without a control all
// cells compare equal.
int CGridDataSource::GridSortEvaluate(CGridCell* a, CGridCell* b, int flags)
{
    return m_ctrl != nullptr ? m_ctrl->OnSortEvaluate(a, b, flags) : 0;
}

} // namespace lumo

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

int CGridDataSource::InsertRow(long)
{
    return -1;
}

int CGridDataSource::AppendCol()
{
    return -1;
}

int CGridDataSource::InsertCol(int)
{
    return -1;
}

int CGridDataSource::DeleteRow(long)
{
    return -1;
}

int CGridDataSource::DeleteCol(int)
{
    return -1;
}

int CGridDataSource::DeleteCell(int, long)
{
    return -1;
}

int CGridDataSource::Empty()
{
    return -1;
}

int CGridDataSource::GetCell(int, long, CGridCell*)
{
    return -1;
}

int CGridDataSource::SetCell(int, long, CGridCell*)
{
    return -1;
}

int CGridDataSource::FindFirst(QString*, int*, long*, long)
{
    return -1;
}

int CGridDataSource::FindNext(QString*, int*, long*, long)
{
    return -1;
}

int CGridDataSource::SortByCols(const int*, int, int)
{
    return -1;
}

int CGridDataSource::SortBy(int, int)
{
    return -1;
}

int CGridDataSource::OnHitBottom(long, long, long*)
{
    return -1;
}

void CGridDataSource::OnRowChange(long, long) {}

void CGridDataSource::OnColChange(int, int) {}

bool CGridDataSource::OnCanMove(int, long, int, long)
{
    return true;
}

bool CGridDataSource::OnEditStart(int, long, QWidget**)
{
    return true;
}

bool CGridDataSource::OnEditVerify(int, long, QWidget*, unsigned*)
{
    return true;
}

bool CGridDataSource::OnEditFinish(int, long, QWidget*, const QString&, bool)
{
    return true;
}

bool CGridDataSource::OnEditContinue(int, long, int*, long*)
{
    return true;
}

int CGridDataSource::GetPrevNonBlankCol(int*, long)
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
    return m_ctrl != nullptr ? m_ctrl->GetColTranslation(col) : col;
}

void CGridDataSource::GridSetColTranslation(int col, int dataCol)
{
    if (m_ctrl != nullptr)
        m_ctrl->SetColTranslation(col, dataCol);
}

int CGridDataSource::GridSortEvaluate(CGridCell* a, CGridCell* b, int flags)
{
    return m_ctrl != nullptr ? m_ctrl->OnSortEvaluate(a, b, flags) : 0;
}

} // namespace lumo

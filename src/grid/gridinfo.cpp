/*
 * Builds the default state of one sheet and answers size queries for its rows and columns. The
 * constructor creates the default cells, the sheet's own store and the selection model, then
 * styles the heading cell. RowHeight and ColWidth only read the public fields, so whoever changes
 * counts and size vectors decides what they return.
 */
#include "grid/gridinfo.h"

#include <QApplication>
#include <QStyle>

#include "grid/gridmem.h"
#include "grid/gridmultiselect.h"
#include "grid/gridsyscolors.h"
#include "grid/gridthemes.h"

namespace lumo {
namespace {

constexpr std::uint16_t kHeadingBorder = GB_RAISED;
constexpr std::uint16_t kHeadingAlignment = GA_CENTER | GA_VCENTER;

int ScrollBarExtent()
{
    // The style can only be asked once an application object exists; before that a fixed width is
    // used.
    if (QApplication::instance() && QApplication::style())
        return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    return 17;
}

} // namespace

CGridInfo::CGridInfo()
    : gridDefault(std::make_unique<CGridCell>()), headingDefault(std::make_unique<CGridCell>()),
      ownStore(std::make_unique<CGridMem>()), multiSelect(std::make_unique<CGridMultiSelect>()),
      gridLinePen(QColor(220, 220, 220), 0, Qt::SolidLine)
{
    vScrollWidth = ScrollBarExtent();
    hScrollHeight = ScrollBarExtent();
    headingDefault->SetBackColor(GridSysBtnFace());
    headingDefault->SetBorder(kHeadingBorder);
    headingDefault->SetAlignment(kHeadingAlignment);
    headingDefault->SetThemeElement(GTE_GRIDBACKGROUND);
    // A non-owning pointer: ownStore keeps the object alive for as long as this sheet exists.
    defDataSource = ownStore.get();
}

// Defined here because the header only forward-declares types held by unique_ptr, and deleting
// them needs their full definitions.
CGridInfo::~CGridInfo() = default;

int CGridInfo::RowHeight(long row) const
{
    if (row < 0 || row >= numberRows)
        return 0;
    if (uniformRowHeight)
        return defRowHeight;
    const auto index = static_cast<std::size_t>(row);
    // A row without a stored height of its own falls back to the default.
    return index < rowHeights.size() ? rowHeights[index] : defRowHeight;
}

int CGridInfo::ColWidth(int col) const
{
    if (col < 0 || col >= numberCols || static_cast<std::size_t>(col) >= colInfo.size())
        return 0;
    return colInfo[static_cast<std::size_t>(col)].width;
}

} // namespace lumo

/*
 * Gives the grid control a common look and behaviour: its headings, the tints of current and
 * selected cells, hints, sorting and the focus rectangle. The On... overrides answer the base grid
 * and work on the cells or rectangles it passes in. The SetupSheet... helpers instead prepare a
 * sheet by changing its cell defaults, heading defaults and modes; the two default helpers should
 * be given the same themes choice, or cells and headings will differ in style.
 */
#include "editing/mygrid.h"

#include <utility>

#include <QPainter>

#include "grid/gridcell.h"
#include "grid/gridinfo.h"
#include "grid/gridsyscolors.h"
#include "grid/sheetheadings.h"

namespace lumo {
namespace {

bool HasText(CGridCell* cell)
{
    return cell->IsPropertySet(GCP_VALUE) && !cell->GetText().isEmpty();
}

int Ordinal(CGridCell* a, CGridCell* b)
{
    // QString compares UTF-16 code units as numbers.
    const int c = QString::compare(a->GetText(), b->GetText(), Qt::CaseSensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

} // namespace

MyGrid::MyGrid(QWidget* parent)
    : CGridCtrl(parent), m_darkPen(ToQColor(kGridPenColor), 1, Qt::SolidLine),
      m_lightPen(ToQColor(kLightPenColor), 1, Qt::SolidLine)
{
    SetThemeChoice({.enabled = true, .style = 2});
}

MyGrid::~MyGrid() = default;

COLORREF MyGrid::Light3DColor()
{
    // Read once, on the first call, and kept for the rest of the run.
    static const COLORREF color = GridSys3DLight();
    return color;
}

COLORREF MyGrid::Darken(COLORREF color, COLORREF tint)
{
    // Each component on its own: a borrow would turn a dark red into a light one.
    COLORREF out = color & 0xFF000000u;
    // Covers the three colour bytes; the top byte was copied above. A component of 0xC0 with a
    // tint of 0x20 gives 0xA0, and 0x10 with 0x20 stops at 0.
    for (int shift = 0; shift < 24; shift += 8) {
        const COLORREF c = (color >> shift) & 0xFF;
        const COLORREF t = (tint >> shift) & 0xFF;
        out |= (c > t ? c - t : 0) << shift;
    }
    return out;
}

void MyGrid::OnSetup()
{
    m_topHdg = new CSheetTopHdg();
    m_topHdg->setObjectName(QStringLiteral("ctl%1").arg(kTopHdgId));
    SetNewTopHdg(m_topHdg);

    m_sideHdg = new CSheetSideHdg();
    m_sideHdg->setObjectName(QStringLiteral("ctl%1").arg(kSideHdgId));
    SetNewSideHdg(m_sideHdg);
}

void MyGrid::OnGetCell(int col, long row, CGridCell* cell)
{
    // Tested before the selection, so a current cell that is also selected gets only the current
    // tint. Both tints are taken off the cell's own background, so differently coloured cells stay
    // distinguishable when highlighted.
    if (col == GetCurrentCol() && row == GetCurrentRow()) {
        cell->SetHBackColor(Darken(cell->GetBackColor(), kCurrentTint));
        return;
    }
    if (IsSelected(col, row))
        cell->SetHBackColor(Darken(cell->GetBackColor(), kSelectedTint));
}

bool MyGrid::OnHint(int col, long row, int, QString* text)
{
    CGridCell cell;
    GetCell(col, row, &cell);
    // Only cells that shorten their text with an ellipsis offer a hint; for others the caller's
    // text is left untouched.
    if (!(cell.GetCellTypeEx() & GCTEX_ELLIPSIS) || !HasText(&cell))
        return false;
    *text = cell.GetText();
    return !text->isEmpty();
}

int MyGrid::OnSortEvaluate(CGridCell* a, CGridCell* b, int flags)
{
    // Null cells are settled first, so the comparisons below need not deal with them; order holds
    // the result only when the call returns true.
    if (int order = 0; OrderNullCells(a, b, flags, &order))
        return order;
    if (IsNumericDataType(a->GetDataType()))
        return CompareNumbers(a, b);
    switch (a->GetDataType()) {
    case GCDT_TEXT: {
        const bool textA = HasText(a);
        const bool textB = HasText(b);
        // Two empty texts are equal, and an empty one compares greater than any text, whichever
        // side it is on.
        if (!textA && !textB)
            return 0;
        if (!textA)
            return 1;
        if (!textB)
            return -1;
        return Ordinal(a, b);
    }
    default:
        if (!HasText(a))
            return 1;
        if (!HasText(b))
            return -1;
        return Ordinal(a, b);
    }
}

COLORREF MyGrid::OnGetDefBackColor(int)
{
    return GridSysBtnFace();
}

void MyGrid::OnDrawFocusRect(QPainter* dc, GridRect* rect)
{
    // Works on a copy, so the caller's rectangle keeps its size.
    GridRect r = *rect;
    if (UseThemes()) {
        ++r.left;
        ++r.top;
    }
    --r.right;
    --r.bottom;
    if (r.IsEmpty())
        return;
    dc->save();
    dc->setPen(QPen(Qt::black, 0, Qt::DotLine));
    dc->setBrush(Qt::NoBrush);
    // Inverts the pixels already there, so the line shows on light and dark cells alike and the
    // pen's black has no effect. The save and restore around it keep this mode from reaching later
    // drawing.
    dc->setCompositionMode(QPainter::RasterOp_NotDestination);
    // A one-pixel outline covers one pixel more than the width and height given, hence the - 1.
    dc->drawRect(QRect(r.left, r.top, r.Width() - 1, r.Height() - 1));
    dc->restore();
}

void MyGrid::OnKillFocusEx(int, QWidget*) {}

namespace {

constexpr std::uint16_t kCenteredAlignment = GA_CENTER | GA_VCENTER;
constexpr std::uint16_t kCellBorder = GB_LEFT | GB_TOP | GB_RIGHT | GB_BOTTOM;
constexpr std::uint16_t kHeadingBorder = GB_LEFT | GB_RIGHT | GB_BOTTOM;

} // namespace

void MyGrid::SetupSheetCellDefault(bool themes, std::optional<COLORREF> backColor)
{
    const SystemColors& colors = SharedSystemColors();
    CGridCell cell;
    // Starts from the present default, so properties not set here survive. Without a backColor the
    // present background stays too.
    GetGridDefault(&cell);
    cell.SetAlignment(kCenteredAlignment);
    if (backColor)
        cell.SetBackColor(*backColor);
    cell.SetHBackColor(colors.inactiveHighlight);
    cell.SetHTextColor(colors.windowText);
    cell.SetUseThemes(themes ? 1 : 0);
    if (themes) {
        cell.SetBorder(0);
    } else {
        cell.SetBorder(kCellBorder);
        cell.SetBorderColor(GetDarkPen());
    }
    SetGridDefault(&cell);
}

void MyGrid::SetupSheetHeadingDefault(bool themes)
{
    CGridCell heading;
    // Read, changed and written back like the cell default. The plain style draws no top border
    // and sets its own colours; the themed style leaves the colours as they were.
    GetHeadingDefault(&heading);
    heading.SetUseThemes(themes ? 1 : 0);
    if (themes) {
        heading.SetBorder(0);
    } else {
        heading.SetBorder(kHeadingBorder);
        heading.SetBorderColor(GetLightPen());
        heading.SetBackColor(kHeadingBackColor);
        heading.SetTextColor(kHeadingTextColor);
    }
    SetHeadingDefault(&heading);
}

void MyGrid::SetupSheetModes(int headingHeight, int rowHeight, bool multiSelect, bool joins)
{
    SetTopHdgHeight(headingHeight);
    SetDefRowHeight(rowHeight);
    SetUniformRowHeight(1);
    SetMultiSelectMode(multiSelect ? 1 : 0);
    SetVScrollMode(1);
    SetHScrollMode(1);
    SetDoubleBufferMode(1);
    EnableJoins(joins ? 1 : 0);
    EnableMenu(1);
    UseHints(1);
    SetCurrentCellMode(3);
}

} // namespace lumo

/*
 * Provides the default behaviour of a grid cell: measuring it, painting it, and answering input
 * events with neutral results. OnDraw paints the border first, which shrinks the rectangle, and
 * then hands what is left to DrawText. With text overflow on, an empty cell asks GetOverflowOffset
 * whether text from a cell further left reaches it, and paints its slice of that text. The font
 * and theme helpers are shared with derived types. One instance serves many cells, so m_useThemes
 * holds the choice of the cell drawn last unless m_fixedTheme is set.
 */
#include "grid/gridcelltype.h"

#include <algorithm>

#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>

#include "grid/gridcell.h"
#include "grid/gridctrl.h"
#include "grid/griddatasource.h"
#include "grid/gridinfo.h"
#include "grid/gridthemeadapter.h"

namespace lumo {
namespace {

bool g_headingEdges = true;

} // namespace

CGridCellType::CGridCellType() = default;
CGridCellType::~CGridCellType() = default;

void CGridCellType::SetHeadingEdges(bool flag)
{
    g_headingEdges = flag;
}
bool CGridCellType::GetHeadingEdges()
{
    return g_headingEdges;
}

QString CGridCellType::GetName()
{
    return QStringLiteral("Normal Cell Type (default)");
}

// The address of the local static is the identity; its value carries nothing. A derived type needs
// an override with its own static, or it reports this same id.
const void* CGridCellType::GetTypeId()
{
    static const int id = 0;
    return &id;
}

int CGridCellType::GetEditArea(GridRect*)
{
    return 0;
}
// The base input handlers change nothing and return 0. An override that acts on the event, such as
// the check box's, returns 1 instead.
int CGridCellType::OnLClicked(int /*col*/, long /*row*/, int, GridRect*, QPoint*)
{
    return 0;
}
int CGridCellType::OnRClicked(int /*col*/, long /*row*/, int, GridRect*, QPoint*)
{
    return 0;
}
int CGridCellType::OnDClicked(int /*col*/, long /*row*/, GridRect*, QPoint*)
{
    return 0;
}
int CGridCellType::OnKeyDown(int /*col*/, long /*row*/, unsigned*)
{
    return 0;
}
int CGridCellType::OnKeyUp(int /*col*/, long /*row*/, unsigned*)
{
    return 0;
}
int CGridCellType::OnCharDown(int /*col*/, long /*row*/, unsigned*)
{
    return 0;
}
int CGridCellType::OnMouseMove(int /*col*/, long /*row*/, QPoint*, unsigned)
{
    return 0;
}
int CGridCellType::DrawFocusRect(QPainter*, GridRect*, int /*col*/, long /*row*/)
{
    return 0;
}

// Goes through the virtual OnDraw, so a derived type that overrides only OnDraw prints the way it
// draws on screen.
void CGridCellType::OnPrint(QPainter* dc, GridRect* rect, int col, long row, CGridCell* cell,
                            int selected, int current)
{
    OnDraw(dc, rect, col, row, cell, selected, current);
}

void CGridCellType::OnSetFocus(int /*col*/, long /*row*/, CGridCell*) {}
void CGridCellType::OnKillFocus(int /*col*/, long /*row*/, CGridCell*) {}
void CGridCellType::OnChangingCellWidth(int /*col*/, long /*row*/, int*) {}
void CGridCellType::OnColSizing(int /*col*/, long /*row*/, int*) {}
void CGridCellType::OnChangingCellHeight(int /*col*/, long /*row*/, int*) {}
void CGridCellType::OnRowSizing(int /*col*/, long /*row*/, int*) {}
void CGridCellType::OnViewCellChange(int /*col*/, long /*row*/, CGridCell*) {}
int CGridCellType::OnSystemChange()
{
    return 0;
}
long CGridCellType::OnMessage(long)
{
    return 0;
}

bool CGridCellType::Notify(long typeId, int col, long row, long message, long param)
{
    // Without a grid there is nobody to ask, and the answer is true.
    return m_ctrl ? m_ctrl->OnCellTypeNotify(typeId, col, row, message, param) : true;
}

bool CGridCellType::ThemesInUse() const
{
    return m_useThemes && gridtheme::UseThemes(m_ctrl);
}

bool CGridCellType::CanOverflow(CGridCell* cell) const
{
    // A cell without an explicit alignment counts as not overflowing, because the left flag below
    // could not be relied on.
    if (!cell || cell->IsPropertySet(GCP_CELLTYPEEX) || cell->IsPropertySet(GCP_JOIN) ||
        !cell->IsPropertySet(GCP_ALIGNMENT))
        return false;
    return (cell->GetAlignment() & GA_LEFT) && m_canOverflow;
}

QString CGridCellType::CellText(CGridCell* cell) const
{
    // The label wins even when it is missing: the result is then empty text, not the value.
    if (m_drawLabel || (cell->GetCellTypeEx() & GCTEX_LABEL))
        return cell->IsPropertySet(GCP_LABEL) ? cell->GetLabelText() : QString();
    if (cell->IsPropertySet(GCP_VALUE))
        return cell->GetText();
    return QString();
}

void CGridCellType::OnDraw(QPainter* dc, GridRect* rect, int col, long row, CGridCell* cell,
                           int selected, int current)
{
    // Must come before any drawing, since DrawBorder and DrawBackground read m_useThemes.
    if (!m_fixedTheme)
        m_useThemes = cell->GetUseThemes();
    const CGridInfo* gi = m_ctrl ? m_ctrl->GetGridInfo() : nullptr;
    GridRect r = *rect;
    if (gi && gi->textOverflow && CanOverflow(cell)) {
        if (cell->GetTextLength() > 0) {
            m_ctrl->AddOverflowHint(col + 1, row);
        } else {
            int sourceCol = col;
            CGridCell source;
            // The offset is zero or negative. A negative one moves the text start left of this
            // cell, so that the part falling inside it continues the neighbour's text.
            const int offset = GetOverflowOffset(dc, col, row, &sourceCol, &source);
            if (offset != 0) {
                // The border comes from this cell, while text, font and colours come from the
                // source cell.
                DrawBorder(dc, &r, &r, cell);
                DrawText(dc, &r, offset, col, row, &source, selected, current);
                m_ctrl->AddDrawHint(col + 1, row);
                return;
            }
        }
    }
    DrawBorder(dc, &r, &r, cell);
    DrawText(dc, &r, 0, col, row, cell, selected, current);
}

// Finds the nearest filled cell to the left and returns minus the distance from its left edge to
// this cell, or 0 if its text does not reach here. On success cell holds the source cell; it may
// also have been overwritten when 0 is returned, so callers must test the result first.
int CGridCellType::GetOverflowOffset(QPainter* dc, int col, long row, int* sourceCol,
                                     CGridCell* cell)
{
    if (!m_ctrl)
        return 0;
    CGridInfo* gi = m_ctrl->GetGridInfo();
    if (!gi->textOverflow || !gi->defDataSource)
        return 0;
    int source = col;
    if (gi->defDataSource->GetPrevNonBlankCol(&source, row) != 0 || source >= col)
        return 0;
    m_ctrl->GetCellIndirect(source, row, cell);
    CGridCellType* type = m_ctrl->GetCellType(cell->GetCellType());
    QSize size(0, gi->RowHeight(row));
    type->GetBestSize(dc, &size, cell);
    if (size.width() <= m_ctrl->GetColWidth(source) || !type->CanOverflow(cell))
        return 0;
    // With columns 50 wide, a source in column 1 and a best width of 130, column 3 gets sum 100
    // and returns -100. Column 4 gets sum 150, which the text does not reach, and returns 0.
    int sum = 0;
    for (int c = source; c < col; ++c)
        sum += m_ctrl->GetColWidth(c);
    if (size.width() <= sum)
        return 0;
    *sourceCol = source;
    return -sum;
}

// The order matches the font choice in DrawText, so that measured and painted widths agree.
QFont CGridCellType::MeasureFont(QPainter* dc, CGridCell* cell) const
{
    if (cell->GetFont())
        return *cell->GetFont();
    if (m_ctrl && m_ctrl->GetGridInfo()->defFont)
        return *m_ctrl->GetGridInfo()->defFont;
    if (m_ctrl)
        return m_ctrl->font();
    if (dc)
        return dc->font();
    return QFont();
}

QSize CGridCellType::TextExtent(const QFontMetrics& fm, const QString& text, bool wrap,
                                int wrapWidth)
{
    if (!wrap)
        return QSize(fm.horizontalAdvance(text), fm.height());
    // The very tall rectangle leaves the wrapped text room to grow downwards, and a width of at
    // least 1 keeps the rectangle valid.
    const QRect r = fm.boundingRect(QRect(0, 0, std::max(1, wrapWidth), 1 << 20),
                                    Qt::TextWordWrap | Qt::AlignLeft, text);
    return r.size();
}

// The size is both input and output: its height scales the bitmap and its width limits wrapping,
// so both are read before it is overwritten.
void CGridCellType::GetBestSize(QPainter* dc, QSize* size, CGridCell* cell)
{
    const QFontMetrics fm(MeasureFont(dc, cell));

    // A bitmap of 32 by 16 in a row 20 high adds 32 * 20 / 16 = 40 pixels; the product is formed
    // in 64 bits.
    int bitmapWidth = 0;
    const QPixmap* bitmap = cell->GetBitmap();
    // A picture that failed to load has no height and adds nothing.
    if (bitmap && bitmap->height() > 0)
        bitmapWidth = static_cast<int>(static_cast<long long>(bitmap->width()) * size->height() /
                                       bitmap->height());

    QSize text(0, fm.height());
    if (cell->IsPropertySet(GCP_VALUE))
        text =
            TextExtent(fm, CellText(cell), cell->GetCellTypeEx() == GCTEX_WORDWRAP, size->width());
    *size = QSize(text.width() + bitmapWidth + 6, text.height() + 2);
}

} // namespace lumo

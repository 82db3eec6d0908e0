// The default cell drawing: border, background, bitmap and text.
#include "grid/gridcelltype.h"

#include <algorithm>

#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>

#include "controls/textcontrast.h"
#include "grid/gridcell.h"
#include "grid/gridctrl.h"
#include "grid/gridinfo.h"
#include "grid/gridsyscolors.h"
#include "grid/gridthemeadapter.h"
#include "grid/gridthemes.h"

namespace lumo {
namespace {

// A cell with this theme element gets no background from DrawText while themes are in use.
constexpr std::uint32_t kThemeNoBackground = 32768;
constexpr int kBitmapTextExtra = 20;
constexpr int kBitmapMargin = 2;
constexpr int kEllipsisIndent = 3;
constexpr unsigned kEdgeAllSides = 0xF;
// The sides asked for on themed headings and the grid background, as opposed to all four in
// DrawBorder.
constexpr unsigned kEdgeTopRight = 0x2 | 0x4;

// The end coordinate is exclusive, as in GridRect, while drawLine also paints its end point, hence
// the minus one. An empty or reversed span draws nothing.
void HLine(QPainter* dc, int x1, int x2, int y)
{
    if (x2 > x1)
        dc->drawLine(x1, y, x2 - 1, y);
}

void VLine(QPainter* dc, int x, int y1, int y2)
{
    if (y2 > y1)
        dc->drawLine(x, y1, x, y2 - 1);
}

// Width of the last rule drawn for one side: one, two or three pixels.
int SideWidth(std::uint16_t style, std::uint16_t thin, std::uint16_t medium, std::uint16_t thick)
{
    // The tests run from thin to thick and the last match wins, so a style with both the thin and
    // the thick flag gives 3.
    int w = 0;
    if (style & thin)
        w = 1;
    if (style & medium)
        w = 2;
    if (style & thick)
        w = 3;
    return w;
}

} // namespace

// Paints the border and stores in inner the area left for content. The caller may pass the same
// rectangle for both, as OnDraw does, so rect is copied before inner is written.
void CGridCellType::DrawBorder(QPainter* dc, GridRect* rect, GridRect* inner, CGridCell* cell)
{
    const std::uint16_t style = cell->GetBorder();
    if (ThemesInUse()) {
        // The edge call reports the content area through a local, so inner stays untouched if the
        // theme declines and the plain drawing takes over.
        GridRect content = *rect;
        if (gridtheme::DrawEdge(m_ctrl, dc, cell->GetThemeElement(), 1, *rect, style, kEdgeAllSides,
                                &content)) {
            *inner = content;
            return;
        }
    }
    const CGridInfo* gi = m_ctrl ? m_ctrl->GetGridInfo() : nullptr;
    const bool gridLines = gi && gi->gridLines;
    if (style == 0 && !gridLines) {
        *inner = *rect;
        return;
    }
    const GridRect r = *rect;
    const bool frame = (style & (GB_SUNKEN | GB_RAISED)) != 0;
    // A sunken or raised frame replaces the default grid lines on its cell.
    const bool defaultLines = gridLines && !frame;

    int left = SideWidth(style, GB_LEFT, GB_LEFT2, GB_LEFT3);
    int top = SideWidth(style, GB_TOP, GB_TOP2, GB_TOP3);
    int right = SideWidth(style, GB_RIGHT, GB_RIGHT2, GB_RIGHT3);
    int bottom = SideWidth(style, GB_BOTTOM, GB_BOTTOM2, GB_BOTTOM3);

    dc->save();
    // Grid lines take only the right and bottom side, so neighbouring cells do not double them.
    // They go first, so that the cell's own rules on those sides paint over them.
    if (defaultLines && gi) {
        dc->setPen(gi->gridLinePen);
        VLine(dc, r.right - 1, r.top, r.bottom);
        HLine(dc, r.left, r.right, r.bottom - 1);
        // The line takes one pixel of content even if the cell has no rule of its own there; a
        // thicker rule keeps its larger width.
        right = std::max(right, 1);
        bottom = std::max(bottom, 1);
    }
    QPen pen =
        cell->GetBorderColor() ? *cell->GetBorderColor() : (gi ? gi->gridLinePen : QPen(Qt::black));
    // Width 0 makes the pen cosmetic, one pixel under any painter scaling. Thick borders are
    // therefore built from several adjacent lines.
    pen.setWidth(0);
    dc->setPen(pen);
    for (int i = 0; i < left; ++i)
        VLine(dc, r.left + i, r.top, r.bottom);
    for (int i = 0; i < top; ++i)
        HLine(dc, r.left, r.right, r.top + i);
    // Counted afresh, because right and bottom may have been raised to 1 for the grid line, which
    // must not be painted again as a border rule.
    const int rightRules = SideWidth(style, GB_RIGHT, GB_RIGHT2, GB_RIGHT3);
    for (int i = 0; i < rightRules; ++i)
        VLine(dc, r.right - 1 - i, r.top, r.bottom);
    const int bottomRules = SideWidth(style, GB_BOTTOM, GB_BOTTOM2, GB_BOTTOM3);
    for (int i = 0; i < bottomRules; ++i)
        HLine(dc, r.left, r.right, r.bottom - 1 - i);

    if (frame && m_ctrl) {
        const int edge = gi ? std::max(gi->edgeWidth, 0) : 1;
        const bool sunken = (style & GB_SUNKEN) != 0;
        const QPen& dark = m_ctrl->GetShadowPen();
        const QPen& light = m_ctrl->GetHighlightPen();
        // Each pass draws one ring a pixel further in. The right and bottom lines come second and
        // so own the two corners they share with the left and top lines.
        for (int i = 0; i < edge; ++i) {
            dc->setPen(sunken ? dark : light);
            VLine(dc, r.left + i, r.top + i, r.bottom - i);
            HLine(dc, r.left + i, r.right - i, r.top + i);
            dc->setPen(sunken ? light : dark);
            VLine(dc, r.right - 1 - i, r.top + i, r.bottom - i);
            HLine(dc, r.left + i, r.right - i, r.bottom - 1 - i);
        }
        // The frame sets the inset alone and discards the widths of any rules: an edge width of 2
        // leaves content 2 pixels in on every side.
        left = top = right = bottom = edge;
    }
    dc->restore();

    *inner = {r.left + left, r.top + top, r.right - right, r.bottom - bottom};
}

// Tries the theme first and falls back to a plain fill. Heading cells, with a negative row or
// column, keep the themed look alone; other cells also get their own colour on top.
void CGridCellType::DrawBackground(QPainter* dc, GridRect* rect, COLORREF color, long row, int col,
                                   CGridCell* cell, int current, int selected)
{
    GridRect r = *rect;
    if (m_useThemes && gridtheme::UseThemes(m_ctrl)) {
        const std::uint32_t element = cell->GetThemeElement();
        const int state = CombineModeFlags(selected != 0, current != 0);
        bool drawn = gridtheme::DrawBackground(m_ctrl, dc, element, state, r);
        // A failed edge clears drawn, so that a heading then falls through to the plain fill.
        if (drawn &&
            (element == GTE_TOPHEADING || element == GTE_SIDEHEADING ||
             element == GTE_GRIDBACKGROUND) &&
            GetHeadingEdges())
            drawn = gridtheme::DrawEdge(m_ctrl, dc, element, state, r, 0, kEdgeTopRight, nullptr);
        if (drawn && (row < 0 || col < 0))
            return;
        // The plain fill leaves the themed frame showing around it.
        if (cell->GetUseThemes())
            r = {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    }
    if (!r.IsEmpty())
        dc->fillRect(r.ToQRect(), ToQColor(color));
}

// Scales the picture to the height of the area and returns the width used including margins, which
// DrawText adds to the text position. Zero means nothing was drawn and the text stays where it
// was.
int CGridCellType::DrawBitmap(QPainter* dc, const QPixmap* bitmap, GridRect* rect,
                              COLORREF background)
{
    // A picture that failed to load has no size; it is skipped rather than divided by.
    if (!bitmap || bitmap->height() <= 0 || bitmap->width() <= 0)
        return 0;
    const int height = rect->Height() - 2 * kBitmapMargin;
    if (height <= 0)
        return 0;
    // The scale is a whole percentage, rounded down. In an area 24 high the picture gets 20
    // pixels, so one of 48 by 40 is scaled by 50 to a width of 24, and 28 is returned.
    const long long scale = static_cast<long long>(height) * 100 / bitmap->height();
    int width = static_cast<int>(bitmap->width() * scale / 100);
    // A picture too wide for the area is squeezed horizontally while its height stays.
    width = std::min(width, rect->Width() - 2 * kBitmapMargin);
    if (width <= 0)
        return 0;
    // With themes on, the themed background is already there and must not be covered.
    if (!(m_useThemes && gridtheme::UseThemes(m_ctrl)))
        dc->fillRect(QRect(rect->left, rect->top, width + 2 * kBitmapMargin, rect->Height()),
                     ToQColor(background));
    const QRect target(rect->left + kBitmapMargin, rect->top + (rect->Height() - height) / 2, width,
                       height);
    dc->drawPixmap(target, *bitmap);
    return width + 2 * kBitmapMargin;
}

// Paints background, bitmap and text in that order, since each covers the one before. A negative
// offset means the text belongs to a cell further left and starts outside rect.
void CGridCellType::DrawText(QPainter* dc, GridRect* rect, int offset, int col, long row,
                             CGridCell* cell, int selected, int current)
{
    const CGridInfo* gi = m_ctrl ? m_ctrl->GetGridInfo() : nullptr;
    const QString text = CellText(cell);

    // Font, pen and clip set below last only until the matching restore, so the next cell starts
    // with the painter as it was.
    dc->save();
    if (cell->GetFont())
        dc->setFont(*cell->GetFont());
    else if (gi && gi->defFont)
        dc->setFont(*gi->defFont);
    else if (m_ctrl)
        dc->setFont(m_ctrl->font());

    // The current cell is highlighted only if bit 2 of the mode is set; a selected one is
    // highlighted regardless.
    const bool highlight = selected || (current && gi && (gi->currentCellMode & 2));
    const COLORREF backColor = highlight ? cell->GetHBackColor() : cell->GetBackColor();
    // A cell's back colour may be a fixed one (a pending or an inconsistent value) while its
    // text colour is the desktop's, which a dark palette makes light.
    const COLORREF textColor =
        ReadableTextColor(highlight ? cell->GetHTextColor() : cell->GetTextColor(), backColor);

    GridRect r = *rect;
    if (!(cell->GetThemeElement() == kThemeNoBackground && ThemesInUse()))
        DrawBackground(dc, &r, backColor, row, col, cell, current, selected);

    const QFontMetrics fm(dc->font());
    const QPixmap* bitmap = cell->GetBitmap();
    const bool hasBitmap = bitmap && bitmap->height() > 0;
    const int textHeight = fm.height();
    const int width = fm.horizontalAdvance(text) + (hasBitmap ? kBitmapTextExtra : 0);
    const int margin = gi ? gi->textIndent : 4;
    const std::uint16_t align = cell->GetAlignment();

    int x;
    if (align & GA_CENTER) {
        // Text 60 wide in a cell of 100 starts 20 in. Text that does not fit starts at the left
        // margin instead, so that its beginning stays visible.
        x = width < r.Width() ? r.left + (r.Width() - width) / 2 : r.left + margin + offset;
    } else if (align & GA_RIGHT) {
        x = r.right - width - margin;
    } else {
        x = r.left + margin + offset;
    }

    if (hasBitmap) {
        GridRect area{x, r.top, r.right, r.bottom};
        x += DrawBitmap(dc, bitmap, &area, backColor);
    }

    int y;
    if (align & GA_VCENTER)
        y = r.top + (r.Height() - textHeight) / 2;
    else if (align & GA_BOTTOM)
        y = r.bottom - textHeight - 1;
    else
        y = r.top + 1;
    // Lets continued text cross the pixel just left of the cell, where the neighbour's grid line
    // would otherwise cut it. This follows the background fill, which keeps to the cell.
    if (offset < 0)
        r.left -= 1;

    if (!text.isEmpty() && !r.IsEmpty()) {
        // Text is held inside this cell even when it is longer. The rest of an overflowing text
        // appears because the following empty cells draw their own slices.
        dc->setClipRect(r.ToQRect(), Qt::IntersectClip);
        dc->setPen(ToQColor(textColor));
        const int ex = cell->GetCellTypeEx();
        const int state = CombineModeFlags(selected != 0, current != 0);
        if (ex & GCTEX_WORDWRAP) {
            int flags = Qt::TextWordWrap | Qt::AlignTop;
            if (align & GA_CENTER)
                flags |= Qt::AlignHCenter;
            else if (align & GA_RIGHT)
                flags |= Qt::AlignRight;
            else
                flags |= Qt::AlignLeft;
            // The layout does the horizontal alignment within the margins, so x is not used here.
            const GridRect tr{r.left + margin + offset, y, r.right - margin, r.bottom};
            if (!(ThemesInUse() &&
                  gridtheme::DrawText(m_ctrl, dc, cell->GetThemeElement(), state, text, flags, tr)))
                dc->drawText(tr.ToQRect(), flags, text);
        } else if (ex & GCTEX_ELLIPSIS) {
            const GridRect tr{r.left + kEllipsisIndent, y, r.right, r.bottom};
            // The text is shortened to the width of the cell before drawing; a negative width
            // counts as zero.
            const QString shown = fm.elidedText(text, Qt::ElideRight, std::max(0, tr.Width()));
            const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
            if (!(ThemesInUse() && gridtheme::DrawText(m_ctrl, dc, cell->GetThemeElement(), state,
                                                       shown, flags, tr)))
                dc->drawText(tr.ToQRect(), flags, shown);
        } else {
            const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
            // The rectangle extends past the cell by the full text width, so a theme has room for
            // the whole line and only the clip cuts it. With x at 4, a right edge of 50 and text
            // 80 wide, it ends at 130.
            const GridRect tr{x, y, std::max(x, r.right) + fm.horizontalAdvance(text),
                              y + textHeight};
            if (!(ThemesInUse() &&
                  gridtheme::DrawText(m_ctrl, dc, cell->GetThemeElement(), state, text, flags, tr)))
                dc->drawText(QPoint(x, y + fm.ascent()), text);
        }
    }
    dc->restore();
}

} // namespace lumo

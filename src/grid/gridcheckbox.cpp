/*
 * Implements a cell type that shows a number as a check box with an optional label and lets clicks
 * and keys change it. Painting and hit testing share BoxSide and GetBoxRect for the box geometry.
 * A click or key reads the cell with its defaults, works out the next state and passes it to
 * SetState, which stores, notifies and redraws. States are 0, 1 and, for three-state cells, 2.
 * Drawing tries the theme first and otherwise builds the box from lines, then lets the base class
 * draw the label.
 */
#include "grid/gridcheckbox.h"

#include <algorithm>
#include <cmath>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include "controls/textcontrast.h"
#include "grid/gridctrl.h"
#include "grid/gridinfo.h"
#include "grid/gridsyscolors.h"
#include "grid/gridthemeadapter.h"
#include "grid/gridthemes.h"

namespace lumo {
namespace {

constexpr int kMaxSide = 13;
constexpr int kEdgeMargin = 3;
constexpr int kLabelGap = 6;
constexpr int kBestBoxWidth = 19;
constexpr int kThirdState = 2;

QPen Pen(COLORREF color)
{
    return QPen(ToQColor(color), 0, Qt::SolidLine);
}

QPixmap CheckerPattern()
{
    QImage img(8, 8, QImage::Format_RGB32);
    const QColor face = ToQColor(GridSysBtnFace());
    const QColor light = ToQColor(GridSysBtnHighlight());
    for (int y = 0; y < 8; ++y) {
        // The two masks are complements, so each row is shifted by one pixel against the last and
        // the result is a checkerboard.
        const unsigned bits = (y % 2 == 0) ? 0xAA : 0x55;
        for (int x = 0; x < 8; ++x)
            img.setPixelColor(x, y, (bits & (0x80u >> x)) ? light : face);
    }
    return QPixmap::fromImage(img);
}

void Line(QPainter* dc, int x1, int y1, int x2, int y2)
{
    dc->drawLine(x1, y1, x2, y2);
}

} // namespace

// Building the pattern pixmap requires the Qt GUI application to exist already. The pens and the
// pattern take their colours here, while the ink of the mark is worked out on each draw.
CGridCheckBoxType::CGridCheckBoxType()
    : m_shadowPen(Pen(GridSysBtnShadow())), m_lightPen(Pen(RGB(0xE1, 0xE1, 0xE1))),
      m_facePen(Pen(GridSysBtnFace()))
{
    // A check box changes its value directly, and its label must not run into the next cell, so
    // both flags of the base are cleared.
    m_editorFlag = 0;
    m_canOverflow = 0;
    const QPixmap pattern = CheckerPattern();
    if (!pattern.isNull())
        m_thirdStateBrush = QBrush(pattern);
}

CGridCheckBoxType::~CGridCheckBoxType() = default;

QString CGridCheckBoxType::GetName()
{
    return QStringLiteral("CheckBox");
}

const void* CGridCheckBoxType::GetTypeId()
{
    static const int id = 0;
    return &id;
}

// Leaves 3 pixels above and below, up to a side of 13: a cell 20 high gives 13, one 16 high gives
// 10. Below 6 the result is negative, which callers have to allow for.
int CGridCheckBoxType::BoxSide(int cellHeight)
{
    return std::min(cellHeight - 6, kMaxSide);
}

// Alignment moves the box only when it stands alone; with a label it stays at the left edge,
// centred by the offset from the caller. In a cell from 0 to 100, a centred box of side 13 starts
// at 50 - 6 = 44.
GridRect CGridCheckBoxType::GetBoxRect(const GridRect& cell, std::uint16_t alignment, int style,
                                       int offset, int side)
{
    int x = cell.left + kEdgeMargin;
    int y = cell.top + offset;
    int width = side;
    if (style & GCB_BOXONLY) {
        if (alignment & GA_CENTER)
            x = cell.left + cell.Width() / 2 - side / 2;
        else if (alignment & GA_RIGHT)
            x = cell.right - side - 6;
        if (alignment & GA_TOP)
            y = cell.top + kEdgeMargin;
        else if (alignment & GA_BOTTOM)
            y = cell.bottom - side - 6;
    } else if (style & GCB_ROUND) {
        // A round box beside a label is one pixel wider than high.
        width = side + 1;
    }
    return {x, y, x + width, y + side};
}

void CGridCheckBoxType::FillThirdState(QPainter* dc, const GridRect& rect)
{
    if (rect.IsEmpty())
        return;
    // The brush stays unset if the pattern could not be made; the window colour then stands in.
    if (m_thirdStateBrush.style() != Qt::NoBrush)
        dc->fillRect(rect.ToQRect(), m_thirdStateBrush);
    else
        dc->fillRect(rect.ToQRect(), ToQColor(GridSysWindow()));
}

int CGridCheckBoxType::NextState(double current, bool threeState)
{
    // Counted in 64 bits and kept non-negative, so odd stored numbers (huge, negative, not a
    // number) still give a valid state.
    long long n = std::isfinite(current) ? static_cast<long long>(ClampToInt(current)) : 0;
    const long long states = threeState ? 3 : 2;
    // Adding the number of states before the second remainder lifts negative results: for -6 with
    // three states, -5 % 3 is -2, and -2 + 3 gives 1. From 2 the next state is 0.
    n = ((n + 1) % states + states) % states;
    return static_cast<int>(n);
}

void CGridCheckBoxType::SetState(int col, long row, int state)
{
    // Only the number is written back; the cell's merged defaults stay where they come from.
    CGridCell stored;
    m_ctrl->GetCell(col, row, &stored);
    stored.SetNumber(state);
    m_ctrl->SetCell(col, row, &stored);
    // Sent after the value is stored, so a handler that reads the cell sees the new state. The
    // result is not used and cannot undo the change.
    Notify(m_typeIndex, col, row, CTN_CHECKBOX_CHANGED, state);
    m_ctrl->RedrawCell(col, row);
}

int CGridCheckBoxType::OnLClicked(int col, long row, int updn, GridRect* rect, QPoint* point)
{
    if (!m_ctrl || !rect || !point)
        return 0;
    // m_cell is scratch space filled anew for each event; nothing may rely on its content between
    // calls.
    m_ctrl->GetCellIndirect(col, row, &m_cell);
    if (m_cell.GetReadOnly() || !updn)
        return 0;
    const int style = m_cell.GetCellTypeEx();
    const int side = BoxSide(rect->Height());
    const GridRect box =
        GetBoxRect(*rect, m_cell.GetAlignment(), style, (rect->Height() - side) / 2, side);
    // Only a hit on the box itself toggles; a click on the label reports 0.
    if (!box.Contains(point->x(), point->y()))
        return 0;
    SetState(col, row, NextState(m_cell.GetNumber(), (style & GCB_THREESTATE) != 0));
    return 1;
}

// The second press of a quick pair arrives as a double click, so it is treated as another press.
// Otherwise fast clicking would lose every second toggle.
int CGridCheckBoxType::OnDClicked(int col, long row, GridRect* rect, QPoint* point)
{
    return OnLClicked(col, row, 1, rect, point);
}

int CGridCheckBoxType::OnCharDown(int col, long row, unsigned* key)
{
    if (!m_ctrl || !key)
        return 0;
    m_ctrl->GetCellIndirect(col, row, &m_cell);
    if (m_cell.GetReadOnly())
        return 0;
    const bool threeState = (m_cell.GetCellTypeEx() & GCB_THREESTATE) != 0;
    // Space steps to the next state, while the other keys set a fixed one whatever the current
    // state is.
    int state;
    switch (*key) {
    case ' ':
        state = NextState(m_cell.GetNumber(), threeState);
        break;
    case '+':
    case 'Y':
    case 'y':
        state = 1;
        break;
    case '-':
    case 'N':
    case 'n':
        state = 0;
        break;
    case '?':
        // A two-state cell has no third state to set, so the key counts as not handled.
        if (!threeState)
            return 0;
        state = kThirdState;
        break;
    default:
        return 0;
    }
    SetState(col, row, state);
    return 1;
}

// Draws a disc, a tick or a cross two pixels inside the box, clear of the frame. Boxes higher than
// 9 get a second pass shifted by a pixel, which thickens the lines.
void CGridCheckBoxType::DrawMark(QPainter* dc, const GridRect& box, int style, int state,
                                 const QColor& ink)
{
    const GridRect in{box.left + 2, box.top + 2, box.right - 2, box.bottom - 2};
    if (in.IsEmpty())
        return;
    const bool doubled = box.Height() > 9;
    if (style & GCB_ROUND) {
        // The third state shows a grey disc, like the grey tick and cross.
        const QColor fill = state > 1 ? m_shadowPen.color() : ink;
        dc->setPen(Qt::NoPen);
        dc->setBrush(fill);
        dc->drawEllipse(in.ToQRect());
        dc->setBrush(Qt::NoBrush);
        return;
    }
    dc->setPen(state > 1 ? m_shadowPen : QPen(ink, 0));
    const int l = in.left;
    const int t = in.top;
    // The last pixel inside, because GridRect ends are exclusive and drawLine paints its end
    // point.
    const int r = in.right - 1;
    const int b = in.bottom - 1;
    for (int pass = 0; pass < (doubled ? 2 : 1); ++pass) {
        // For a box from 0 to 13 the area is 2 to 10, so the tick runs from (2,6) to (4,9), on to
        // (5,10), and up to (10,2). The second pass lowers the left stroke and the right tip by
        // one.
        if (style & GCB_TICK) {
            const int w = r - l;
            const int midX = l + w / 3;
            const int midY = t + (b - t) / 2;
            Line(dc, l, midY, midX, b - 1);
            Line(dc, midX, b - 1, midX + 1, b);
            Line(dc, midX + 1, b, r, t + pass);
            Line(dc, l, midY + pass, midX, b - 1 + pass);
        } else {
            Line(dc, l + pass, t, r, b - pass);
            Line(dc, l + pass, b, r, t + pass);
        }
    }
}

void CGridCheckBoxType::OnDraw(QPainter* dc, GridRect* rect, int col, long row, CGridCell* cell,
                               int selected, int current)
{
    if (!m_fixedTheme)
        m_useThemes = cell->GetUseThemes();
    GridRect r = *rect;
    // Shrinks r to the content area, so box and label are placed inside the border.
    DrawBorder(dc, &r, &r, cell);

    const CGridInfo* gi = m_ctrl ? m_ctrl->GetGridInfo() : nullptr;
    const bool highlight = selected || (current && gi && (gi->currentCellMode & 2));
    const COLORREF background = highlight ? cell->GetHBackColor() : cell->GetBackColor();
    DrawBackground(dc, &r, background, row, col, cell, current, selected);
    // The classic box is black, white on a highlight, as on a light cell; on a cell of a dark
    // palette it turns light so that it still shows.
    const QColor ink = ToQColor(ReadableTextColor(highlight ? kWhite : kBlack, background));

    const int style = cell->GetCellTypeEx();
    const int side = BoxSide(r.Height());
    const GridRect box = GetBoxRect(r, cell->GetAlignment(), style, (r.Height() - side) / 2, side);
    const int state = ClampToInt(cell->GetNumber());

    dc->save();
    // Smoothing would blur the one-pixel lines of the box.
    dc->setRenderHint(QPainter::Antialiasing, false);
    bool drawn = false;
    if (ThemesInUse() && side > 0) {
        // Zero and negative numbers show the empty box, positive ones the tick or the cross
        // according to the style.
        int element = state <= 0 ? GTE_CHECK1 : ((style & GCB_TICK) ? GTE_CHECK2 : GTE_CHECK3);
        if (style & GCB_ROUND)
            element *= 8;
        // The third state takes precedence over the selected and current look.
        const int themeState =
            state > 1 ? GTS_THIRDSTATE : CombineModeFlags(selected != 0, current != 0);
        drawn = gridtheme::DrawBackground(m_ctrl, dc, static_cast<std::uint32_t>(element),
                                          themeState, box);
    }
    // DrawMark takes 2 pixels off each side, so a side of 6 is the smallest that leaves a usable
    // area of 2 by 2. Smaller boxes are left out.
    if (!drawn && side > 5) {
        GridRect inside = box;
        // The darkest lines of a shaded box, light on a dark cell so that the box keeps them.
        const QPen black(ToQColor(ReadableTextColor(kBlack, background)), 0);
        if (style & (GCB_SUNKEN | GCB_RAISED)) {
            const bool sunken = (style & GCB_SUNKEN) != 0;
            const int l = box.left;
            const int t = box.top;
            const int rr = box.right - 1;
            const int b = box.bottom - 1;
            // The outer ring of the shading; the inner ring below repeats it one pixel further in.
            // Swapping the pens between the top left and bottom right sides makes the box look
            // sunken or raised.
            dc->setPen(sunken ? m_shadowPen : m_lightPen);
            Line(dc, l, b, l, t);
            Line(dc, l, t, rr, t);
            dc->setPen(sunken ? m_lightPen : m_shadowPen);
            Line(dc, rr, t, rr, b);
            Line(dc, rr, b, l, b);
            dc->setPen(sunken ? black : m_facePen);
            Line(dc, l + 1, b - 1, l + 1, t + 1);
            Line(dc, l + 1, t + 1, rr - 1, t + 1);
            dc->setPen(sunken ? m_facePen : black);
            Line(dc, rr - 1, t + 1, rr - 1, b - 1);
            Line(dc, rr - 1, b - 1, l + 1, b - 1);
            inside = {l + 2, t + 2, box.right - 2, box.bottom - 2};
        } else {
            dc->setPen(QPen(ink, 0));
            // An outline covers one pixel more than the size given, so the size is reduced by one
            // to keep it within the box.
            if (style & GCB_ROUND)
                dc->drawEllipse(QRect(box.left, box.top, box.Width() - 1, box.Height() - 1));
            else
                dc->drawRect(QRect(box.left, box.top, box.Width() - 1, box.Height() - 1));
            inside = {box.left + 1, box.top + 1, box.right - 1, box.bottom - 1};
        }
        // A read-only box gets the same pattern as the third state, and its mark then goes on top.
        if (state > 1 || cell->GetReadOnly())
            FillThirdState(dc, inside);
        if (state > 0)
            DrawMark(dc, box, style, state, ink);
    }
    dc->restore();

    if (!(style & GCB_BOXONLY)) {
        GridRect text = r;
        // DrawText paints its own background, so the label area has to begin beyond the box. The
        // box starts 3 in and is at most side + 1 wide, which leaves at least 2 pixels free.
        text.left = r.left + side + kLabelGap;
        if (ThemesInUse()) {
            text.top -= 1;
            text.bottom += 1;
        }
        // Makes CellText return the label instead of the number during this call. It must be
        // cleared again, because the instance is shared by other cells.
        m_drawLabel = 1;
        DrawText(dc, &text, 0, col, row, cell, selected, current);
        m_drawLabel = 0;
    }
}

void CGridCheckBoxType::GetBestSize(QPainter* dc, QSize* size, CGridCell* cell)
{
    const int style = cell->GetCellTypeEx();
    // A box alone has a fixed best size that does not depend on the label or the font.
    if (style & GCB_BOXONLY) {
        *size = QSize(kBestBoxWidth, 2);
        return;
    }
    const QFontMetrics fm(MeasureFont(dc, cell));
    // Reads the label directly, since m_drawLabel is set only while drawing. A label 40 wide gives
    // a best width of 40 + 6 + 19 = 65.
    const QString label = cell->IsPropertySet(GCP_LABEL) ? cell->GetLabelText() : QString();
    const QSize text = TextExtent(fm, label, (style & GCTEX_WORDWRAP) != 0, size->width());
    *size = QSize(text.width() + kLabelGap + kBestBoxWidth, text.height() + 2);
}

} // namespace lumo

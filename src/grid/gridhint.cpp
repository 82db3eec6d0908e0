/*
 * Keeps a small tooltip-style window that shows a single line of text near a point of the grid.
 * Text, colours, font and placement are plain stored state: HintRect turns them into a rectangle
 * in the owner's coordinates, MoveHintWindow maps that to the screen and shows the window, and
 * paintEvent draws from the same fields. Create puts these settings back to their starting values
 * and leaves the window hidden, so callers set text and placement after it.
 */
#include "grid/gridhint.h"

#include <algorithm>

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include "grid/gridctrl.h"
#include "grid/gridinfo.h"
#include "grid/gridsyscolors.h"

namespace lumo {

CGridHint::CGridHint(QWidget* owner)
    : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    // Showing the hint must not take activation away from the window the user is working in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    m_lineHeight = QFontMetrics(font()).height();
    hide();
}

int CGridHint::Create(QWidget* owner, COLORREF backColor)
{
    // The flags are passed again because setParent with a parent alone would turn this top-level
    // tip into an ordinary child widget.
    if (owner && owner != parentWidget())
        setParent(owner, windowFlags());
    m_text.clear();
    m_textColor = 0;
    m_backColor = backColor;
    m_placement = 1;
    m_font = nullptr;
    m_lineHeight = QFontMetrics(font()).height();
    hide();
    return 1;
}

void CGridHint::SetText(const QString& text, int redraw)
{
    m_text = text;
    if (redraw)
        update();
}

void CGridHint::SetHintFont(const QFont* font)
{
    m_font = font;
}

QRect CGridHint::HintRect(int x, int y, int minWidth) const
{
    const QFontMetrics fm(m_font ? *m_font : font());
    // The extra 4 pixels leave 2 on each side of the centred text.
    const int w = std::max(minWidth, fm.horizontalAdvance(m_text) + 4);
    const int h = m_lineHeight;
    // With x = 100 and a width of 40, the left edge is 100 by default, 80 when centred and 60 when
    // right-aligned; centring wins if both flags are set.
    int left = x;
    if (m_placement & kCentreHorz)
        left = x - w / 2;
    else if (m_placement & kRightAlign)
        left = x - w;
    int top = y;
    if (m_placement & kCentreVert)
        top = y - h / 2;
    else if (m_placement & kAbove)
        top = y - h;
    // Kept inside the control's client area.
    const QWidget* owner = m_ctrl ? static_cast<const QWidget*>(m_ctrl) : parentWidget();
    if (owner) {
        if (left + w > owner->width())
            left = owner->width() - w;
        if (top + h > owner->height())
            top = owner->height() - h;
    }
    // Done last, so a hint larger than its owner starts at 0 and runs over the far edge rather
    // than losing its beginning.
    left = std::max(0, left);
    top = std::max(0, top);
    return QRect(left, top, w, h);
}

void CGridHint::MoveHintWindow(int x, int y, int minWidth)
{
    const QRect r = HintRect(x, y, minWidth);
    const QWidget* owner = m_ctrl ? static_cast<const QWidget*>(m_ctrl) : parentWidget();
    const QPoint global = owner ? owner->mapToGlobal(r.topLeft()) : r.topLeft();
    // Moved while shown, so that a hint following the mouse does not flicker.
    setGeometry(QRect(global, r.size()));
    Show();
    update();
}

void CGridHint::Show()
{
    if (!isVisible())
        show();
}

void CGridHint::Hide()
{
    hide();
}

void CGridHint::paintEvent(QPaintEvent*)
{
    // Without a linked info object the hint still paints; with one, it stays blank while layout is
    // switched off.
    if (m_GI && !m_GI->layoutEnabled)
        return;
    QPainter p(this);
    if (m_font)
        p.setFont(*m_font);
    p.fillRect(rect(), ToQColor(m_backColor));
    p.setPen(ToQColor(m_textColor));
    p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, m_text);
}

} // namespace lumo

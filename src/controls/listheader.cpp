/*
 * Adds divider handling to Qt's header: DividerAt finds the divider under the pointer, a left
 * press remembers a hit in m_tracking, and the release turns it into dividerDragFinished, even if
 * the pointer did not move.
 */
#include "controls/listheader.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QStyle>

namespace lumo {

CListHeader::CListHeader(QWidget* parent) : CHeaderCtrlEx(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    setSectionsMovable(true);
    setHighlightSections(false);
    setMinimumSectionSize(0);
    setSectionResizeMode(QHeaderView::Interactive);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

int CListHeader::HeadingWidth(int column) const
{
    return sectionSizeFromContents(column).width();
}

int CListHeader::DividerAt(int x) const
{
    const int grip = style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, this);
    // Runs from the right because a column of width 0 has its edge on that of its left neighbour;
    // the right one wins, so a double-click there reaches the closed column. With a grip of 4, an
    // edge at 100 takes x from 96 to 104.
    for (int visual = count() - 1; visual >= 0; --visual) {
        const int column = logicalIndex(visual);
        if (isSectionHidden(column)) {
            continue;
        }
        const int edge = sectionViewportPosition(column) + sectionSize(column);
        if (x >= edge - grip && x <= edge + grip) {
            return column;
        }
    }
    return -1;
}

void CListHeader::mousePressEvent(QMouseEvent* event)
{
    m_tracking =
        event->button() == Qt::LeftButton && DividerAt(event->position().toPoint().x()) >= 0;
    QHeaderView::mousePressEvent(event);
}

void CListHeader::mouseReleaseEvent(QMouseEvent* event)
{
    // The base class ends its drag first, so receivers of the signal find the final widths.
    QHeaderView::mouseReleaseEvent(event);
    if (m_tracking && event->button() == Qt::LeftButton) {
        m_tracking = false;
        emit dividerDragFinished();
    }
}

void CListHeader::mouseDoubleClickEvent(QMouseEvent* event)
{
    const int column = DividerAt(event->position().toPoint().x());
    if (column >= 0) {
        // The release that ends the double-click then reports no drag.
        m_tracking = false;
        emit dividerDoubleClicked(column, event->modifiers());
        return;
    }
    QHeaderView::mouseDoubleClickEvent(event);
}

void CListHeader::contextMenuEvent(QContextMenuEvent* event)
{
    emit rightClicked(logicalIndexAt(event->pos()), event->globalPos());
}

} // namespace lumo

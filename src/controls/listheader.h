#pragma once
// The header of the list controls. Column widths change only by dragging a divider or by the
// list itself; the header tells the list when a divider drag ends, when a divider is
// double-clicked (with the modifier keys of the click) and when it is right-clicked.
#include "controls/headerctrlex.h"

namespace lumo {

class CListHeader : public CHeaderCtrlEx
{
    Q_OBJECT

public:
    explicit CListHeader(QWidget* parent = nullptr);

    bool IsTracking() const { return m_tracking; }
    // Width of the column's heading as the header draws it.
    int HeadingWidth(int column) const;
    // The logical column whose divider (right edge) lies at x of the header, or -1.
    int DividerAt(int x) const;

signals:
    void dividerDragFinished();
    void dividerDoubleClicked(int column, Qt::KeyboardModifiers modifiers);
    void rightClicked(int column, QPoint globalPos);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    bool m_tracking = false;
};

} // namespace lumo

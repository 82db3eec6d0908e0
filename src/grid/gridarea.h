#pragma once
// The cell area (section 1): shows the cells of the view through their cell types and hands
// the mouse, the keyboard, the focus, tool tips and help requests of the cells first to the
// cell type of the cell concerned and then to the owner's notifications.
#include <QPoint>
#include <QRegion>
#include <QTimer>
#include <QWidget>

#include "grid/gridcell.h"
#include "grid/griddrawhintlist.h"
#include "grid/gridpart.h"
#include "grid/gridtypes.h"

class QHelpEvent;
class QPainter;

namespace lumo {

class CGridArea : public QWidget, public CGridPartLink
{
    Q_OBJECT

public:
    // One automatic scroll step per tick while a drag rests outside the cells.
    static constexpr int kDragScrollIntervalMs = 50;

    explicit CGridArea(QWidget* parent = nullptr);

    void RedrawCell(int col, long row);
    void RedrawRange(int startCol, long startRow, int endCol, long endRow);
    // Everything, at once.
    void Refresh();
    void Update() { update(); }
    // After the view or the current cell moved (last... fields still hold the previous view):
    // moves the pixels that stay, and repaints the uncovered part and the old and new current
    // cells.
    void UpdateAfterMove();
    // The walk of a paint pass without the drawing: the first column and row crossing the
    // area's edge (rightCol, bottomRow), and the owner's chance to add rows once the last row
    // shows.
    void WalkView();
    // The line that marks a column or row being sized in a heading; an empty rectangle removes
    // it.
    void SetTrackingLine(const GridRect& rect);
    GridRect GetTrackingLine() const { return m_trackingLine; }
    // Where the latest paint pass drew the focus mark ((-1, -1, -1, -1) when not visited).
    GridRect GetFocusRect() const { return m_focusRect; }
    // Added by the cell types while a pass draws them (text running on into the cells to its
    // right); outside a pass of this window they are dropped.
    void AddDrawHint(int col, long row);
    // The empty cells from col rightwards up to the next one with text: the text left of them
    // was drawn again and may have grown or shrunk, so they are drawn again too, also where they
    // lie outside the part being painted (after this pass).
    void AddOverflowRun(int col, long row);
    // The cells the current pass still has listed (for inspection).
    const CGridDrawHintList& GetDrawHints() const { return m_drawHints; }
    bool IsDragScrolling() const { return m_dragTimer.isActive(); }
    bool IsCapturedByCellType() const { return m_capturedByCellType != 0; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void PaintCells(QPainter& p);
    void ListUpdateRect(const QRect& r);
    void DragPass();
    void OnDragTimer();
    void KeyDown(unsigned key);
    void MoveIntoJoin(int col, long row);
    bool HitTest(const QPoint& point, int* col, long* row, GridRect* rect);
    bool ToolTipEvent(QHelpEvent* event);
    bool HelpEvent(QHelpEvent* event);

    int m_buttonPressed = 0;
    CGridDrawHintList m_drawHints;
    CGridCell m_cell;
    int m_hasFocus = 0;
    int m_capturedByCellType = 0;
    GridRect m_focusRect{-1, -1, -1, -1};
    GridRect m_trackingLine{-1, -1, -1, -1};
    bool m_walking = false;
    bool m_painting = false;
    QRegion m_paintRegion;
    QRegion m_overflowRepaint;

    QTimer m_dragTimer;
    QPoint m_dragPoint;
    unsigned m_dragFlags = 0;
    bool m_atBottom = false;
    bool m_atRight = false;

    int m_hintCol = -2;
    long m_hintRow = -2;
};

} // namespace lumo

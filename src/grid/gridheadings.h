#pragma once
// The top heading (section 2) and the side heading (section 3): heading cells with negative
// row or column numbers, drawn through their cell types. Dragging an edge sizes a column, a
// row, a heading row or a heading column; clicks, tips and help go to the cell type of the
// heading cell and then to the owner. A derived grid may replace either heading with one of
// its own (CGridCtrl::SetNewTopHdg, SetNewSideHdg). Both are one heading that follows an axis
// of the grid: the top heading the columns, the side heading the rows.
#include <QWidget>

#include "grid/gridcell.h"
#include "grid/griddrawhintlist.h"
#include "grid/gridgeometry.h"
#include "grid/gridpart.h"
#include "grid/gridtypes.h"

class QHelpEvent;
class QPainter;

namespace lumo {

// Sizing state shared by both headings: idle, resting on an edge, or dragging it.
struct GridHeadingSizing
{
    int sizing = 0;
    int onEdge = 0;
    // 0: a column (top heading) or heading column (side heading); 1: a heading row (top) or a
    // row (side).
    int kind = 0;
    long index = 0;
    int initialSize = 0;
    int start = 0;
    int initialHeadingSize = 0;
    long rowsAbove = 0;
};

class CGridHeading : public QWidget, public CGridPartLink
{
    Q_OBJECT

public:
    CGridHeading(GridAxis axis, QWidget* parent);
    // Places the heading in the control as its child with the heading's identifier.
    void CreatePart(CGridCtrl* ctrl);
    // The rectangle of a heading cell (heading rows or columns -1 to minus their count).
    int GetCellRect(int col, long row, GridRect* rect) const;
    // 0 and the cell under the point; else 1 and -1. The top heading gives a join's first cell
    // and whole rectangle; the side heading does not resolve joins.
    int GetCellFromPoint(QPoint point, int* col, long* row, GridRect* rect);
    // The outermost heading line shows what the others leave of the heading's extent.
    void Update();
    void UpdateAfterMove();
    const GridHeadingSizing& Sizing() const { return m_size; }
    GridAxis Axis() const { return m_axis; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

    // Drags a heading line's edge to the point; with `evenWhenRefused` the heading takes the
    // extent the owner leaves even when it answers no.
    void SizeHeadingLine(QPoint point, bool evenWhenRefused);
    // The size kind (GridHeadingSizing::kind) of the heading's own lines.
    int HeadingLineKind() const { return m_axis == GridAxis::Cols ? 1 : 0; }

private:
    int Section() const;
    // Positions along the heading (x for the top heading) and across it.
    int Along(QPoint p) const { return m_axis == GridAxis::Cols ? p.x() : p.y(); }
    int Across(QPoint p) const { return m_axis == GridAxis::Cols ? p.y() : p.x(); }
    long Along(int col, long row) const { return m_axis == GridAxis::Cols ? col : row; }
    long Across(int col, long row) const { return m_axis == GridAxis::Cols ? row : col; }
    void ToColRow(long line, long headingLine, int* col, long* row) const;
    GridRect Oriented(int alongStart, int alongEnd, int acrossStart, int acrossEnd) const;
    int GridLineKind() const { return 1 - HeadingLineKind(); }

    bool MayPaint() const;
    void DrawCell(QPainter& p, int col, long row, GridRect rect, const QRect& clip);
    bool FindEdge(QPoint point);
    bool FindGridEdge(QPoint point);
    bool FindHeadingEdge(QPoint point);
    void SizeGridLine(QPoint point);
    // The sizing of a grid line has ended: its cell types and the owner may still change it.
    void GridLineSized(long line);
    void ScrollSideAfterMove();
    void Notify(Qt::MouseButton button, int col, long row, int updn, GridRect* rect, QPoint* point,
                int processed);

    GridAxis m_axis;
    CGridCell m_cell;
    GridHeadingSizing m_size;
    CGridDrawHintList m_drawHints;
};

class CGridTopHdg : public CGridHeading
{
    Q_OBJECT

public:
    explicit CGridTopHdg(QWidget* parent = nullptr) : CGridHeading(GridAxis::Cols, parent) {}
};

class CGridSideHdg : public CGridHeading
{
    Q_OBJECT

public:
    explicit CGridSideHdg(QWidget* parent = nullptr) : CGridHeading(GridAxis::Rows, parent) {}
};

} // namespace lumo

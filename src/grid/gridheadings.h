#pragma once
// The top heading (section 2) and the side heading (section 3): heading cells with negative
// row or column numbers, drawn through their cell types. Dragging an edge sizes a column, a
// row, a heading row or a heading column; clicks, tips and help go to the cell type of the
// heading cell and then to the owner. A derived grid may replace either heading with one of
// its own (CGridCtrl::SetNewTopHdg, SetNewSideHdg).
#include <QWidget>

#include "grid/gridcell.h"
#include "grid/griddrawhintlist.h"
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

class CGridTopHdg : public QWidget, public CGridPartLink
{
    Q_OBJECT

public:
    explicit CGridTopHdg(QWidget* parent = nullptr);
    // Places the heading in the control as its child with the heading's identifier.
    void CreatePart(CGridCtrl* ctrl);
    // The rectangle of a heading cell (row -1 to minus the number of heading rows).
    int GetCellRect(int col, long row, GridRect* rect) const;
    // 0 and the cell under the point (a join's first cell and whole rectangle); else 1 and -1.
    int GetCellFromPoint(QPoint point, int* col, long* row, GridRect* rect);
    // Row -n shows what the other heading rows leave of the heading height.
    void Update();
    void UpdateAfterMove();
    const GridHeadingSizing& Sizing() const { return m_size; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool FindEdge(QPoint point);
    void ColWidthSet(int col);

    CGridCell m_cell;
    GridHeadingSizing m_size;
    CGridDrawHintList m_drawHints;
    int m_pressCol = -1;
    int m_secondCol = -1;
};

class CGridSideHdg : public QWidget, public CGridPartLink
{
    Q_OBJECT

public:
    explicit CGridSideHdg(QWidget* parent = nullptr);
    void CreatePart(CGridCtrl* ctrl);
    // The rectangle of a heading cell (column -1 to minus the number of heading columns).
    int GetCellRect(int col, long row, GridRect* rect) const;
    int GetCellFromPoint(QPoint point, int* col, long* row, GridRect* rect);
    // Column -n shows what the other heading columns leave of the heading width.
    void Update();
    void UpdateAfterMove();
    const GridHeadingSizing& Sizing() const { return m_size; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool FindEdge(QPoint point);

    CGridCell m_cell;
    GridHeadingSizing m_size;
    CGridDrawHintList m_drawHints;
};

// Draws one heading cell through its cell type.
void DrawHeadingCell(CGridCtrl* ctrl, QPainter& p, int col, long row, const GridRect& rect);

} // namespace lumo

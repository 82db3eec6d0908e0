#pragma once
// The top heading (section 2) and the side heading (section 3): heading cells with negative
// row or column numbers, drawn through their cell types. A derived grid may replace either
// with a heading of its own (CGridCtrl::SetNewTopHdg, SetNewSideHdg).
#include <QWidget>

#include "grid/gridpart.h"
#include "grid/gridtypes.h"

class QPainter;

namespace lumo {

class CGridTopHdg : public QWidget, public CGridPartLink
{
    Q_OBJECT

public:
    explicit CGridTopHdg(QWidget* parent = nullptr);
    // Places the heading in the control as its child with the heading's identifier.
    void CreatePart(CGridCtrl* ctrl);
    // The rectangle of a heading cell (row -1 to minus the number of heading rows).
    int GetCellRect(int col, long row, GridRect* rect) const;
    void Update() { update(); }

protected:
    void paintEvent(QPaintEvent* event) override;
};

class CGridSideHdg : public QWidget, public CGridPartLink
{
    Q_OBJECT

public:
    explicit CGridSideHdg(QWidget* parent = nullptr);
    void CreatePart(CGridCtrl* ctrl);
    // The rectangle of a heading cell (column -1 to minus the number of heading columns).
    int GetCellRect(int col, long row, GridRect* rect) const;
    void Update() { update(); }

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Draws one heading cell through its cell type.
void DrawHeadingCell(CGridCtrl* ctrl, QPainter& p, int col, long row, const GridRect& rect);

} // namespace lumo

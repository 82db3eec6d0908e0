#pragma once
// The cell area (section 1): shows the cells of the view through their cell types.
#include <QWidget>

#include "grid/gridpart.h"
#include "grid/gridtypes.h"

class QPainter;

namespace lumo {

class CGridArea : public QWidget, public CGridPartLink
{
    Q_OBJECT

public:
    explicit CGridArea(QWidget* parent = nullptr);

    void RedrawCell(int col, long row);
    void RedrawRange(int startCol, long startRow, int endCol, long endRow);
    void SetDoubleBufferMode(int flag) { m_doubleBuffer = flag; }
    int GetDoubleBufferMode() const { return m_doubleBuffer; }
    void Update() { update(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void DrawCell(QPainter& p, int col, long row, const GridRect& rect);

    int m_doubleBuffer = 0;
};

} // namespace lumo

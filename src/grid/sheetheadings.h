#pragma once
// Headings that select whole columns (top) and whole rows (side) the way a spreadsheet does:
// a click selects one, a drag extends the block, Ctrl adds a block and Shift stretches the
// current one. Sizing, clicks on the heading cells and painting stay the plain headings'.
// The selection only happens with the grid's multiple selection on.
#include "grid/gridheadings.h"

class QMouseEvent;

namespace lumo {

class CSheetTopHdg : public CGridTopHdg
{
    Q_OBJECT

public:
    explicit CSheetTopHdg(QWidget* parent = nullptr);
    ~CSheetTopHdg() override;

    bool IsSelecting() const { return m_selecting; }
    int GetLastSel() const { return m_lastSel; }
    // The column under x (cell-area columns, locked ones first), or -1.
    int ColFromX(int x) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    bool m_selecting = false;
    int m_lastSel = -1;
};

class CSheetSideHdg : public CGridSideHdg
{
    Q_OBJECT

public:
    explicit CSheetSideHdg(QWidget* parent = nullptr);
    ~CSheetSideHdg() override;

    bool IsSelecting() const { return m_selecting; }
    long GetLastSel() const { return m_lastSel; }
    // The row under y (locked rows first), or -1.
    long RowFromY(int y) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    bool m_selecting = false;
    long m_lastSel = -1;
};

} // namespace lumo

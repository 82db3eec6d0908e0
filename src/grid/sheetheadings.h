#pragma once
// Headings that select whole columns (top) and whole rows (side) the way a spreadsheet does:
// a click selects one, a drag extends the block, Ctrl adds a block and Shift stretches the
// current one. Sizing, clicks on the heading cells and painting stay the plain headings'.
// The selection only happens with the grid's multiple selection on.
#include "grid/gridheadings.h"

class QMouseEvent;

namespace lumo {

// One implementation for both: a line is a column in the top heading and a row in the side
// heading.
template <class Heading> class CSheetHeading : public Heading
{
public:
    explicit CSheetHeading(QWidget* parent = nullptr);
    ~CSheetHeading() override;

    bool IsSelecting() const { return m_selecting; }
    long GetLastSel() const { return m_lastSel; }
    // The line under a position along the heading (locked lines first), or -1.
    long LineAt(int pos) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    bool m_selecting = false;
    long m_lastSel = -1;
};

class CSheetTopHdg : public CSheetHeading<CGridTopHdg>
{
public:
    using CSheetHeading::CSheetHeading;
    int ColFromX(int x) const { return static_cast<int>(LineAt(x)); }
};

class CSheetSideHdg : public CSheetHeading<CGridSideHdg>
{
public:
    using CSheetHeading::CSheetHeading;
    long RowFromY(int y) const { return LineAt(y); }
};

extern template class CSheetHeading<CGridTopHdg>;
extern template class CSheetHeading<CGridSideHdg>;

} // namespace lumo

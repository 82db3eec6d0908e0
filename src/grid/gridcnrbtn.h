#pragma once
// The corner button (section 4) where the two headings meet: draws the corner cell, sizes
// the headings from its right and bottom edges, and reports clicks, tips and help requests.
#include <QWidget>

#include "grid/gridpart.h"

namespace lumo {

class CGridCnrBtn : public QWidget, public CGridPartLink
{
    Q_OBJECT

public:
    // How near an edge the pointer must be to size the heading behind it.
    static constexpr int kEdgeReach = 4;

    explicit CGridCnrBtn(QWidget* parent = nullptr);
    void Update() { update(); }
    bool IsSizing() const { return m_sizing != 0; }
    bool CanSize() const { return m_canSize != 0; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    int m_sizing = 0;
    int m_canSize = 0;
    int m_sizingHeight = 0;
    int m_sizingWidth = 0;
};

} // namespace lumo

#pragma once
// Text dragged from other windows or programs into the grid: the owner hears of the drag with
// the cell under the pointer, the view scrolls while the pointer rests near an edge of the cell
// area, and an accepted drop pastes the text from the cell under the pointer onwards.
// It watches the cell area's drag events; the cell area receives them once drag and drop is
// enabled on the grid (CGridCtrl::EnableDragDrop).
#include <QObject>
#include <QPoint>

class QMimeData;
class QWidget;

namespace lumo {

class CGridCtrl;

class CGridDropTarget : public QObject
{
    Q_OBJECT

public:
    // Pixels along each edge of the cell area where a drag scrolls the view.
    static constexpr int kScrollEdge = 10;

    explicit CGridDropTarget(CGridCtrl* ctrl, QObject* parent = nullptr);
    ~CGridDropTarget() override;

    // Starts and stops watching the grid's cell area.
    bool Register();
    void Revoke();
    bool IsRegistered() const { return m_window != nullptr; }

    // The drag steps, with the point in the cell area's coordinates. Each answers the drop
    // effect (0: none).
    virtual int OnDragEnter(QWidget* window, const QMimeData* data, QPoint point);
    virtual int OnDragOver(QWidget* window, const QMimeData* data, QPoint point);
    virtual int OnDrop(QWidget* window, const QMimeData* data, QPoint point);
    // Runs before each drag-over; scrolls one column or row when the point is near an edge.
    virtual int OnDragScroll(QWidget* window, QPoint point);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CGridCtrl* m_ctrl;
    QWidget* m_window = nullptr;
};

} // namespace lumo

#pragma once
// The tool tips of a grid part come 200 ms after the pointer rests on it (the toolkit's own
// wait is far longer): the part gets its tool-tip event then, and shows or hides its tip there.
#include <QObject>
#include <QPoint>
#include <QTimer>

class QWidget;

namespace lumo {

class CGridTipDelay : public QObject
{
public:
    static constexpr int kDelayMs = 200;

    // Watches the part's mouse; owned by the part.
    explicit CGridTipDelay(QWidget* part);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AskForTip();

    QWidget* m_part;
    QTimer m_timer;
    QPoint m_point;
};

} // namespace lumo

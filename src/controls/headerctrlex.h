#pragma once
// A list header painted on the button face in one go: the room right of the last section
// shows the face instead of whatever lay there before.
#include <QHeaderView>

namespace lumo {

class CHeaderCtrlEx : public QHeaderView
{
    Q_OBJECT

public:
    explicit CHeaderCtrlEx(Qt::Orientation orientation = Qt::Horizontal, QWidget* parent = nullptr);
    ~CHeaderCtrlEx() override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace lumo

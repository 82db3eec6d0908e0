#pragma once
// The corner button (section 4) where the two headings meet.
#include <QWidget>

#include "grid/gridpart.h"

namespace lumo {

class CGridCnrBtn : public QWidget, public CGridPartLink
{
    Q_OBJECT

public:
    explicit CGridCnrBtn(QWidget* parent = nullptr);
    void Update() { update(); }

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace lumo

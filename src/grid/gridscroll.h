#pragma once
// The grid's vertical (section 6) and horizontal (section 5) scroll bars. They show the
// view's position; the layout gives them their place.
#include <QScrollBar>

#include "grid/gridpart.h"

namespace lumo {

class CGridVScroll : public QScrollBar, public CGridPartLink
{
    Q_OBJECT

public:
    explicit CGridVScroll(QWidget* parent = nullptr);
    // Range and position from the settings' top row and largest top row.
    void Update();
};

class CGridHScroll : public QScrollBar, public CGridPartLink
{
    Q_OBJECT

public:
    explicit CGridHScroll(QWidget* parent = nullptr);
    void Update();
};

} // namespace lumo

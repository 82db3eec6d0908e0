#pragma once
// The hint window: a small tip shown over the grid's parts while hints are on.
#include <QWidget>

#include "grid/gridpart.h"

namespace lumo {

class CGridHint : public QWidget, public CGridPartLink
{
    Q_OBJECT

public:
    explicit CGridHint(QWidget* owner = nullptr);
};

} // namespace lumo

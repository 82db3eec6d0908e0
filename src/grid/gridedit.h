#pragma once
// The control's two in-cell editors: the plain one (child 123) and the masked one (child 124).
// Both stay hidden until a cell is edited.
#include <QLineEdit>

#include "grid/gridpart.h"

namespace lumo {

class CGridEdit : public QLineEdit, public CGridPartLink
{
    Q_OBJECT

public:
    explicit CGridEdit(QWidget* parent = nullptr, int id = 123);
};

class CGridMaskedEdit : public CGridEdit
{
    Q_OBJECT

public:
    explicit CGridMaskedEdit(QWidget* parent = nullptr);
};

} // namespace lumo

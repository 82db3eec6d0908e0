#pragma once
// The control's two in-cell editors: the plain one (child 123) and the masked one (child 124).
// Both stay hidden until a cell is edited.
#include "grid/grideditor.h"
#include "grid/gridmaskededit.h"

namespace lumo {

class CGridEdit : public CGridEditor
{
    Q_OBJECT

public:
    explicit CGridEdit(QWidget* parent = nullptr);
};

class CGridMaskedEdit : public CGridMaskedEditor
{
    Q_OBJECT

public:
    explicit CGridMaskedEdit(QWidget* parent = nullptr);
};

} // namespace lumo

#include "grid/gridedit.h"

#include "grid/gridtypes.h"

namespace lumo {

CGridEdit::CGridEdit(QWidget* parent, int id) : QLineEdit(parent)
{
    setObjectName(QStringLiteral("ctl%1").arg(id));
    hide();
}

CGridMaskedEdit::CGridMaskedEdit(QWidget* parent) : CGridEdit(parent, GRID_ID_MASKEDEDIT) {}

} // namespace lumo

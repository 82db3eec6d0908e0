#include "grid/gridhint.h"

namespace lumo {

CGridHint::CGridHint(QWidget* owner) : QWidget(owner, Qt::ToolTip)
{
    hide();
}

} // namespace lumo

/*
 * Both constructors only pass the parent on to their base editor.
 */
#include "grid/gridedit.h"

namespace lumo {

CGridEdit::CGridEdit(QWidget* parent) : CGridEditor(parent) {}

CGridMaskedEdit::CGridMaskedEdit(QWidget* parent) : CGridMaskedEditor(parent) {}

} // namespace lumo

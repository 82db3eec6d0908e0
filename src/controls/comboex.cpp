/*
 * Appends text with its number as item data, which FindItemData can match.
 */
#include "controls/comboex.h"

namespace lumo {

CComboEx::~CComboEx() = default;

int CComboEx::AddStringWithData(const QString& text, std::uint32_t data)
{
    addItem(text, QVariant::fromValue(data));
    return count() - 1;
}

} // namespace lumo

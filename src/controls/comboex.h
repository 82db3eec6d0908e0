#pragma once
// The combo box with pictures (set with setItemIcon) and item data added with the text.
#include "controls/combo.h"

namespace lumo {

class CComboEx : public CCombo
{
    Q_OBJECT

public:
    using CCombo::CCombo;
    ~CComboEx() override;

    // Appends the item with its data; the new item's index.
    int AddStringWithData(const QString& text, std::uint32_t data);
};

} // namespace lumo

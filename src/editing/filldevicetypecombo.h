#pragma once
// The five device types in a combo box with their pictures; item data = the type.
namespace lumo {

class CComboEx;

void FillDeviceTypeCombo(CComboEx& combo);

} // namespace lumo

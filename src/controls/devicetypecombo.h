#pragma once
// The device-type box: the five types in table order, each with its picture and its type
// number as item data.
namespace lumo {

class CComboEx;

void FillDeviceTypeCombo(CComboEx& combo);

} // namespace lumo

#pragma once
// The label and tooltip of a device node follow the UseDescriptions setting: the dotted address
// A and the device's description D give (A, D) with the setting off, (D, A) with it on, and
// ("[A]", "") with it on and no description.
#include <cstdint>
#include <string>
#include <string_view>

namespace lumo {

struct CatalogLabel
{
    std::string name;
    std::string description;

    bool operator==(const CatalogLabel&) const = default;
};

CatalogLabel MakeDeviceLabel(std::uint32_t address, std::string_view description,
                             bool useDescriptions);

// A name that begins with "[" and ends with "]": the label of a device without a description.
bool IsBracketedLabel(std::string_view name);

// The device's own description behind a device node's fields, whichever setting they were
// saved under: a node whose description is its dotted address holds the description as its
// name, unless that name is the address itself or the address in brackets.
std::string DeviceDescriptionOfLabel(std::uint32_t address, std::string_view name,
                                     std::string_view description);

} // namespace lumo

/*
 * Turns an address and a description into a node's label and tooltip, and recovers the description
 * from such a pair without being told which setting produced it.
 */
#include "app/catalog/cataloglabels.h"

#include "model/ipaddress.h"

namespace lumo {

CatalogLabel MakeDeviceLabel(std::uint32_t address, std::string_view description,
                             bool useDescriptions)
{
    std::string addressText = FormatIPAddress(address);
    if (!useDescriptions)
        return {std::move(addressText), std::string(description)};
    if (description.empty())
        return {"[" + addressText + "]", {}};
    return {std::string(description), std::move(addressText)};
}

bool IsBracketedLabel(std::string_view name)
{
    // The length test keeps a lone "[" or "]" out.
    return name.size() >= 2 && name.front() == '[' && name.back() == ']';
}

std::string DeviceDescriptionOfLabel(std::uint32_t address, std::string_view name,
                                     std::string_view description)
{
    const std::string addressText = FormatIPAddress(address);
    if (description != addressText)
        return std::string(description);
    if (name == addressText || name == "[" + addressText + "]")
        return {};
    return std::string(name);
}

} // namespace lumo

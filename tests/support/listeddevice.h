#pragma once
// A device of a type, with its default channels and capabilities, added to the global device
// list (which owns it); tests empty the list afterwards.
#include <cstdint>
#include <memory>

#include "model/devicetypes.h"
#include "model/lumdevice.h"
#include "model/lumdevicelist.h"

namespace lumo::test {

inline CLUMDevice* AddListedDevice(unsigned type, std::uint32_t address)
{
    auto device = std::make_unique<CLUMDevice>();
    device->SetIPAddress(address);
    device->SetType(type);
    device->SetChannelCount(GetDefaultChannelCount(type));
    device->SetCapabilities(GetDefaultCapabilities(type));
    CLUMDevice* raw = device.get();
    GlobalDeviceList().Add(std::move(device));
    return raw;
}

} // namespace lumo::test

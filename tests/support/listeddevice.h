#pragma once
// Devices added to the global device list (which owns them); tests empty the list afterwards.
#include <cstdint>
#include <memory>

#include "model/devicetypes.h"
#include "model/lumdevice.h"
#include "model/lumdevicelist.h"

namespace lumo::test {

// A device of a type at an address with its default channels and capabilities, not listed yet.
inline std::unique_ptr<CLUMDevice> MakeTypedDevice(unsigned type, std::uint32_t address)
{
    auto device = std::make_unique<CLUMDevice>();
    device->SetIPAddress(address);
    device->SetType(type);
    device->SetChannelCount(GetDefaultChannelCount(type));
    device->SetCapabilities(GetDefaultCapabilities(type));
    return device;
}

// The same with the type's default pass-through ports and GPIO lines as well.
inline std::unique_ptr<CLUMDevice> MakeEquippedDevice(unsigned type, std::uint32_t address)
{
    std::unique_ptr<CLUMDevice> device = MakeTypedDevice(type, address);
    device->SetPortCount(GetDefaultPortCount(type));
    device->SetGPIOCount(GetDefaultGPIOCount(type));
    return device;
}

// Hands the device to the global device list; the pointer stays valid until the list empties.
inline CLUMDevice* ListDevice(std::unique_ptr<CLUMDevice> device)
{
    CLUMDevice* raw = device.get();
    GlobalDeviceList().Add(std::move(device));
    return raw;
}

inline CLUMDevice* AddListedDevice(unsigned type, std::uint32_t address)
{
    return ListDevice(MakeTypedDevice(type, address));
}

} // namespace lumo::test

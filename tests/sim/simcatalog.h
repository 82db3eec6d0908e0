#pragma once
// Catalog files naming fake devices, for end-to-end tests and the fake-device tool: the
// devices go under "All Devices" and their type group, with the branches shown open.
#include <cstdint>
#include <string>
#include <vector>

#include "model/lumdevice_identity.h"
#include "simdevicestate.h"

namespace lumo::sim {

// What the device at address reports of itself in an identify reply.
DeviceIdentity SimIdentity(std::uint32_t address, const SimDeviceState& state);
// Writes a catalog holding the devices; false when it could not be written.
bool WriteSimCatalog(const std::string& path, const std::vector<DeviceIdentity>& devices);

} // namespace lumo::sim

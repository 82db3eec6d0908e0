/*
 * Builds device identities from fake device states and writes a catalog file from a list of
 * identities. The catalog is put together in memory, each device's branches are made visible and
 * expanded, and one Save at the end writes it.
 */
#include "simcatalog.h"

#include "app/catalog/devicecatalog.h"
#include "model/lumdevicelist.h"
#include "platform/profile.h"

namespace lumo::sim {

// The address comes from the caller, everything else from the state.
DeviceIdentity SimIdentity(std::uint32_t address, const SimDeviceState& state)
{
    DeviceIdentity identity;
    identity.responderAddress = address;
    identity.version = state.identifyVersion;
    identity.deviceType = state.type;
    identity.modeByte = state.mode;
    identity.totalSessions = state.totalSessions;
    identity.availableSessions = state.availableSessions;
    identity.capabilities = state.capabilities;
    identity.channelCount = state.channelCount;
    identity.gpioCount = state.gpioCount;
    identity.name = state.name;
    identity.firmwareVersion = state.firmwareVersion;
    identity.portCount = state.portCount;
    return identity;
}

bool WriteSimCatalog(const std::string& path, const std::vector<DeviceIdentity>& devices)
{
    CDeviceCatalog catalog;
    catalog.BuildDefaultTree();
    // The catalog's own devices, apart from the program's list.
    CLUMDeviceList list;
    MemoryProfile profile;
    for (const DeviceIdentity& identity : devices) {
        CDeviceCatalog::AddedDevice nodes;
        bool added = false;
        // Only the return value counts here, not the added flag. Giving up at this point leaves
        // path unwritten, because Save has not run yet.
        if (!catalog.AddDevice(identity, false, added, list, profile, nodes))
            return false;
        // AddDevice has filled in the branches this device belongs to.
        for (CLUMONode* branch : {nodes.allDevices, nodes.byDeviceType, nodes.group}) {
            branch->SetVisible(true);
            branch->SetExpanded(true);
        }
    }
    return catalog.Save(path, {"1.0.0", "sim"}, list);
}

} // namespace lumo::sim

/*
 * Applies a device configuration reply section by section. Each section present goes through the
 * device's setters, and a reported change sets the change group it belongs to; two sections can
 * share a group. The channel word stays 0, as nothing here belongs to a channel.
 */
#include "comm/lumdeviceconfiginfo.h"

#include <algorithm>

#include "comm/devicechangemask.h"
#include "comm/replyparser.h"
#include "model/lumdevice.h"

namespace lumo {

bool CLUMDeviceConfigInfo::ParseFrom(std::span<const std::uint8_t> partB, std::uint32_t sender)
{
    DeviceConfigData d;
    if (!ParseDeviceConfig(partB, sender, &d))
        return false;
    Store(std::move(d), sender);
    return true;
}

std::uint32_t CLUMDeviceConfigInfo::Apply(CLUMDevice* device, std::uint16_t* groups,
                                          std::uint16_t* channels)
{
    ClearChanges(groups, channels);
    if (!device)
        return 0;
    CAutoLock hold(lock_);
    const DeviceConfigData& d = data_;
    std::uint16_t changed = 0;
    if (d.sections & kDevCfgNetwork) {
        // The address goes to two places: the one ApplyTo compares with the record's device id,
        // and the configured address, which is written with the mark off. As in the other
        // sections, |= makes sure each setter runs.
        bool any = device->SetIPAddress(d.ipAddress);
        any |= device->SetConfigIPAddress(d.ipAddress, false);
        any |= device->SetNetmask(d.netmask, false);
        any |= device->SetGateway(d.gateway, false);
        if (any)
            changed |= kChangeNetwork;
    }
    // This section covers port 0 alone and has no destination port; the ports section below can
    // write the same port again.
    if (d.sections & kDevCfgPassThrough) {
        bool any = device->SetPTIPAddress(0, d.ptIPAddress[0], false);
        any |= device->SetPTBaudRate(0, d.ptBaudRate[0], false);
        if (any)
            changed |= kChangePassThrough;
    }
    if ((d.sections & kDevCfgDescription) && device->SetDescription(d.description, false))
        changed |= kChangeDescription;
    if (d.sections & kDevCfgGpio) {
        bool any = device->SetGPIOMode(d.gpioMode, false);
        any |= device->SetGPIOKeypanel(d.gpioKeypanel, false);
        any |= device->SetGPIOIPAddress(d.gpioIPAddress, false);
        if (any)
            changed |= kChangeGpio;
    }
    // Ethernet state has no group of its own and is reported as a network change.
    if ((d.sections & kDevCfgEthernet) && device->SetEthernetState(d.ethernetState, false))
        changed |= kChangeNetwork;
    if (d.sections & kDevCfgPorts) {
        // Only the ports the reply carried: the others hold nothing from this device.
        const std::size_t ports = std::min<std::size_t>(device->GetPortCount(), kReplyPorts);
        bool any = false;
        for (std::size_t port = 0; port < ports; ++port) {
            // With d.ports 0x2 on a device with two ports, port 0 is left alone and port 1 is
            // written.
            if (!(d.ports & (1u << port)))
                continue;
            any |= device->SetPTIPAddress(port, d.ptIPAddress[port], false);
            any |= device->SetPTDestPort(port, d.ptDestPort[port], false);
            any |= device->SetPTBaudRate(port, d.ptBaudRate[port], false);
        }
        if (any)
            changed |= kChangePassThrough;
    }
    if (groups)
        *groups = changed;
    return changed != 0 ? 1 : 0;
}

} // namespace lumo

/*
 * Applies a device status reply: each section present is written to the device, and the groups
 * that changed are returned in one word. Port values can arrive in the port 0 section or in the
 * ports section, and both go through ApplyPort.
 */
#include "comm/lumdevicestatusinfo.h"

#include <algorithm>

#include "comm/devicechangemask.h"
#include "comm/replyparser.h"
#include "model/lumdevice.h"

namespace lumo {
namespace {

bool ApplyPort(CLUMDevice& device, std::size_t port, const PortStatusValues& values)
{
    bool any = false;
    // The index within the reply's values is also the device's status index, so the two orders
    // must agree.
    for (std::size_t i = 0; i < values.size(); ++i)
        any |= device.SetPTStatus(port, i, values[i]);
    return any;
}

} // namespace

bool CLUMDeviceStatusInfo::ParseFrom(std::span<const std::uint8_t> partB, std::uint32_t sender)
{
    DeviceStatusData d;
    if (!ParseDeviceStatus(partB, &d))
        return false;
    Store(std::move(d), sender);
    return true;
}

std::uint32_t CLUMDeviceStatusInfo::Apply(CLUMDevice* device, std::uint16_t* groups,
                                          std::uint16_t* channels)
{
    ClearChanges(groups, channels);
    if (!device)
        return 0;
    CAutoLock hold(lock_);
    const DeviceStatusData& d = data_;
    std::uint16_t changed = 0;
    if ((d.sections & kDevStPort0) && ApplyPort(*device, 0, d.port[0]))
        changed |= kChangePassThrough;
    // A new firmware version is reported in the description group.
    if ((d.sections & kDevStFirmware) && device->SetFirmwareVersion(d.firmwareVersion))
        changed |= kChangeDescription;
    if (d.sections & kDevStGpio) {
        bool any = device->SetGPIOInputs(d.gpioInputs);
        any |= device->SetGPIOOutputs(d.gpioOutputs);
        if (any)
            changed |= kChangeGpio;
    }
    if (d.sections & kDevStPorts) {
        // The smaller count keeps the index within both the device's ports and the reply's port
        // array.
        const std::size_t ports = std::min<std::size_t>(device->GetPortCount(), kReplyPorts);
        for (std::size_t port = 0; port < ports; ++port)
            if ((d.ports & (1u << port)) && ApplyPort(*device, port, d.port[port]))
                changed |= kChangePassThrough;
    }
    if (groups)
        *groups = changed;
    return changed != 0 ? 1 : 0;
}

} // namespace lumo

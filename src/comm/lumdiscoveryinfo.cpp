/*
 * Applies an identify reply to a device and lets the record be copied by value. Parsing fills a
 * local value first, and the record takes it over together with the sender as device id.
 */
#include "comm/lumdiscoveryinfo.h"

#include "comm/devicechangemask.h"
#include "comm/replyparser.h"
#include "model/lumdevice.h"

namespace lumo {

// The base cannot be copied, so it starts fresh and only the values are taken, under the other
// record's lock.
CLUMDiscoveryInfo::CLUMDiscoveryInfo(const CLUMDiscoveryInfo& other) : CLUMDataInfo()
{
    data_ = other.GetData();
}

CLUMDiscoveryInfo& CLUMDiscoveryInfo::operator=(const CLUMDiscoveryInfo& other)
{
    // GetData returns a copy and frees the other lock before SetData takes this one. The two are
    // never held together, so crossing assignments cannot deadlock.
    if (this != &other)
        SetData(other.GetData());
    return *this;
}

bool CLUMDiscoveryInfo::ParseFrom(std::span<const std::uint8_t> partB, std::uint32_t sender,
                                  bool firstPart)
{
    DiscoveryData d;
    d.responderAddress = sender;
    d.firstPart = firstPart ? 1 : 0;
    if (!ParseIdentify(partB, &d))
        return false;
    CAutoLock hold(lock_);
    data_ = std::move(d);
    deviceId_ = sender;
    return true;
}

std::uint32_t CLUMDiscoveryInfo::Apply(CLUMDevice* device, std::uint16_t* groups,
                                       std::uint16_t* channels)
{
    ClearChanges(groups, channels);
    if (!device)
        return 0;
    CAutoLock hold(lock_);
    const DiscoveryData& d = data_;
    bool changed = device->SetType(d.deviceType);
    changed |= device->SetLocalMode(d.modeByte);
    changed |= device->SetTotalSessions(d.totalSessions);
    changed |= device->SetAvailableSessions(d.availableSessions);
    // Kept apart from the other results because a capability change reports every group, not just
    // network and description.
    const bool capabilities = device->SetCapabilities(d.capabilities);
    changed |= capabilities;
    changed |= device->SetChannelCount(d.channelCount);
    changed |= device->SetGPIOCount(d.gpioCount);
    changed |= device->SetIndicatorMask1(d.indicatorMask1);
    changed |= device->SetIndicatorMask2(d.indicatorMask2);
    changed |= device->SetIndicatorMask3(d.indicatorMask3);
    changed |= device->SetDescription(d.name, false);
    // Later versions add fields: version 1 brings the firmware version, version 2 also the port
    // count. A version 1 reply leaves the device's port count as it was.
    if (d.version >= 1)
        changed |= device->SetFirmwareVersion(d.firmwareVersion);
    if (d.version >= 2)
        changed |= device->SetPortCount(d.portCount);
    if (groups) {
        if (capabilities)
            *groups = kChangeAll;
        else if (changed)
            *groups = kChangeNetwork | kChangeDescription;
    }
    return changed ? 1 : 0;
}

} // namespace lumo

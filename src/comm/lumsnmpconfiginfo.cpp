/*
 * Carries an SNMP configuration reply from the wire into a device. ParseFrom turns part B into the
 * stored record, and Apply later copies that record into the device and reports whether it
 * changed.
 */
#include "comm/lumsnmpconfiginfo.h"

#include "comm/devicechangemask.h"
#include "comm/replyparser.h"
#include "model/lumdevice.h"

namespace lumo {

bool CLUMSNMPConfigInfo::ParseFrom(std::span<const std::uint8_t> partB, std::uint32_t sender)
{
    // Parsed into a local, so the stored record is replaced only once the whole reply was
    // accepted.
    SnmpConfigData d;
    if (!ParseSnmpConfig(partB, &d))
        return false;
    Store(std::move(d), sender);
    return true;
}

std::uint32_t CLUMSNMPConfigInfo::Apply(CLUMDevice* device, std::uint16_t* groups,
                                        std::uint16_t* channels)
{
    ClearChanges(groups, channels);
    if (!device || device->IsSnmpChanged())
        return 0;
    CAutoLock hold(lock_);
    const SnmpConfigData& d = data_;
    bool changed = device->SetSysName(d.sysName, false);
    // |= runs every setter; with || the remaining fields would be skipped after the first change.
    changed |= device->SetSysLocation(d.sysLocation, false);
    changed |= device->SetContactInfo(d.contactInfo, false);
    changed |= device->SetReadCommunity(d.readCommunity, false);
    changed |= device->SetWriteCommunity(d.writeCommunity, false);
    changed |= device->SetTrapCommunity(d.trapCommunity, false);
    changed |= device->SetUseHostList(d.useHostList, false);
    for (std::size_t i = 0; i < kSnmpHosts; ++i) {
        changed |= device->SetValidHost(i, d.validHosts[i], false);
        changed |= device->SetTrapTarget(i, d.trapTargets[i], false);
    }
    // groups may be null; the return value still reports the change.
    if (changed && groups)
        *groups = kChangeSnmp;
    return changed ? 1 : 0;
}

} // namespace lumo

/*
 * Matches a record to its device by address before the derived class applies it.
 */
#include "comm/luminfo.h"

#include "model/lumdevice.h"

namespace lumo {

std::uint32_t CLUMInfo::ApplyTo(CLUMDevice* device, std::uint16_t* groups, std::uint16_t* channels)
{
    if (!device)
        return 0;
    // Held through Apply, so the id checked and the values applied belong together. Overrides lock
    // again, so the lock must be re-entrant.
    CAutoLock hold(lock_);
    if (device->GetIPAddress() != deviceId_)
        return 0;
    return Apply(device, groups, channels);
}

std::uint32_t CLUMInfo::GetDeviceId() const
{
    CAutoLock hold(lock_);
    return deviceId_;
}

void CLUMInfo::SetDeviceId(std::uint32_t address)
{
    CAutoLock hold(lock_);
    deviceId_ = address;
}

void CLUMInfo::ClearChanges(std::uint16_t* groups, std::uint16_t* channels)
{
    if (groups)
        *groups = 0;
    if (channels)
        *channels = 0;
}

} // namespace lumo

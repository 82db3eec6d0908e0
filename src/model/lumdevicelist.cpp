/*
 * Keeps owned devices in the order they were added and finds, removes, copies or schedules them by
 * scanning from the front under the list's lock. Lookups return raw pointers into the owned
 * objects, whereas the two copy operations build separate devices that the receiving list owns.
 * The poll scheduler only chooses an address and a tick; it changes no device, so the choice moves
 * on once the device's last-polled tick does.
 */
#include "model/lumdevicelist.h"

#include <utility>

namespace lumo {

CLUMDeviceList::~CLUMDeviceList()
{
    DeleteAll();
}

void CLUMDeviceList::Add(CLUMDevice* device)
{
    // Ownership passes before anything else happens; a null pointer becomes an empty unique_ptr,
    // which the other overload drops.
    Add(std::unique_ptr<CLUMDevice>(device));
}

void CLUMDeviceList::Add(std::unique_ptr<CLUMDevice> device)
{
    if (!device)
        return;
    CAutoLock lock(lock_);
    devices_.push_back(std::move(device));
}

std::size_t CLUMDeviceList::GetCount() const
{
    CAutoLock lock(lock_);
    return devices_.size();
}

CLUMDevice* CLUMDeviceList::GetAt(std::size_t index) const
{
    CAutoLock lock(lock_);
    return index < devices_.size() ? devices_[index].get() : nullptr;
}

CLUMDevice* CLUMDeviceList::FindByKey(std::uint32_t address) const
{
    CAutoLock lock(lock_);
    for (const auto& device : devices_) {
        if (device->GetIPAddress() == address)
            return device.get();
    }
    return nullptr;
}

CLUMDevice* CLUMDeviceList::FindByName(std::string_view name) const
{
    CAutoLock lock(lock_);
    for (const auto& device : devices_) {
        if (device->GetDescription() == name)
            return device.get();
    }
    return nullptr;
}

bool CLUMDeviceList::Remove(std::uint32_t address)
{
    // Declared outside the locked block, so the device is destroyed after this method has released
    // its hold on the lock.
    std::unique_ptr<CLUMDevice> removed;
    {
        CAutoLock lock(lock_);
        for (auto it = devices_.begin(); it != devices_.end(); ++it) {
            if ((*it)->GetIPAddress() == address) {
                removed = std::move(*it);
                devices_.erase(it);
                break;
            }
        }
    }
    return removed != nullptr;
}

void CLUMDeviceList::DeleteAll()
{
    CAutoLock lock(lock_);
    devices_.clear();
}

CLUMDevice* CLUMDeviceList::FindFirstChanged() const
{
    CAutoLock lock(lock_);
    for (const auto& device : devices_) {
        if (device->IsAnyChanged())
            return device.get();
    }
    return nullptr;
}

void CLUMDeviceList::CopyChangedTo(CLUMDeviceList& list) const
{
    CAutoLock lock(lock_);
    // Counted first, so copying a list into itself ends.
    const std::size_t count = devices_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Indexing afresh matters when list is this list: Add may reallocate devices_, which would
        // invalidate an iterator kept across the call.
        if (devices_[i]->IsAnyChanged())
            list.Add(std::make_unique<CLUMDevice>(*devices_[i]));
    }
}

void CLUMDeviceList::CopyOfTypeTo(CLUMDeviceList& list, int type) const
{
    CAutoLock lock(lock_);
    const std::size_t count = devices_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (type < 0 || devices_[i]->GetType() == type)
            list.Add(std::make_unique<CLUMDevice>(*devices_[i]));
    }
}

// Ticks are 64-bit, so due ticks and the horizon compare without wrap-around.
std::uint32_t CLUMDeviceList::GetNextPoll(TickMs& due) const
{
    CAutoLock lock(lock_);
    std::uint32_t bestAddress = 0;
    // If no device is due earlier, the address stays 0 and due returns this horizon tick.
    TickMs bestTick = GetTickCount64() + kPollHorizon;
    for (const auto& device : devices_) {
        // At tick 6000 the horizon is 26000; a present device last polled at 5000 is due at 7000,
        // an absent one polled at 1000 at 11000, so the present one wins. An overdue device yields
        // a tick already past.
        const TickMs interval = device->IsPresent() ? kPresentPollInterval : kAbsentPollInterval;
        const TickMs deviceDue = device->GetLastPolled() + interval;
        if (bestTick > deviceDue) {
            bestTick = deviceDue;
            bestAddress = device->GetIPAddress();
        }
    }
    due = bestTick;
    return bestAddress;
}

CLUMDeviceList& GlobalDeviceList()
{
    static CLUMDeviceList list;
    return list;
}

} // namespace lumo

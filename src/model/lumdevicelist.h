#pragma once
// The list of known devices and its lock. The global list's lock is the device-list lock that
// guards every device shared between threads; dialogs keep private lists of copies.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "model/lumdevice.h"
#include "platform/autolock.h"
#include "platform/clock.h"

namespace lumo {

class CLUMDeviceList
{
public:
    static constexpr TickMs kPresentPollInterval = 2000;
    static constexpr TickMs kAbsentPollInterval = 10000;
    static constexpr TickMs kPollHorizon = 20000;

    CLUMDeviceList() = default;
    ~CLUMDeviceList();
    CLUMDeviceList(const CLUMDeviceList&) = delete;
    CLUMDeviceList& operator=(const CLUMDeviceList&) = delete;

    // Every operation takes this lock itself (it is recursive). A device pointer stays valid
    // only while the caller keeps the device from being removed: threads hold the lock through
    // a CAutoLock around the whole use.
    CCriticalSection& GetLock() const { return lock_; }

    // The list takes ownership; null is ignored.
    void Add(CLUMDevice* device);
    void Add(std::unique_ptr<CLUMDevice> device);
    std::size_t GetCount() const;
    CLUMDevice* GetAt(std::size_t index) const;
    // The first device with that IPv4 address, or null.
    CLUMDevice* FindByKey(std::uint32_t address) const;
    // The first device with that description (exact comparison), or null.
    CLUMDevice* FindByName(std::string_view name) const;
    bool Remove(std::uint32_t address);
    void DeleteAll();

    CLUMDevice* FindFirstChanged() const;
    // New copies of the devices with pending changes, in list order.
    void CopyChangedTo(CLUMDeviceList& list) const;
    // New copies of the devices of a type, or of every device when type is negative.
    void CopyOfTypeTo(CLUMDeviceList& list, int type) const;

    // The address of the device to poll next (0 when none is due before the horizon) and its
    // due tick. Ties go to the device earlier in the list.
    std::uint32_t GetNextPoll(TickMs& due) const;

private:
    mutable CCriticalSection lock_;
    std::vector<std::unique_ptr<CLUMDevice>> devices_;
};

// The program's one list of known devices; its lock is the device-list lock.
CLUMDeviceList& GlobalDeviceList();

} // namespace lumo

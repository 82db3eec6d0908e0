#pragma once
// Base of the message records: the values of one reply (or of an engine's progress), guarded
// by the record's own lock, and the one operation that applies them to a device and tells
// which attribute groups and channels changed.
#include <cstdint>
#include <utility>

#include "platform/autolock.h"

namespace lumo {

class CLUMDevice;

class CLUMInfo
{
public:
    CLUMInfo() = default;
    virtual ~CLUMInfo() = default;
    CLUMInfo(const CLUMInfo&) = delete;
    CLUMInfo& operator=(const CLUMInfo&) = delete;

    // Applies the record to `device` when the device's address is the record's device id,
    // holding the record's lock; otherwise returns 0 and leaves the out words untouched.
    std::uint32_t ApplyTo(CLUMDevice* device, std::uint16_t* groups, std::uint16_t* channels);

    // Stores every value through the device's setters with the mark off, so a pending user
    // change is kept. Sets *groups (DeviceChangeGroup bits) and *channels (bit n for channel
    // n) to what changed; non-zero when anything did.
    virtual std::uint32_t Apply(CLUMDevice* device, std::uint16_t* groups,
                                std::uint16_t* channels) = 0;

    std::uint32_t GetDeviceId() const;
    void SetDeviceId(std::uint32_t address);

    // Held while filling the record and while applying or reading it.
    CCriticalSection& GetLock() const { return lock_; }

protected:
    // Apply's first step: both out words 0 (each when given).
    static void ClearChanges(std::uint16_t* groups, std::uint16_t* channels);

    mutable CCriticalSection lock_;
    std::uint32_t deviceId_ = 0;
};

// A record whose values are one plain data value.
template <typename Data> class CLUMDataInfo : public CLUMInfo
{
public:
    Data GetData() const
    {
        CAutoLock hold(lock_);
        return data_;
    }
    // Compare-and-set: true when the values changed.
    bool SetData(const Data& data)
    {
        CAutoLock hold(lock_);
        if (data_ == data)
            return false;
        data_ = data;
        return true;
    }
    // For a caller that holds the lock.
    const Data& Values() const { return data_; }

protected:
    // A parsed reply from `sender` replaces the record's values.
    void Store(Data data, std::uint32_t sender)
    {
        CAutoLock hold(lock_);
        data_ = std::move(data);
        deviceId_ = sender;
    }

    Data data_{};
};

} // namespace lumo

/*
 * Passes progress from a reporting engine to a reader through one slot: a new report overwrites
 * one not yet taken.
 */
#include "comm/lumprogressinfo.h"

#include "model/lumdevice.h"

namespace lumo {

void CLUMProgressInfo::Report(std::uint32_t state, const std::string& text, std::uint32_t value1,
                              std::uint32_t value2, std::uint32_t deviceIndex, std::uint32_t value3)
{
    CAutoLock hold(lock_);
    data_.updated = 1;
    data_.state = state;
    data_.text = text;
    data_.value1 = value1;
    data_.value2 = value2;
    data_.deviceIndex = deviceIndex;
    data_.value3 = value3;
}

bool CLUMProgressInfo::TakeUpdate(ProgressData* data)
{
    CAutoLock hold(lock_);
    if (!data_.updated)
        return false;
    // Cleared before the copy, so the caller's data has updated 0. A null data still uses up the
    // report.
    data_.updated = 0;
    if (data)
        *data = data_;
    return true;
}

std::uint32_t CLUMProgressInfo::Apply(CLUMDevice* device, std::uint16_t* groups,
                                      std::uint16_t* channels)
{
    ClearChanges(groups, channels);
    if (!device)
        return 0;
    CAutoLock hold(lock_);
    device->SetDownloadProgress(data_.text, data_.state, data_.value1, data_.value2, data_.value3);
    // Progress is stored on the device but not counted as an attribute change.
    return 0;
}

} // namespace lumo

/*
 * Turns an authentication table reply into user entries on the device. ParseFrom fills a local
 * table and stores it with the sender only when parsing succeeds, so a rejected reply leaves the
 * record alone. Apply later copies rights, user name and key into each entry the device has.
 */
#include "comm/lumauthtableinfo.h"

#include "comm/devicechangemask.h"
#include "comm/replyparser.h"
#include "model/lumdevice.h"
#include "model/scramble.h"

namespace lumo {

bool CLUMAuthTableInfo::ParseFrom(std::span<const std::uint8_t> partB, std::uint32_t sender)
{
    AuthTableData d;
    if (!ParseAuthTable(partB, ScrambleKey(), &d))
        return false;
    Store(d, sender);
    return true;
}

std::uint32_t CLUMAuthTableInfo::Apply(CLUMDevice* device, std::uint16_t* groups,
                                       std::uint16_t* channels)
{
    ClearChanges(groups, channels);
    // One pending entry holds back the whole table, not just its own row. Both out words are
    // already 0 at this point.
    if (!device || device->AnyAuthEntryChanged())
        return 0;
    CAutoLock hold(lock_);
    bool changed = false;
    for (std::size_t i = 0; i < kAuthEntries; ++i) {
        CAuthEntry* entry = device->GetAuthEntry(i);
        if (!entry)
            continue;
        const AuthTableEntry& e = data_.entry[i];
        changed |= entry->SetRights(e.rights, false);
        changed |= entry->SetUserFromRaw(std::span(e.user).first(kAuthUserWidth), false);
        // A new key alone is no change the pages show.
        entry->SetPasswordRaw(std::span(e.key).first(kAuthKeyWidth), true);
    }
    if (changed && groups)
        *groups = kChangeAuthTable;
    return changed ? 1 : 0;
}

// The pointer leads into data_ and the lock ends with this call, so a caller that needs stable
// bytes holds GetLock() while reading them.
const std::uint8_t* CLUMAuthTableInfo::GetUserRaw(std::size_t index) const
{
    CAutoLock hold(lock_);
    return index < kAuthEntries ? data_.entry[index].user.data() : nullptr;
}

const std::uint8_t* CLUMAuthTableInfo::GetKey(std::size_t index) const
{
    CAutoLock hold(lock_);
    return index < kAuthEntries ? data_.entry[index].key.data() : nullptr;
}

std::uint16_t CLUMAuthTableInfo::GetRights(std::size_t index) const
{
    CAutoLock hold(lock_);
    return index < kAuthEntries ? data_.entry[index].rights : 0;
}

bool CLUMAuthTableInfo::SetEntry(std::size_t index, const AuthTableEntry& entry)
{
    CAutoLock hold(lock_);
    // An equal entry is refused like an index out of range, so true means the table really
    // changed.
    if (index >= kAuthEntries || data_.entry[index] == entry)
        return false;
    data_.entry[index] = entry;
    return true;
}

} // namespace lumo

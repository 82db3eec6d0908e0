/*
 * Watches that pending change flags on the listed devices disappear only for an accepted reason.
 * Each Check copies the flags under the list lock, then compares them with what the previous Check
 * kept in seen_. A flag is remembered with the device's commit count when first seen set, and may
 * clear once that count has risen or while abandoningChecks_ is above zero.
 */
#include "pendingguard.h"

#include <vector>

#include "editing/commandids.h"
#include "model/ipaddress.h"
#include "model/lumdevice.h"
#include "model/lumdevicelist.h"
#include "platform/autolock.h"

namespace lumo::robust {

bool PendingGuard::Abandons(std::uint32_t commandId)
{
    // The other commands that abandon changes ask first; the answer is noted instead.
    return commandId == ID_EDIT_UNDO;
}

// Appends a line to *problem for each unexplained clear, keeping text already there.
bool PendingGuard::Check(bool outermost, std::string* problem)
{
    ++checks_;
    struct Now
    {
        std::uint32_t address;
        // Compared for identity only once the lock is released, never dereferenced.
        const CLUMDevice* device;
        std::array<bool, kWords> set;
    };
    std::vector<Now> now;
    {
        CLUMDeviceList& devices = GlobalDeviceList();
        CAutoLock lock(devices.GetLock());
        for (std::size_t index = 0; index < devices.GetCount(); ++index) {
            const CLUMDevice* device = devices.GetAt(index);
            // Every channel the device keeps, whether the windows show its auxiliary channel
            // or not: hiding it in Preferences takes nothing from what is pending on it.
            CLUMAttributeFlags flags;
            flags.FromDevice(*device, false);
            Now entry{device->GetIPAddress(), device, {}};
            for (std::size_t word = 0; word < kAnyWord; ++word)
                entry.set[word] = flags.GetWord(word);
            // The device's overall flag takes the last slot and follows the same rule as the
            // words.
            entry.set[kAnyWord] = device->IsAnyChanged();
            now.push_back(entry);
        }
    }

    bool clean = true;
    std::map<std::uint32_t, Seen> next;
    for (const Now& entry : now) {
        // Read after the snapshot, so a send committed before its flag was seen cleared is
        // counted.
        const std::uint32_t commits = commits_(entry.address);
        Seen seen;
        seen.device = entry.device;
        seen.setAtCommit.fill(kNotSet);
        const auto before = seen_.find(entry.address);
        // Another object under the same address is another device: it starts afresh.
        const bool same = before != seen_.end() && before->second.device == entry.device;
        for (std::size_t word = 0; word < kWords; ++word) {
            const std::int64_t setAt = same ? before->second.setAtCommit[word] : kNotSet;
            if (entry.set[word]) {
                // Keeps the count from the first sighting while the flag stays set.
                seen.setAtCommit[word] = setAt != kNotSet ? setAt : commits;
                continue;
            }
            if (setAt == kNotSet)
                continue;
            ++cleared_;
            // Set at count 5 and clear at 6 passes; clear while still at 5 is reported.
            if (abandoningChecks_ > 0 || static_cast<std::int64_t>(commits) > setAt)
                continue;
            clean = false;
            *problem += "device " + FormatIPAddress(entry.address) + ": change flag " +
                        (word == kAnyWord ? std::string("(any)") : std::to_string(word)) +
                        " cleared without an acknowledged send, an abort, an undo or a "
                        "chosen load (commits " +
                        std::to_string(commits) + ")\n";
        }
        next[entry.address] = seen;
    }
    // Devices no longer listed are forgotten here, so their pending flags are not reported.
    seen_ = std::move(next);
    // Lowered after the comparison, so this check still had the allowance; nested checks don't use
    // it up.
    if (outermost && abandoningChecks_ > 0)
        --abandoningChecks_;
    return clean;
}

} // namespace lumo::robust

/*
 * Moves a login to and from a binary profile record, one per device address plus one for address
 * 0. Loading falls back from the device to address 0 and then to the built-in login.
 */
#include "model/loginentry.h"

#include <span>
#include <string>
#include <vector>

#include "model/storedlogin.h"
#include "platform/profile.h"

namespace lumo {

bool CLoginEntry::SaveToRegistry(Profile& profile, std::uint32_t address,
                                 std::string_view entry) const
{
    const auto record = BuildStoredLoginRecord(*this);
    return profile.WriteBinary(StoredLoginSection(address), entry, record);
}

void CLoginEntry::LoadFromRegistry(const Profile& profile, std::uint32_t address,
                                   std::string_view entry)
{
    constexpr std::size_t kField = CAuthEntry::kUserSize;
    std::vector<std::uint8_t> record;
    bool tookUser = false;
    bool tookPassword = false;
    // The size is tested before any byte is read, as the fixed offsets below rely on it.
    if (profile.GetBinary(StoredLoginSection(address), entry, record) &&
        record.size() == kStoredLoginRecordSize) {
        const std::span<const std::uint8_t> bytes(record);
        SetRights(ACCESS_NEW_LOGIN, true);
        // The record holds the user field, a flag byte, the password field and a second flag byte.
        // Only bit 0 of each flag counts.
        tookUser = (bytes[kField] & 1) != 0;
        if (tookUser)
            SetUserFromRaw(bytes.first(kField), true);
        else
            SetUser({}, true);
        SetStoredUser(tookUser);

        tookPassword = (bytes[2 * kField + 1] & 1) != 0;
        if (tookPassword)
            SetPasswordRaw(bytes.subspan(kField + 1, kField), false);
        else
            SetPassword({}, true);
        SetStoredPassword(tookPassword);
    }
    // One stored part is enough to stop here; the other stays blank rather than being filled from
    // another record.
    if (tookUser || tookPassword)
        return;

    if (address != 0) {
        // Address 0 cannot enter this branch again, so the recursion is one level deep.
        LoadFromRegistry(profile, 0, entry);
        return;
    }
    SetUser(kBuiltInLoginUser, true);
    SetPassword(kBuiltInLoginPassword, true);
    SetStoredUser(false);
    SetStoredPassword(false);
    SetRights(ACCESS_NEW_LOGIN, true);
}

} // namespace lumo

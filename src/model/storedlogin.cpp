/*
 * Builds the profile section name and the fixed-size record for a remembered login. The record is
 * filled with random bytes first and the stored fields and flag bits are laid over them, so the
 * fill must stay ahead of the copies.
 */
#include "model/storedlogin.h"

#include <algorithm>

#include "model/ipaddress.h"
#include "model/loginentry.h"
#include "model/scramble.h"

namespace lumo {

std::string StoredLoginSection(std::uint32_t address)
{
    std::string section = kStoredLoginSection;
    if (address != 0) {
        section += '\\';
        section += FormatAddressKey(address);
    }
    return section;
}

std::array<std::uint8_t, kStoredLoginRecordSize> BuildStoredLoginRecord(const CLoginEntry& login)
{
    std::array<std::uint8_t, kStoredLoginRecordSize> record{};
    FillRandom(record);
    constexpr std::size_t kField = CAuthEntry::kUserSize;
    const bool user = login.HasStoredUser();
    if (user)
        std::ranges::copy(login.GetUserRaw(), record.begin());
    // Only bit 0 changes: a random 0xB7 stays 0xB7 with a user name and becomes 0xB6 without one.
    record[kField] = static_cast<std::uint8_t>((record[kField] & 0xFE) | (user ? 1 : 0));

    // A password held in encoded form counts as not stored: its field stays random and its flag is
    // cleared.
    const bool password = login.HasStoredPassword() && !login.IsPasswordEncoded();
    if (password)
        std::copy_n(login.GetPasswordRaw().begin(), kField, record.begin() + kField + 1);
    std::uint8_t& flag = record[2 * kField + 1];
    flag = static_cast<std::uint8_t>((flag & 0xFE) | (password ? 1 : 0));
    return record;
}

} // namespace lumo

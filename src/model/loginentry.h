#pragma once
// The login used for a device: an account plus whether its user name and password came from
// (and go back to) the stored-login record of the profile.
#include <cstdint>
#include <string_view>

#include "model/authentry.h"

namespace lumo {

class Profile;

class CLoginEntry : public CAuthEntry
{
public:
    // A new login is in use with Read and Write until a device grants otherwise.
    CLoginEntry()
    {
        SetRights(ACCESS_NEW_LOGIN, false);
        SetRightsChanged(false);
    }

    bool HasStoredUser() const { return storedUser_ != 0; }
    void SetStoredUser(bool flag) { storedUser_ = flag ? 1 : 0; }
    bool HasStoredPassword() const { return storedPassword_ != 0; }
    void SetStoredPassword(bool flag) { storedPassword_ = flag ? 1 : 0; }

    // address: the device's IPv4 address, or 0 for the application default; entry: the value
    // name (kStoredLoginValueName). False when the profile refused the write.
    bool SaveToRegistry(Profile& profile, std::uint32_t address, std::string_view entry) const;
    // Order: the device's record, the application default, the built-in login. A record that
    // is not exactly 82 bytes counts as missing.
    void LoadFromRegistry(const Profile& profile, std::uint32_t address, std::string_view entry);

private:
    std::uint32_t storedUser_ = 0;
    std::uint32_t storedPassword_ = 0;
};

} // namespace lumo

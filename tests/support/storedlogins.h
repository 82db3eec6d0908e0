#pragma once
// A login stored in a profile for a device address, as the login dialog stores a remembered one.
#include <cstdint>

#include "model/loginentry.h"
#include "model/storedlogin.h"
#include "platform/profile.h"

namespace lumo::test {

inline void StoreLogin(Profile& profile, std::uint32_t address, const char* user,
                       const char* password)
{
    CLoginEntry login;
    login.SetUser(user, false);
    login.SetPassword(password, false);
    login.SetStoredUser(true);
    login.SetStoredPassword(true);
    login.SaveToRegistry(profile, address, kStoredLoginValueName);
}

} // namespace lumo::test

#pragma once
// The login remembered in the profile for a device, or for every device (address 0): 82 bytes
// under "Devices\a_b_c_d" or "Devices" itself.
//   0  40  user name field as held (scrambled), or random bytes
//   40  1  bit 0: user name stored; bits 1-7 random
//   41 40  first 40 bytes of a plain password field as held, or random bytes
//   81  1  bit 0: password stored; bits 1-7 random
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace lumo {

class CLoginEntry;

inline constexpr char kStoredLoginValueName[] = "PsyclhsqzeidibJld7";
inline constexpr char kStoredLoginSection[] = "Devices";
inline constexpr std::size_t kStoredLoginRecordSize = 82;

// Used when neither the device nor the application default has a stored login.
inline constexpr char kBuiltInLoginUser[] = "rzmyzg";
inline constexpr char kBuiltInLoginPassword[] = "tarnwick";

// "Devices\a_b_c_d" for a device, "Devices" for address 0.
std::string StoredLoginSection(std::uint32_t address);

// The user name goes in when the user-stored flag is set; the password when the
// password-stored flag is set and the password is in plain form.
std::array<std::uint8_t, kStoredLoginRecordSize> BuildStoredLoginRecord(const CLoginEntry& login);

} // namespace lumo

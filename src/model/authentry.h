#pragma once
// One user account of a device's user table: user name and password held scrambled with
// random filler behind the text, access rights, and a change flag for each of the three.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "model/changeflags.h"
#include "res/stringids.h"

namespace lumo {

using AccessRights = std::uint16_t;

enum : AccessRights
{
    ACCESS_READ = 0x0001,
    ACCESS_WRITE = 0x0002,
    ACCESS_DOWNLOAD = 0x0004,
    ACCESS_TELNET = 0x0008,
    ACCESS_ADMIN = 0x0010,
    ACCESS_IN_USE = 0x8000,
    ACCESS_NEW_LOGIN = ACCESS_IN_USE | ACCESS_READ | ACCESS_WRITE, // 0x8003
    // Rights imply the lesser ones: Admin may write, and whoever may write may read. A test
    // for a right therefore accepts any of these bits.
    ACCESS_ANY_WRITE = ACCESS_ADMIN | ACCESS_WRITE,   // 0x12
    ACCESS_ANY_READ = ACCESS_ANY_WRITE | ACCESS_READ, // 0x13
};

class CAuthEntry
{
public:
    static constexpr std::size_t kUserSize = 40;      // scrambled bytes of the user name field
    static constexpr std::size_t kPasswordSize = 80;  // scrambled bytes of the password field
    static constexpr std::size_t kMaxTextLength = 40; // characters of a user name or password
    static constexpr std::size_t kHexBlockSize = 123;
    static constexpr std::size_t kHexTextLength = 2 * kHexBlockSize;
    static constexpr std::uint32_t kPasswordPlaceholderId = IDS_PASSWORD;

    CAuthEntry();
    CAuthEntry(const CAuthEntry& other);
    CAuthEntry& operator=(const CAuthEntry& other);
    ~CAuthEntry() = default;

    // Texts are UTF-8 here and 8-bit (Windows-1252) in the fields, at most 40 characters.
    std::string GetUser() const;
    // Empty while the password is in the device's encoded form.
    std::string GetPassword() const;

    bool SetUser(std::string_view text, bool mark);
    // bytes: the 40 scrambled bytes of a user name field (a reply or a stored login).
    bool SetUserFromRaw(std::span<const std::uint8_t> bytes, bool mark);
    // Comparing against the placeholder text (kPasswordPlaceholderId) while the password is
    // encoded, so writing the placeholder back is no change.
    bool SetPassword(std::string_view text, bool mark);
    // encoded: 80 bytes as the device's table delivered them; else the first 40 scrambled
    // bytes of a plain password field. Touches no change flag.
    void SetPasswordRaw(std::span<const std::uint8_t> bytes, bool encoded);

    // The fields as held (scrambled), for the wire and the stored-login record.
    std::span<const std::uint8_t, kUserSize> GetUserRaw() const;
    std::span<const std::uint8_t, kPasswordSize> GetPasswordRaw() const;
    bool IsPasswordEncoded() const { return encoded_ != 0; }

    AccessRights GetRights() const { return rights_; }
    bool SetRights(AccessRights rights, bool mark);
    bool IsRightsChanged() const { return rightsChanged_ != 0; }
    void SetRightsChanged(bool flag);
    bool IsUserChanged() const { return userChanged_ != 0; }
    void SetUserChanged(bool flag);
    bool IsPasswordChanged() const { return passwordChanged_ != 0; }
    void SetPasswordChanged(bool flag);

    bool CanRead() const { return (rights_ & ACCESS_ANY_READ) != 0; }
    bool CanWrite() const { return (rights_ & ACCESS_ANY_WRITE) != 0; }
    bool IsAdmin() const { return (rights_ & ACCESS_ADMIN) != 0; }
    // "A", "R", "W", "T", "D" for the rights held; empty for an entry not in use.
    std::string GetRightsText() const;

    // Empty user name and plain empty password; rights and flags untouched.
    void Clear();
    void ResetReadOnly();
    void ResetNoRights();

    // The KEY text of a user in setup files: 246 upper-case hex digits.
    std::string ToHexString() const;
    // Anything but exactly 246 upper-case hex digits is refused (false) and changes nothing.
    bool FromHexString(std::string_view text);

    // The group of the three flags (rights, user name, password); a device registers it as a
    // child of its own group.
    CChangeFlags& GetChangeFlags() { return flags_; }
    const CChangeFlags& GetChangeFlags() const { return flags_; }

private:
    // The 8-bit text of a field: up to its first terminator, at most maxLength bytes.
    std::string UserText8() const;
    std::string PasswordText8() const;
    bool SetUser8(std::string_view text8, bool mark);
    bool SetPassword8(std::string_view text8, bool mark);
    void StoreUser8(std::string_view text8);
    void StorePassword8(std::string_view text8);

    std::array<std::uint8_t, kUserSize + 1> user_{};
    std::array<std::uint8_t, kPasswordSize + 1> password_{};
    std::uint32_t encoded_ = 0;
    CChangeFlags flags_;
    AccessRights rights_ = 0;
    std::uint32_t rightsChanged_ = 0;
    std::uint32_t userChanged_ = 0;
    std::uint32_t passwordChanged_ = 0;
};

} // namespace lumo

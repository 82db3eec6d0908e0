#pragma once
// The status byte of protocol replies and the texts the program shows for it, plus the
// session's own reasons for ending a login.
#include <cstdint>
#include <string_view>

namespace lumo {

enum SessionStatus : std::uint8_t
{
    kStatusSuccess = 0,
    kStatusSessionInvalid = 1,
    kStatusBadLength = 2,
    kStatusUnknownType = 3,
    kStatusInvalidParameter = 4,
    kStatusReplyOverflow = 5,
    kStatusNoAccess = 6,
    kStatusNoSessions = 7,
    kStatusAuthFailed = 8,
    kStatusNotSupported = 9,
    kStatusInvalidChannel = 10,
    kStatusBadHeader = 11,
    kStatusReceiveFailed = 12,
    kStatusBusy = 13,
};

// String-table identifiers: status 1 to 12 are kIdsStatusFirst + status - 1.
constexpr std::uint32_t kIdsStatusFirst = 2053;
constexpr std::uint32_t kIdsChangingDevice = 2065;
constexpr std::uint32_t kIdsUserChoice = 2066;
constexpr std::uint32_t kIdsDeviceNotPresent = 2067;
constexpr std::uint32_t kIdsUnknown = 2004;

// The identifier of a status's text: 1 to 12 their own, any other value "Unknown".
std::uint32_t SessionStatusTextId(std::uint32_t status);
std::string_view SessionStatusText(std::uint32_t status);

} // namespace lumo

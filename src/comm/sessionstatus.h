#pragma once
// The status byte of protocol replies and the texts the program shows for it, plus the
// session's own reasons for ending a login.
#include <cstdint>
#include <string_view>

#include "res/stringids.h"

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
constexpr std::uint32_t kIdsStatusFirst = IDS_SESSION_INVALID_OR_EXPIRED;
constexpr std::uint32_t kIdsChangingDevice = IDS_CHANGING_DEVICE;
constexpr std::uint32_t kIdsUserChoice = IDS_USER_CHOICE;
constexpr std::uint32_t kIdsDeviceNotPresent = IDS_DEVICE_NOT_PRESENT;
constexpr std::uint32_t kIdsUnknown = IDS_UNKNOWN;

// The identifier of a status's text: 1 to 12 their own, any other value "Unknown".
std::uint32_t SessionStatusTextId(std::uint32_t status);
std::string_view SessionStatusText(std::uint32_t status);

} // namespace lumo

#pragma once
// The command queued to a UDP session or to an engine; the queuing side then signals the
// worker's command event. A login travels by value: the queue holds its own copy.
#include <cstdint>
#include <optional>
#include <utility>

#include "model/devicelogin.h"

namespace lumo {

enum SessionCommandKind : std::uint32_t
{
    kSessionChangeDevice = 0, // a: device key; b: kChangeDeviceNoLogin or 0; login: if any
    kSessionConnect = 1,      // as ChangeDevice, and log in whatever "AutoConnect" says
    kSessionChangeLogin = 2,  // login: the one to use, if any; logs in again
    kSessionDisconnect = 3,
    kSessionReboot = 4,
    kSessionClearStatistics = 5,  // a: channel mask; b: statistics mask
    kSessionTearDownChannels = 6, // a: channel mask
    kSessionRefresh = 7,
    kSessionClearPTCounters = 8, // a: pass-through port argument
};

// b of kSessionClearStatistics: the statistics the device clears (UWM_CLEAR_STATISTICS
// carries it too).
enum StatisticsMask : std::uint16_t
{
    kStatsConnection = 1,
    kStatsVoip = 2,
    kStatsNetwork = 4,
    kStatsErrors = 8,
    kStatsAll = 15,
};

// b of kSessionChangeDevice: the device is shown without logging in, whatever "AutoConnect"
// says (a setup file opened for it is never connected).
inline constexpr std::uint32_t kChangeDeviceNoLogin = 1;

enum EngineCommandKind : std::uint32_t
{
    kEngineStart = 2,
    kEngineAbort = 3,
};

struct EngineCommand
{
    EngineCommand() = default;
    EngineCommand(std::uint32_t kind_, std::uint32_t a_ = 0, std::uint32_t b_ = 0,
                  std::optional<CDeviceLogin> login_ = std::nullopt)
        : kind(kind_), a(a_), b(b_), login(std::move(login_))
    {
    }

    std::uint32_t kind = 0;
    std::uint32_t a = 0;
    std::uint32_t b = 0;
    std::optional<CDeviceLogin> login;
};

} // namespace lumo

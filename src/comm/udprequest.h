#pragma once
// Requests of the UDP device protocol: what each command carries, and the framing of a
// request into one datagram.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "comm/udpprotocol.h"

namespace lumo {

// A request payload (part A or part B); the largest is the login's 82 bytes.
struct RequestPart
{
    std::array<std::uint8_t, kLoginRequestSize> bytes{};
    std::uint16_t size = 0;

    std::span<const std::uint8_t> View() const { return {bytes.data(), size}; }
};

struct UdpRequest
{
    std::uint16_t command = kCmdIdentify;
    RequestPart partA;
    RequestPart partB;
};

// A framed datagram, as sent or received.
struct UdpDatagram
{
    std::array<std::uint8_t, kMaxDatagram> bytes{};
    std::uint32_t length = 0;

    std::span<const std::uint8_t> View() const { return {bytes.data(), length}; }
};

// Identify: part A the single byte 1 when sent to one device, nothing when broadcast.
UdpRequest MakeIdentifyRequest(bool broadcast);
// Login: the first 40 bytes of the login's user-name and password fields, in the scrambled
// form the login holds them, each followed by a 0 byte. Shorter fields are padded with 0.
UdpRequest MakeLoginRequest(std::span<const std::uint8_t> user,
                            std::span<const std::uint8_t> password);
UdpRequest MakeDeviceConfigRequest(std::uint16_t sections);
UdpRequest MakeChannelConfigRequest(std::uint32_t channels, std::uint16_t sections);
UdpRequest MakeAuthTableRequest();
UdpRequest MakeDeviceStatusRequest(std::uint16_t sections);
UdpRequest MakeChannelStatusRequest(std::uint32_t channels, std::uint16_t sections);
UdpRequest MakeClearStatisticsRequest(std::uint32_t channels, std::uint16_t statistics);
UdpRequest MakeRebootRequest();
UdpRequest MakeTearDownChannelsRequest(std::uint32_t channels);
UdpRequest MakeLogoutRequest();
UdpRequest MakeSnmpConfigRequest();
// Port argument 0: empty part B; n of 1 to 15: the u16 with bit n set. Larger arguments name
// no port and give false.
bool MakeClearPTCountersRequest(std::uint32_t port, UdpRequest* request);

// Lays out status 0, the session byte, command, lenA, part A, lenB and part B. False (and an
// empty datagram) when the parts do not fit.
bool FrameRequest(std::uint8_t sessionByte, std::uint16_t command,
                  std::span<const std::uint8_t> partB, std::span<const std::uint8_t> partA,
                  UdpDatagram* out);
bool FrameRequest(std::uint8_t sessionByte, const UdpRequest& request, UdpDatagram* out);

} // namespace lumo

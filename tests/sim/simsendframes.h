#pragma once
// The fake device's reading of the change-sending messages (TCP port 2100): "CMD" frames
// whose payloads carry device settings, channel settings, the user table and SNMP settings.
// Written from the message description, independent of the program's builders, so a mistake
// on either side shows in the end-to-end tests.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "simdevicestate.h"

namespace lumo::sim {

struct SimFrame
{
    std::uint16_t sequence = 0;
    std::uint16_t type = 0;
    std::vector<std::uint8_t> payload;
};

// The bytes of one whole frame at the front of `bytes`: 0 while more are needed, -1 when the
// front is no frame ("CMD" and a length of at least 4, at most maxPayload + 4).
int SimFrameSize(std::span<const std::uint8_t> bytes, std::size_t maxPayload = 8192);
SimFrame ReadSimFrame(std::span<const std::uint8_t> frame);

// An 11-byte answer: "ACK" (or "NAK"), length 6, the sequence and type echoes and the status.
std::vector<std::uint8_t> MakeSimAck(std::uint16_t sequence, std::uint16_t type,
                                     std::uint16_t status, bool nak = false);

// The login payload's user name and password (82 bytes, fields scrambled).
bool ReadSimLogin(std::span<const std::uint8_t> payload, std::string* user, std::string* password);

// Reads one message's payload into `state` (a staged copy of the device's state). False when
// the payload is malformed (lengths, masks, unterminated texts); the state may then be half
// written and must be thrown away.
bool ApplySimDevicePayload(std::span<const std::uint8_t> payload, SimDeviceState& state);
bool ApplySimChannelsPayload(std::span<const std::uint8_t> payload, SimDeviceState& state);
bool ApplySimAuthTablePayload(std::span<const std::uint8_t> payload, SimDeviceState& state);
bool ApplySimSnmpPayload(std::span<const std::uint8_t> payload, SimDeviceState& state);

} // namespace lumo::sim

#pragma once
// The frame of a received reply: checked before anything in it is trusted.
#include <cstddef>
#include <cstdint>
#include <span>

#include "comm/udpprotocol.h"

namespace lumo {

// Outcome of checking a received datagram (the session's receive outcome codes).
enum ReplyOutcome : std::uint32_t
{
    kReplyGood = 0,         // frame adds up, echo matches, status 0
    kReplyStatus = 1,       // frame adds up, echo matches, status not 0
    kReplyOtherCommand = 2, // nothing received, or a reply to another command
    kReplyBadFrame = 3,     // no socket, or the lengths do not add up
};

struct ReplyHeader
{
    std::uint8_t status = 0;
    std::uint8_t sessionByte = 0;
    std::uint16_t commandEcho = 0;
    std::uint16_t lenA = 0;
    std::uint16_t lenB = 0;
    std::span<const std::uint8_t> partA;
    std::span<const std::uint8_t> partB;
};

// Reads the frame of `datagram`. The datagram must hold the 8 framing bytes, part A must end
// before the lenB word, and the datagram must be exactly lenA + lenB + 8 bytes; nothing past
// a length is read before that length is checked. Then the echo must equal `command`.
// `header` is filled as far as the frame could be read (for a bad frame, nothing is kept).
ReplyOutcome CheckReply(std::span<const std::uint8_t> datagram, std::uint16_t command,
                        ReplyHeader* header);

// The part B size a reply to `command` must have when it is fixed: login 2, authentication
// table 620, clear statistics 6, reboot 0, tear down 4, logout 0, SNMP 539, clear
// pass-through counters 0. Returns false for the commands whose size depends on the content.
bool FixedReplySize(std::uint16_t command, std::size_t* size);

// Login reply: exactly two bytes, the access rights granted.
bool ParseLoginReply(std::span<const std::uint8_t> partB, std::uint16_t* rights);

} // namespace lumo

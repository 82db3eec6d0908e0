/*
 * Decides whether a received datagram is a well-formed reply to the expected command and cuts it
 * into its two parts. CheckReply does the framing; the part B span it fills in then suits
 * FixedReplySize, which gives the length to compare it with, and ParseLoginReply, which decodes
 * it. No state is kept between calls.
 */
#include "comm/udpreply.h"

#include "comm/wirereader.h"

namespace lumo {

ReplyOutcome CheckReply(std::span<const std::uint8_t> datagram, std::uint16_t command,
                        ReplyHeader* header)
{
    ReplyHeader local;
    ReplyHeader& h = header ? *header : local;
    h = ReplyHeader{};
    if (datagram.size() < kDatagramOverhead)
        return kReplyBadFrame;
    WireReader reader(datagram);
    const std::uint8_t status = reader.U8();
    const std::uint8_t sessionByte = reader.U8();
    const std::uint16_t echo = reader.U16();
    const std::uint16_t lenA = reader.U16();
    // Part A and the lenB word must lie inside the datagram before lenB is read.
    if (!reader.Has(std::size_t{lenA} + 2))
        return kReplyBadFrame;
    const auto partA = reader.Bytes(lenA);
    const std::uint16_t lenB = reader.U16();
    // Surplus bytes fail just as missing ones do: lenA 0 and lenB 2 demand exactly 10 bytes.
    if (datagram.size() != std::size_t{lenA} + lenB + kDatagramOverhead)
        return kReplyBadFrame;
    h.status = status;
    h.sessionByte = sessionByte;
    h.commandEcho = echo;
    h.lenA = lenA;
    h.lenB = lenB;
    // Both parts are views into the datagram, so the header must not outlive the receive buffer.
    h.partA = partA;
    h.partB = reader.Bytes(lenB);
    // The echo is tested before the status, so an error reply to another command counts as
    // kReplyOtherCommand, with the header already filled.
    if (echo != command)
        return kReplyOtherCommand;
    return status == 0 ? kReplyGood : kReplyStatus;
}

bool FixedReplySize(std::uint16_t command, std::size_t* size)
{
    std::size_t value = 0;
    switch (command) {
    case kCmdLogin:
        value = kLoginReplySize;
        break;
    case kCmdAuthTable:
        value = kAuthTableSize;
        break;
    case kCmdClearStatistics:
        value = kClearStatisticsReplySize;
        break;
    case kCmdTearDownChannels:
        value = kTearDownReplySize;
        break;
    case kCmdSnmpConfig:
        value = kSnmpConfigSize;
        break;
    case kCmdReboot:
    case kCmdLogout:
    case kCmdClearPTCounters:
        value = 0;
        break;
    default:
        return false;
    }
    if (size)
        *size = value;
    return true;
}

bool ParseLoginReply(std::span<const std::uint8_t> partB, std::uint16_t* rights)
{
    if (partB.size() != kLoginReplySize)
        return false;
    WireReader reader(partB);
    const std::uint16_t value = reader.U16();
    if (rights)
        *rights = value;
    return true;
}

} // namespace lumo

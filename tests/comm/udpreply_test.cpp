/*
 * Feeds hand-written datagrams to the reply check and compares outcome and header, without a
 * socket. The check comes first in use: it splits a datagram into parts, and the login parser and
 * the fixed sizes then apply to part B. Separate tests cover those two and the texts for status
 * codes.
 */
#include "comm/udpreply.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "comm/sessionstatus.h"
#include "res/stringtable.h"

namespace lumo {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct FrameCase
{
    std::string name;
    Bytes datagram;
    std::uint16_t command;
    ReplyOutcome outcome;
};

TEST(UdpReply, FrameChecksAsATable)
{
    // A reply is a status, a session byte, a two-byte command echo, a two-byte lenA, part A, a
    // two-byte lenB and part B, high byte first. The lengths must account for the whole datagram:
    // in "parts add up", 8 fixed bytes, lenA 2 and lenB 1 make 11. In "lenA leaves no room for
    // lenB", part A takes the seventh byte and one byte is left for a two-byte length.
    const FrameCase cases[] = {
        {"empty", {}, 0, kReplyBadFrame},
        {"seven bytes", {0, 1, 0, 2, 0, 0, 0}, 2, kReplyBadFrame},
        {"eight bytes, nothing in parts", {0, 1, 0, 2, 0, 0, 0, 0}, 2, kReplyGood},
        {"status set", {5, 1, 0, 2, 0, 0, 0, 0}, 2, kReplyStatus},
        {"other command", {0, 1, 0, 3, 0, 0, 0, 0}, 2, kReplyOtherCommand},
        {"lenA past datagram", {0, 1, 0, 2, 0, 9, 1, 2, 0, 0}, 2, kReplyBadFrame},
        {"lenA leaves no room for lenB", {0, 1, 0, 2, 0, 1, 7, 0}, 2, kReplyBadFrame},
        {"lenA huge", {0, 1, 0, 2, 0xFF, 0xFF, 0, 0}, 2, kReplyBadFrame},
        {"lenB short of datagram", {0, 1, 0, 2, 0, 0, 0, 1, 9, 9}, 2, kReplyBadFrame},
        {"lenB past datagram", {0, 1, 0, 2, 0, 0, 0, 3, 9, 9}, 2, kReplyBadFrame},
        {"parts add up", {0, 1, 0, 2, 0, 2, 7, 7, 0, 1, 9}, 2, kReplyGood},
        {"length checked before echo", {0, 1, 0, 3, 0, 0, 0, 1}, 2, kReplyBadFrame},
    };
    for (const auto& c : cases) {
        ReplyHeader header;
        EXPECT_EQ(CheckReply(c.datagram, c.command, &header), c.outcome) << c.name;
    }
}

TEST(UdpReply, HeaderNamesBothParts)
{
    const Bytes datagram = {3, 0x44, 0, 6, 0, 2, 0xA1, 0xA2, 0, 3, 0xB1, 0xB2, 0xB3};
    ReplyHeader h;
    // A status other than 0 is reported only as the outcome: the header and both parts are still
    // filled in.
    ASSERT_EQ(CheckReply(datagram, 6, &h), kReplyStatus);
    EXPECT_EQ(h.status, 3);
    EXPECT_EQ(h.sessionByte, 0x44);
    EXPECT_EQ(h.commandEcho, 6);
    EXPECT_EQ(Bytes(h.partA.begin(), h.partA.end()), (Bytes{0xA1, 0xA2}));
    EXPECT_EQ(Bytes(h.partB.begin(), h.partB.end()), (Bytes{0xB1, 0xB2, 0xB3}));

    // Six bytes are fewer than the smallest frame of 8. The header still held the values from
    // above, so the checks below show that a bad frame clears it.
    ASSERT_EQ(CheckReply(Bytes{0, 1, 0, 2, 0, 9}, 2, &h), kReplyBadFrame);
    EXPECT_TRUE(h.partB.empty());
    EXPECT_EQ(h.lenA, 0);
}

TEST(UdpReply, FixedSizesOfAcknowledgementsAndTables)
{
    const std::pair<std::uint16_t, std::size_t> fixed[] = {
        {kCmdLogin, 2},        {kCmdAuthTable, 620},      {kCmdClearStatistics, 6},
        {kCmdReboot, 0},       {kCmdTearDownChannels, 4}, {kCmdLogout, 0},
        {kCmdSnmpConfig, 539}, {kCmdClearPTCounters, 0}};
    for (auto [command, size] : fixed) {
        std::size_t got = 99;
        EXPECT_TRUE(FixedReplySize(command, &got)) << command;
        EXPECT_EQ(got, size) << command;
    }
    // The size of these replies varies or the command is unknown. The null pointer is allowed
    // because nothing is written when the answer is false.
    for (std::uint16_t command :
         std::initializer_list<std::uint16_t>{kCmdIdentify, kCmdDeviceConfig, kCmdChannelConfig,
                                              kCmdDeviceStatus, kCmdChannelStatus, 13})
        EXPECT_FALSE(FixedReplySize(command, nullptr)) << command;
}

TEST(UdpReply, LoginReplyIsExactlyTheRights)
{
    std::uint16_t rights = 0;
    EXPECT_TRUE(ParseLoginReply(Bytes{0x80, 0x13}, &rights));
    EXPECT_EQ(rights, 0x8013);
    // A value the parser would not produce here, so the last check shows that a refused reply
    // leaves the caller's rights alone.
    rights = 7;
    EXPECT_FALSE(ParseLoginReply(Bytes{0x80}, &rights));
    EXPECT_FALSE(ParseLoginReply(Bytes{0x80, 0x13, 0}, &rights));
    EXPECT_EQ(rights, 7);
}

TEST(SessionStatus, TextsOfTheStatusCodes)
{
    EXPECT_EQ(SessionStatusText(1), "session invalid or expired");
    EXPECT_EQ(SessionStatusText(7), "no sessions available");
    EXPECT_EQ(SessionStatusText(8), "authentication failed");
    EXPECT_EQ(SessionStatusText(12), "receive failed");
    // Every code from 1 to 12 needs a text, including those not compared word for word above.
    for (std::uint32_t status = 1; status <= 12; ++status)
        EXPECT_FALSE(SessionStatusText(status).empty()) << status;
    for (std::uint32_t status : {0u, 13u, 255u, 0xFFFFFFFFu})
        EXPECT_EQ(SessionStatusText(status), "Unknown") << status;
    EXPECT_EQ(LoadStr(kIdsChangingDevice), "changing device");
    EXPECT_EQ(LoadStr(kIdsUserChoice), "user choice");
    EXPECT_EQ(LoadStr(kIdsDeviceNotPresent), "device not present");
}

} // namespace
} // namespace lumo

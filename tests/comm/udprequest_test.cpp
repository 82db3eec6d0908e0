/*
 * Compares the bytes of each built request with a written-out datagram, so a change of layout,
 * byte order or command number shows up at once. Builders make a UdpRequest, and FrameRequest adds
 * the header and lengths around its parts. The remaining tests cover the limits: field lengths,
 * port numbers, datagram size and channel counts.
 */
#include "comm/udprequest.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace lumo {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Returns only the bytes in use, since the datagram's buffer can be longer than its length.
Bytes Framed(const UdpRequest& request, std::uint8_t sessionByte)
{
    UdpDatagram datagram;
    EXPECT_TRUE(FrameRequest(sessionByte, request, &datagram));
    return Bytes(datagram.bytes.begin(), datagram.bytes.begin() + datagram.length);
}

struct RequestCase
{
    std::string name;
    UdpRequest request;
    std::uint8_t sessionByte;
    Bytes expected;
};

// The builder writes through a pointer and can refuse a port. This wrapper returns the request, so
// it can stand inside the table of cases.
UdpRequest ClearPT(std::uint32_t port)
{
    UdpRequest request;
    EXPECT_TRUE(MakeClearPTCountersRequest(port, &request));
    return request;
}

TEST(UdpRequest, EveryCommandIsFramedByteForByte)
{
    // Numbers go out high byte first: mask 0x12345678 becomes 12 34 56 78. Clearing a port sends a
    // word with that port's bit, so port 1 gives 0x0002 and port 15 gives 0x8000, but port 0 sends
    // an empty part B.
    const RequestCase cases[] = {
        {"identify unicast", MakeIdentifyRequest(false), 0, {0, 0, 0, 0, 0, 1, 1, 0, 0}},
        {"identify broadcast", MakeIdentifyRequest(true), 0, {0, 0, 0, 0, 0, 0, 0, 0}},
        {"device config",
         MakeDeviceConfigRequest(0x003F),
         0x41,
         {0, 0x41, 0, 2, 0, 0, 0, 2, 0x00, 0x3F}},
        {"channel config",
         MakeChannelConfigRequest(0x0000FFFF, 0x0021),
         0x42,
         {0, 0x42, 0, 3, 0, 0, 0, 6, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x21}},
        {"auth table", MakeAuthTableRequest(), 7, {0, 7, 0, 4, 0, 0, 0, 0}},
        {"device status", MakeDeviceStatusRequest(0x0102), 9, {0, 9, 0, 5, 0, 0, 0, 2, 0x01, 0x02}},
        {"channel status",
         MakeChannelStatusRequest(0x12345678, 0x000F),
         9,
         {0, 9, 0, 6, 0, 0, 0, 6, 0x12, 0x34, 0x56, 0x78, 0x00, 0x0F}},
        {"clear statistics",
         MakeClearStatisticsRequest(0x000000FF, 15),
         9,
         {0, 9, 0, 7, 0, 0, 0, 6, 0, 0, 0, 0xFF, 0, 15}},
        {"reboot", MakeRebootRequest(), 0xFE, {0, 0xFE, 0, 8, 0, 0, 0, 0}},
        {"tear down",
         MakeTearDownChannelsRequest(0x80000001),
         3,
         {0, 3, 0, 9, 0, 0, 0, 4, 0x80, 0, 0, 1}},
        {"logout", MakeLogoutRequest(), 3, {0, 3, 0, 10, 0, 0, 0, 0}},
        {"snmp", MakeSnmpConfigRequest(), 3, {0, 3, 0, 11, 0, 0, 0, 0}},
        {"clear pt port 0", ClearPT(0), 3, {0, 3, 0, 12, 0, 0, 0, 0}},
        {"clear pt port 1", ClearPT(1), 3, {0, 3, 0, 12, 0, 0, 0, 2, 0x00, 0x02}},
        {"clear pt port 15", ClearPT(15), 3, {0, 3, 0, 12, 0, 0, 0, 2, 0x80, 0x00}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Framed(c.request, c.sessionByte), c.expected) << c.name;
}

TEST(UdpRequest, LoginCarriesBothFieldsEachWithATerminator)
{
    // The user runs from 0x80 to 0xA7 and the password from 0xC0 to 0xE7. The ranges do not
    // overlap and hold no zero, so a shifted or swapped field, or a lost terminator, cannot pass.
    Bytes user(40), password(40);
    for (std::size_t i = 0; i < 40; ++i) {
        user[i] = static_cast<std::uint8_t>(0x80 + i);
        password[i] = static_cast<std::uint8_t>(0xC0 + i);
    }
    const Bytes framed = Framed(MakeLoginRequest(user, password), 0);
    // Eight bytes of header, then two fields of 40 bytes with one terminator each: 2 * 41 = 82.
    ASSERT_EQ(framed.size(), 8u + 82u);
    EXPECT_EQ(Bytes(framed.begin(), framed.begin() + 8), (Bytes{0, 0, 0, 1, 0, 0, 0, 82}));
    EXPECT_EQ(Bytes(framed.begin() + 8, framed.begin() + 48), user);
    EXPECT_EQ(framed[48], 0);
    EXPECT_EQ(Bytes(framed.begin() + 49, framed.begin() + 89), password);
    EXPECT_EQ(framed[89], 0);

    // Longer fields are cut to 40 bytes, shorter ones padded: the layout never moves.
    const Bytes longer(50, 0x11), shorter(3, 0x22);
    // The user's 40 bytes end at index 47 and the terminator is at 48. The three password bytes
    // fill 49 to 51, and zeros follow from 52.
    const Bytes cut = Framed(MakeLoginRequest(longer, shorter), 0);
    ASSERT_EQ(cut.size(), 90u);
    EXPECT_EQ(cut[47], 0x11);
    EXPECT_EQ(cut[48], 0);
    EXPECT_EQ(cut[51], 0x22);
    EXPECT_EQ(cut[52], 0);
}

TEST(UdpRequest, PortArgumentsPastTheWordAreRefused)
{
    // Starts as a valid request of another kind, so the last check can show that a refused port
    // leaves it unchanged.
    UdpRequest request = MakeRebootRequest();
    EXPECT_FALSE(MakeClearPTCountersRequest(16, &request));
    EXPECT_FALSE(MakeClearPTCountersRequest(0xFFFFFFFF, &request));
    EXPECT_EQ(request.command, kCmdReboot);
}

TEST(UdpRequest, FramingRefusesPartsThatDoNotFitTheDatagram)
{
    UdpDatagram datagram;
    // The header with two empty parts takes 8 bytes, so this part A fills the datagram to its last
    // byte. One byte more is refused below.
    const Bytes fits(kMaxDatagram - 8, 0xAB);
    ASSERT_TRUE(FrameRequest(1, kCmdIdentify, fits, {}, &datagram));
    EXPECT_EQ(datagram.length, kMaxDatagram);

    const Bytes tooBig(kMaxDatagram - 7, 0xAB);
    EXPECT_FALSE(FrameRequest(1, kCmdIdentify, tooBig, {}, &datagram));
    // The length was kMaxDatagram after the call above, so a failed framing resets it and no old
    // datagram can be sent by mistake.
    EXPECT_EQ(datagram.length, 0u);
    EXPECT_FALSE(FrameRequest(1, kCmdIdentify, {}, {}, nullptr));
}

TEST(UdpRequest, ChannelMaskNeverShiftsPastTheWord)
{
    EXPECT_EQ(ChannelMaskOf(0), 0u);
    EXPECT_EQ(ChannelMaskOf(2), 0x3u);
    EXPECT_EQ(ChannelMaskOf(8), 0xFFu);
    EXPECT_EQ(ChannelMaskOf(16), 0xFFFFu);
    // Counts above 16 give the same mask as 16. In C++ a shift by the full width of the type or
    // more is undefined, so the count must be limited before shifting.
    EXPECT_EQ(ChannelMaskOf(32), 0xFFFFu);
    EXPECT_EQ(ChannelMaskOf(0xFFFF), 0xFFFFu);
}

} // namespace
} // namespace lumo

/*
 * Checks the functions that decode reply bytes into plain data structs. Good replies are encoded
 * by the simulator from a SimDeviceState and compared field by field with that state, while a few
 * are written byte by byte. Bad replies start mostly as good ones that are cut, grown or patched,
 * and must be refused without changing the output struct. In the configuration and status replies,
 * masks at the front decide which sections, channels and ports follow, so the length has to match
 * them exactly. Multi-byte numbers have their high byte first.
 */
#include "comm/replyparser.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/scramble.h"
#include "sim/simreplies.h"
#include "sim/simwire.h"

namespace lumo {
namespace {

using Bytes = std::vector<std::uint8_t>;
using sim::SimDeviceState;

// Each test gets its own sample state and may edit it freely before encoding.
class ReplyParser : public ::testing::Test
{
protected:
    SimDeviceState s = sim::MakeSampleState(4); // 16 channels, 2 ports
};

TEST_F(ReplyParser, IdentifyOfEachVersion)
{
    // The fixed part is 90 bytes, ending with a 64-byte name at offset 26. Version 1 adds 128
    // bytes of firmware text: 90 + 128 = 218. Version 2 has 125 bytes of text and a 2-byte port
    // count: 90 + 125 + 2 = 217. Version 7 shows that later versions are read like version 2.
    const std::pair<std::uint16_t, std::size_t> sizes[] = {{0, 90}, {1, 218}, {2, 217}, {7, 217}};
    for (auto [version, size] : sizes) {
        s.identifyVersion = version;
        const Bytes b = sim::IdentifyPartB(s);
        ASSERT_EQ(b.size(), size) << version;
        DiscoveryData d;
        // The address is not part of the reply. It is set beforehand to prove that a successful
        // parse keeps it.
        d.responderAddress = 0x7F000002;
        ASSERT_TRUE(ParseIdentify(b, &d)) << version;
        EXPECT_EQ(d.responderAddress, 0x7F000002u);
        EXPECT_EQ(d.version, version);
        EXPECT_EQ(d.deviceType, 4);
        EXPECT_EQ(d.totalSessions, 4);
        EXPECT_EQ(d.availableSessions, 4);
        EXPECT_EQ(d.capabilities, s.capabilities);
        EXPECT_EQ(d.channelCount, 16);
        EXPECT_EQ(d.indicatorMask1, 0x11u);
        EXPECT_EQ(d.indicatorMask2, 0x2200u);
        EXPECT_EQ(d.indicatorMask3, 0x330000u);
        EXPECT_EQ(d.name, "Sim 4");
        // Fields that a version does not carry stay at their defaults, an empty text and 0 ports,
        // and the parse still succeeds.
        EXPECT_EQ(d.firmwareVersion, version >= 1 ? "LUMO 4.2.7 (sim)" : "");
        EXPECT_EQ(d.portCount, version >= 2 ? 2 : 0);
    }
}

// The bytes are placed without the simulator's encoder, so an offset that encoder and parser both
// had wrong would show up here.
TEST_F(ReplyParser, IdentifyFieldOffsetsByHand)
{
    Bytes b(217, 0);
    b[1] = 2;     // version 2
    b[2] = 9;     // type 9: unknown
    b[3] = 1;     // local mode
    b[9] = 0x1F;  // capabilities
    b[10] = 0x01; // 256 channels: more than the device has
    b[13] = 40;   // GPIO count 40
    b[26] = 'N';
    b[90] = 'F';
    b[90 + 124] = 0; // firmware text terminated inside its 125 bytes
    b[215] = 0x00;
    b[216] = 0x09; // 9 ports
    DiscoveryData d;
    ASSERT_TRUE(ParseIdentify(b, &d));
    // A type outside the known ones is stored as 255 instead of failing the reply.
    EXPECT_EQ(d.deviceType, 255);
    EXPECT_EQ(d.modeByte, 1);
    EXPECT_EQ(d.capabilities, 0x1Fu);
    // Counts too large for the device are capped, not refused: 256 channels become 16, 40 GPIOs
    // become 32 and 9 ports become 2. Code that loops over these counts relies on the caps.
    EXPECT_EQ(d.channelCount, 16);
    EXPECT_EQ(d.gpioCount, 32);
    EXPECT_EQ(d.portCount, 2);
    EXPECT_EQ(d.name, "N");
    EXPECT_EQ(d.firmwareVersion, "F");
}

// Takes the state by value, so the changed version does not leak into the caller's copy.
Bytes WithIdentifyVersion(SimDeviceState s, std::uint16_t version)
{
    s.identifyVersion = version;
    return sim::IdentifyPartB(s);
}

// A name or firmware text that fills its field is left out, and the fields behind it are still
// read: rejecting the reply would leave such a device absent for ever.
TEST_F(ReplyParser, IdentifyTextFillingItsFieldIsLeftOut)
{
    struct Case
    {
        std::uint16_t version;
        std::size_t fullField; // offset of the field's last byte
        bool nameKept;
        bool firmwareKept;
    };
    // The last byte of the name is 26 + 63 = 89. The firmware text ends at 90 + 127 = 217 in
    // version 1 but at 90 + 124 = 214 in version 2. In the first row firmwareKept is false only
    // because version 0 has no such text.
    const Case cases[] = {
        {0, 26 + 63, false, false},
        {2, 26 + 63, false, true},
        {1, 90 + 127, true, false},
        {2, 90 + 124, true, false},
    };
    for (const Case& c : cases) {
        Bytes b = WithIdentifyVersion(s, c.version);
        // Only the field's last four bytes are overwritten; the end iterator is one past
        // fullField. The short text in front keeps its own zero byte, so it is the last byte of
        // the field that decides whether the text counts as terminated.
        std::fill(b.begin() + static_cast<std::ptrdiff_t>(c.fullField - 3),
                  b.begin() + static_cast<std::ptrdiff_t>(c.fullField + 1), 'x');
        DiscoveryData d;
        ASSERT_TRUE(ParseIdentify(b, &d)) << c.version << " " << c.fullField;
        EXPECT_EQ(d.name, c.nameKept ? "Sim 4" : "") << c.fullField;
        EXPECT_EQ(d.firmwareVersion, c.firmwareKept ? "LUMO 4.2.7 (sim)" : "") << c.fullField;
        EXPECT_EQ(d.channelCount, 16);
        EXPECT_EQ(d.portCount, c.version >= 2 ? 2 : 0) << "read on behind the field";
    }
}

// Texts arrive with one byte per character and are stored as UTF-8, so a stored text can be longer
// than the field it came from.
TEST_F(ReplyParser, WireTextsAreWindows1252)
{
    s.identifyVersion = 0;
    // 0xFC is U+00FC and becomes C3 BC. 0x80 is the euro sign in Windows-1252, U+20AC, and becomes
    // E2 82 AC; read as Latin-1 it would be a control character, so this byte tells the two code
    // pages apart.
    s.name = "M\xFCller \x80";
    DiscoveryData d;
    ASSERT_TRUE(ParseIdentify(sim::IdentifyPartB(s), &d));
    EXPECT_EQ(d.name, "M\xC3\xBCller \xE2\x82\xAC");
}

TEST_F(ReplyParser, DeviceConfigAllSections)
{
    DeviceConfigData d;
    // 0x3F sets all six section bits. Port 0 is then carried twice, once by section 0x02 and once
    // by the port-mask section 0x20.
    ASSERT_TRUE(ParseDeviceConfig(sim::DeviceConfigPartB(s, 0x3F), 0x7F000002, &d));
    EXPECT_EQ(d.sections, 0x3F);
    EXPECT_EQ(d.ports, 0x3);
    EXPECT_EQ(d.ipAddress, 0x7F000002u) << "the sender's address, not the reported one";
    EXPECT_EQ(d.netmask, s.netmask);
    EXPECT_EQ(d.gateway, s.gateway);
    EXPECT_EQ(d.description, "Sim 4");
    EXPECT_EQ(d.gpioMode, 2);
    EXPECT_EQ(d.gpioKeypanel, 3);
    EXPECT_EQ(d.gpioIPAddress, s.gpioIPAddress);
    EXPECT_EQ(d.ethernetState, 5);
    for (int p = 0; p < 2; ++p) {
        EXPECT_EQ(d.ptIPAddress[p], s.ports[p].ipAddress) << p;
        EXPECT_EQ(d.ptDestPort[p], s.ports[p].destPort) << p;
        EXPECT_EQ(d.ptBaudRate[p], s.ports[p].baudRate) << p;
    }
}

TEST_F(ReplyParser, DeviceConfigSingleSectionsAndPortMask)
{
    DeviceConfigData d;
    ASSERT_TRUE(ParseDeviceConfig(sim::DeviceConfigPartB(s, 0x02), 1, &d));
    EXPECT_EQ(d.sections, 0x02);
    // Section 0x02 fills port 0 without having a port mask, so ports stays 0. Whoever reads the
    // struct has to test this section bit as well as the mask.
    EXPECT_EQ(d.ports, 0);
    EXPECT_EQ(d.ptIPAddress[0], s.ports[0].ipAddress);
    EXPECT_EQ(d.ptBaudRate[0], s.ports[0].baudRate);

    s.portCount = 1;
    ASSERT_TRUE(ParseDeviceConfig(sim::DeviceConfigPartB(s, 0x20), 1, &d));
    // With one port in the state, the encoder's mask names port 0 alone and the values of port 1
    // remain 0.
    EXPECT_EQ(d.ports, 0x1);
    EXPECT_EQ(d.ptIPAddress[1], 0u);

    // A port mask naming ports the arrays do not have: only ports 0 and 1 are read.
    sim::SimBytes b;
    // Layout by hand: section word, port mask, then 10 bytes for a port (4 address, 2 destination
    // port, 4 baud rate). Mask 0x8002 names ports 1 and 15, but bytes follow for port 1 only, and
    // the exact length check still passes.
    b.U16(0x20);
    b.U16(0x8002);
    b.U32(0x01020304);
    b.U16(77);
    b.U32(9600);
    ASSERT_TRUE(ParseDeviceConfig(b.Bytes(), 1, &d));
    // Bit 15 is dropped from the stored mask. The values land at index 1, the port's own number,
    // although they are the first port block in the reply.
    EXPECT_EQ(d.ports, 0x2);
    EXPECT_EQ(d.ptIPAddress[1], 0x01020304u);
    EXPECT_EQ(d.ptDestPort[1], 77);
}

// This is the largest channel configuration. Channels follow each other without separators, so one
// wrong field width would shift every value behind it and show in the later channels.
TEST_F(ReplyParser, ChannelConfigEveryChannelEverySection)
{
    ChannelConfigData d;
    ASSERT_TRUE(ParseChannelConfig(sim::ChannelConfigPartB(s, 0xFFFF, 0x3F), &d));
    EXPECT_EQ(d.channels, 0xFFFFu);
    EXPECT_EQ(d.sections, 0x3F);
    for (int ch = 0; ch < 16; ++ch) {
        const auto& c = d.channel[ch];
        const auto& e = s.channels[ch];
        EXPECT_EQ(c.destIPAddress, e.destIPAddress) << ch;
        EXPECT_EQ(c.destType, e.destType) << ch;
        EXPECT_EQ(c.destChannel, e.destChannel) << ch;
        EXPECT_EQ(c.codingProfile, e.codingProfile) << ch;
        EXPECT_EQ(c.inputGain, e.inputGain) << ch;
        EXPECT_EQ(c.outputGain, e.outputGain) << ch;
        EXPECT_EQ(c.description, e.description) << ch;
        EXPECT_EQ(c.keypanelPollingID, e.pollingID) << ch;
        EXPECT_EQ(c.keypanelPollingBaud, e.pollingBaud) << ch;
        EXPECT_EQ(c.vadThreshold, e.vadThreshold) << ch;
    }
}

TEST_F(ReplyParser, ChannelConfigSomeChannelsSomeSections)
{
    ChannelConfigData d;
    // 0x8005 names channels 15, 2 and 0, while 0x24 selects the gains (0x04) and the VAD threshold
    // (0x20). Data is stored at the channel's own number, so gaps in the mask leave default
    // entries.
    ASSERT_TRUE(ParseChannelConfig(sim::ChannelConfigPartB(s, 0x8005, 0x24), &d));
    EXPECT_EQ(d.channels, 0x8005u);
    EXPECT_EQ(d.sections, 0x24);
    EXPECT_EQ(d.channel[15].inputGain, s.channels[15].inputGain);
    EXPECT_EQ(d.channel[2].vadThreshold, s.channels[2].vadThreshold);
    EXPECT_EQ(d.channel[1].inputGain, 0) << "channel not in the reply";
    EXPECT_EQ(d.channel[0].destIPAddress, 0u) << "section not in the reply";
}

TEST_F(ReplyParser, DeviceStatusAllSections)
{
    DeviceStatusData d;
    // 0x0F includes both port sections. Port 0 comes from 0x01 and again from 0x08, which also
    // brings its destination port.
    ASSERT_TRUE(ParseDeviceStatus(sim::DeviceStatusPartB(s, 0x0F), &d));
    EXPECT_EQ(d.sections, 0x0F);
    EXPECT_EQ(d.ports, 0x3);
    EXPECT_EQ(d.firmwareVersion, s.firmwareVersion);
    EXPECT_EQ(d.gpioInputs, 0xA5u);
    EXPECT_EQ(d.gpioOutputs, 0x5Au);
    for (int p = 0; p < 2; ++p) {
        for (int i = 0; i < 11; ++i)
            EXPECT_EQ(d.port[p][i], s.ports[p].status[i]) << "port " << p << " value " << i;
    }
}

// Section 0x01 holds ten of the eleven port values. Index 8 has to be skipped while reading, or
// values 9 and 10 would each end up one place too early.
TEST_F(ReplyParser, DeviceStatusPortZeroSectionHasNoDestinationPort)
{
    DeviceStatusData d;
    ASSERT_TRUE(ParseDeviceStatus(sim::DeviceStatusPartB(s, 0x01), &d));
    EXPECT_EQ(d.ports, 0x1);
    EXPECT_EQ(d.port[0][8], 0u);
    for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 9, 10})
        EXPECT_EQ(d.port[0][i], s.ports[0].status[i]) << i;
}

TEST_F(ReplyParser, ChannelStatusEveryField)
{
    ChannelStatusData d;
    // All channels and sections are present, so each value is also checked for its place behind
    // the data of all lower channels.
    ASSERT_TRUE(ParseChannelStatus(sim::ChannelStatusPartB(s, 0xFFFF, 0x0F), &d));
    EXPECT_EQ(d.channels, 0xFFFFu);
    EXPECT_EQ(d.sections, 0x0F);
    for (int ch = 0; ch < 16; ++ch) {
        const auto& c = d.channel[ch];
        const auto& e = s.channels[ch];
        EXPECT_EQ(c.connectionAttempts, e.attempts);
        EXPECT_EQ(c.connectionDrops, e.drops);
        EXPECT_EQ(c.connectionOrigination, e.origination);
        EXPECT_EQ(c.connectionTermination, e.termination);
        EXPECT_EQ(c.connectionState, e.state);
        EXPECT_EQ(c.releaseReason, e.releaseReason);
        EXPECT_EQ(c.actualCodingProfile, e.profileInUse);
        EXPECT_EQ(c.connectionDuration, e.duration);
        EXPECT_EQ(c.statusWord1, e.statusWord);
        EXPECT_EQ(c.statusWord2, e.statusWord2);
        EXPECT_EQ(c.nominalPlayoutDelay, e.playout16[0]);
        EXPECT_EQ(c.playoutBufferSize, e.playout16[1]);
        EXPECT_EQ(c.averagePlayoutDelay, e.playout16[2]);
        EXPECT_EQ(c.missingSequencePackets, e.playout32[0]);
        EXPECT_EQ(c.replayedPackets, e.playout32[1]);
        EXPECT_EQ(c.playoutBufferUnderrun, e.playout32[2]);
        EXPECT_EQ(c.playoutBufferOverrun, e.playout32[3]);
        EXPECT_EQ(c.averageFrameJitter, e.jitter);
        // Listed in the order of the state's packets array. Swapping two names here would hide or
        // fake a swap in the parser, so keep the order when adding fields.
        const std::uint32_t packets[] = {c.voicePlayoutPacketsRx,      c.voicePlayoutPacketsTx,
                                         c.silenceSuppressedPacketsTx, c.packetInterarrivalTimeMin,
                                         c.packetInterarrivalTimeMax,  c.dtmfPlayoutPacketsRx,
                                         c.dtmfPlayoutPacketsTx,       c.silenceDetectionPacketsRx,
                                         c.silenceDetectionPacketsTx,  c.networkStatus,
                                         c.recentBandwidthUseRx,       c.recentBandwidthUseTx,
                                         c.averageBandwidthUseRx,      c.averageBandwidthUseTx};
        for (int i = 0; i < 14; ++i)
            EXPECT_EQ(packets[i], e.packets[i]) << ch << " packet value " << i;
        // The same pairing by position applies to the seven error counters.
        const std::uint32_t errors[] = {c.invalidHeaders,    c.dspToMicroOverflow, c.lostPackets,
                                        c.invalidMACAddress, c.invalidSSRC,        c.invalidPayload,
                                        c.invalidDestination};
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(errors[i], e.errors[i]) << ch << " error value " << i;
    }
}

TEST_F(ReplyParser, ChannelStatusConnectionSectionIsNineteenBytes)
{
    const Bytes b = sim::ChannelStatusPartB(s, 0x1, 0x01);
    // The header is 6 bytes, a 4-byte channel mask and a 2-byte section word, so one channel with
    // one section gives 6 + 19 = 25.
    ASSERT_EQ(b.size(), 6u + 19u);
    ChannelStatusData d;
    ASSERT_TRUE(ParseChannelStatus(b, &d));
    EXPECT_EQ(d.channel[0].statusWord2, s.channels[0].statusWord2);
}

TEST_F(ReplyParser, AuthTableUnscramblesNamesIntoTheLoginForm)
{
    // Forty characters leave no zero byte in the name itself; only the 41st byte of the field ends
    // it. This is the longest name the table can carry.
    s.accounts[2].user = std::string(40, 'z'); // a name filling its whole field
    s.accounts[2].rights = 0x8003;
    const Bytes b = sim::AuthTablePartB(s);
    // Five entries of 124 bytes: 2 for the rights, 41 for the name and 81 for the key, each text
    // counted with its end byte.
    ASSERT_EQ(b.size(), 620u);
    AuthTableData d;
    ASSERT_TRUE(ParseAuthTable(b, ScrambleKey(), &d));
    const auto key = ScrambleKey();
    for (std::size_t e = 0; e < 5; ++e) {
        EXPECT_EQ(d.entry[e].rights, s.accounts[e].rights) << e;
        std::string name;
        for (std::size_t i = 0; i < 40; ++i) {
            // The stored name is still XORed, but with the key starting at the name's first byte.
            // On the wire the key starts with the entry, two bytes earlier, so the first character
            // uses key[2] there and key[0] here. Simply copying the wire bytes would fail this
            // check.
            const char c = static_cast<char>(d.entry[e].user[i] ^ key[i % 4]);
            if (c == 0)
                break;
            name.push_back(c);
        }
        EXPECT_EQ(name, s.accounts[e].user) << e;
        // The end byte is a plain zero, not an XORed one, so the stored name is terminated as it
        // stands.
        EXPECT_EQ(d.entry[e].user[40], 0);
        // Unlike the name, the 80 key bytes are stored fully unscrambled and equal the state's
        // directly.
        EXPECT_TRUE(
            std::equal(s.accounts[e].key.begin(), s.accounts[e].key.end(), d.entry[e].key.begin()))
            << e;
        EXPECT_EQ(d.entry[e].key[80], 0);
    }
}

TEST_F(ReplyParser, SnmpConfig)
{
    // Any value other than 0 and 1 would do; it shows that the flag is normalised and not copied.
    s.useHostList = 7;
    SnmpConfigData d;
    ASSERT_TRUE(ParseSnmpConfig(sim::SnmpPartB(s), &d));
    EXPECT_EQ(d.sysName, "sim-system");
    EXPECT_EQ(d.sysLocation, "rack 3");
    EXPECT_EQ(d.contactInfo, "noc@example.invalid");
    EXPECT_EQ(d.readCommunity, "public");
    EXPECT_EQ(d.writeCommunity, "private");
    EXPECT_EQ(d.trapCommunity, "public");
    EXPECT_EQ(d.useHostList, 1u) << "non-zero is stored as 1";
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(d.validHosts[i], s.validHosts[i]);
        EXPECT_EQ(d.trapTargets[i], s.trapTargets[i]);
    }
}

// Every rejected reply leaves the output as it was; each case starts from a good reply.
struct Rejection
{
    // Printed when a case fails, since the loop is the same for all of them.
    std::string name;
    // Builds one bad reply from the given state and returns whether the parser accepted it, so
    // false is the wanted result.
    std::function<bool(SimDeviceState&)> parse;
};

// Works on its own copy. n must not exceed the size, because the unsigned subtraction would wrap
// to a huge length.
Bytes Cut(Bytes b, std::size_t n)
{
    b.resize(b.size() - n);
    return b;
}

// Appends zeros, so the added bytes hold nothing odd and only the length can cause the refusal.
Bytes Grow(Bytes b, std::size_t n)
{
    b.resize(b.size() + n, 0);
    return b;
}

// Parses into a default struct and compares it with a copy taken before. This catches a parser
// that stores the first fields and only then finds the fault. Acceptance is returned rather than
// checked, so that the caller can name the case. Data needs a default constructor and operator==.
template <typename Data, typename Parse> bool Untouched(const Bytes& b, Parse parse)
{
    Data d;
    Data before = d;
    const bool accepted = parse(b, &d);
    EXPECT_TRUE(d == before);
    return accepted;
}

bool Identify(const Bytes& b)
{
    return Untouched<DiscoveryData>(b, ParseIdentify);
}
// The lambda supplies the sender address, so that this parser fits the two-argument call in
// Untouched. Its value plays no part in a refusal.
bool DevCfg(const Bytes& b)
{
    return Untouched<DeviceConfigData>(
        b, [](const Bytes& x, DeviceConfigData* d) { return ParseDeviceConfig(x, 1, d); });
}
bool ChCfg(const Bytes& b)
{
    return Untouched<ChannelConfigData>(b, ParseChannelConfig);
}
bool DevSt(const Bytes& b)
{
    return Untouched<DeviceStatusData>(b, ParseDeviceStatus);
}
bool ChSt(const Bytes& b)
{
    return Untouched<ChannelStatusData>(b, ParseChannelStatus);
}
// Binds the scramble key in the same way, as the parser cannot check the end bytes without it.
bool Auth(const Bytes& b)
{
    return Untouched<AuthTableData>(
        b, [](const Bytes& x, AuthTableData* d) { return ParseAuthTable(x, ScrambleKey(), d); });
}
bool Snmp(const Bytes& b)
{
    return Untouched<SnmpConfigData>(b, ParseSnmpConfig);
}

TEST_F(ReplyParser, RejectionRules)
{
    // Needed by the two auth cases: the faulty byte must be scrambled like its neighbours, or it
    // would not decode to the intended value.
    const auto key = ScrambleKey();
    const Rejection cases[] = {
        {"identify v0 of 89",
         [](auto& st) { return Identify(Cut(WithIdentifyVersion(st, 0), 1)); }},
        {"identify of 1 byte", [](auto&) { return Identify(Bytes{0}); }},
        {"identify v1 of 217",
         [](auto& st) { return Identify(Cut(WithIdentifyVersion(st, 1), 1)); }},
        {"identify v2 of 216",
         [](auto& st) { return Identify(Cut(WithIdentifyVersion(st, 2), 1)); }},
        {"identify v1 claimed in 90 bytes",
         [](auto& st) {
             Bytes b = WithIdentifyVersion(st, 0);
             // The length still fits version 0, but the version now promises 218 bytes. The size
             // has to be judged by the version that the reply states.
             b[1] = 1;
             return Identify(b);
         }},
        {"device config empty", [](auto&) { return DevCfg(Bytes{}); }},
        {"device config one byte", [](auto&) { return DevCfg(Bytes{0}); }},
        {"device config short",
         [](auto& st) { return DevCfg(Cut(sim::DeviceConfigPartB(st, 0x3F), 1)); }},
        {"device config long",
         [](auto& st) { return DevCfg(Grow(sim::DeviceConfigPartB(st, 0x3F), 1)); }},
        {"device config unknown section",
         [](auto& st) {
             Bytes b = sim::DeviceConfigPartB(st, 0x10);
             // Adds a bit outside 0x3F and no bytes. The length of an unknown section cannot be
             // computed, so the reply is refused even though the known part is complete.
             b[1] |= 0x40;
             return DevCfg(b);
         }},
        {"device config description unterminated",
         [](auto& st) {
             Bytes b = sim::DeviceConfigPartB(st, 0x04);
             // With section 0x04 alone, the last byte of the reply is also the last byte of the
             // description. Here a full field is an error, unlike the name in an identify reply.
             b.back() = 'x';
             return DevCfg(b);
         }},
        {"device config port mask with no ports behind",
         [](auto&) {
             // Section 0x20 with mask 0x0003 asks for two blocks of 10 bytes, and none follow.
             return DevCfg(Bytes{0, 0x20, 0, 0x03});
         }},
        {"channel config short",
         [](auto& st) { return ChCfg(Cut(sim::ChannelConfigPartB(st, 0xFFFF, 0x3F), 1)); }},
        {"channel config long",
         [](auto& st) { return ChCfg(Grow(sim::ChannelConfigPartB(st, 0x3, 0x3F), 3)); }},
        {"channel config mask beyond 16",
         [](auto& st) {
             Bytes b = sim::ChannelConfigPartB(st, 0x1, 0x02);
             // Byte 1 holds bits 16 to 23 of the channel mask, so 0x01 is channel 16, the first
             // one past the 16 supported.
             b[1] = 0x01; // channel 16
             return ChCfg(b);
         }},
        {"channel config unknown section",
         [](auto& st) {
             Bytes b = sim::ChannelConfigPartB(st, 0x1, 0x02);
             // Byte 4 is the high half of the section word, so this sets 0x8000. Both halves have
             // to be checked for unknown bits.
             b[4] = 0x80;
             return ChCfg(b);
         }},
        {"channel config second description unterminated",
         [](auto& st) {
             Bytes b = sim::ChannelConfigPartB(st, 0x3, 0x08);
             // The last byte belongs to channel 1. The description of channel 0 is good and read
             // first, so this case fails if channels are stored before the whole reply has been
             // checked.
             b.back() = 'x';
             return ChCfg(b);
         }},
        {"channel config header only",
         [](auto&) {
             // Five bytes are one short of the 6-byte header, so the section word cannot be read.
             return ChCfg(Bytes{0, 0, 0, 1, 0});
         }},
        {"device status short",
         [](auto& st) { return DevSt(Cut(sim::DeviceStatusPartB(st, 0x0F), 1)); }},
        {"device status long",
         [](auto& st) { return DevSt(Grow(sim::DeviceStatusPartB(st, 0x01), 4)); }},
        {"device status firmware unterminated",
         [](auto& st) {
             Bytes b = sim::DeviceStatusPartB(st, 0x02);
             // The firmware text is the only section here, so this overwrites its end byte.
             b.back() = 'x';
             return DevSt(b);
         }},
        {"device status unknown section",
         [](auto& st) {
             Bytes b = sim::DeviceStatusPartB(st, 0x04);
             // 0x10 is the first bit above the four known status sections.
             b[1] |= 0x10;
             return DevSt(b);
         }},
        {"channel status short",
         [](auto& st) { return ChSt(Cut(sim::ChannelStatusPartB(st, 0xFFFF, 0x0F), 1)); }},
        {"channel status 17-byte connection section",
         [](auto& st) { return ChSt(Cut(sim::ChannelStatusPartB(st, 0x1, 0x01), 2)); }},
        {"channel status long",
         [](auto& st) { return ChSt(Grow(sim::ChannelStatusPartB(st, 0x1, 0x01), 1)); }},
        {"channel status mask beyond 16",
         [](auto& st) {
             Bytes b = sim::ChannelStatusPartB(st, 0x1, 0x08);
             // The top bit of the first byte is channel 31, the far end of the mask, as opposed to
             // channel 16 in the configuration case.
             b[0] = 0x80;
             return ChSt(b);
         }},
        {"channel status unknown section",
         [](auto& st) {
             Bytes b = sim::ChannelStatusPartB(st, 0x1, 0x08);
             // Sets an unknown bit beside the valid 0x08, so one known section does not excuse the
             // other.
             b[5] |= 0x10;
             return ChSt(b);
         }},
        {"auth table of 619", [](auto& st) { return Auth(Cut(sim::AuthTablePartB(st), 1)); }},
        {"auth table of 621", [](auto& st) { return Auth(Grow(sim::AuthTablePartB(st), 1)); }},
        {"auth user name unterminated",
         [key](auto& st) {
             Bytes b = sim::AuthTablePartB(st);
             // Offset 3 * 124 + 2 + 40 = 414 is the end byte of entry 3's name. XORing with key[42
             // % 4], which is key[2], makes it decode to 'x' instead of 0.
             b[3 * 124 + 2 + 40] = static_cast<std::uint8_t>('x' ^ key[(2 + 40) % 4]);
             return Auth(b);
         }},
        {"auth key unterminated",
         [key](auto& st) {
             Bytes b = sim::AuthTablePartB(st);
             // Offset 4 * 124 + 123 = 619 is the very last byte, the end of entry 4's key. All
             // earlier entries are good, so nothing may have been stored before this one is
             // checked.
             b[4 * 124 + 123] = static_cast<std::uint8_t>(1 ^ key[123 % 4]);
             return Auth(b);
         }},
        {"snmp of 538", [](auto& st) { return Snmp(Cut(sim::SnmpPartB(st), 1)); }},
        {"snmp of 540", [](auto& st) { return Snmp(Grow(sim::SnmpPartB(st), 1)); }},
        {"snmp community unterminated",
         [](auto& st) {
             Bytes b = sim::SnmpPartB(st);
             // Three texts of 101 bytes come first, so 303 + 64 = 367 is the last byte of the
             // 65-byte read community.
             b[3 * 101 + 64] = 'x';
             return Snmp(b);
         }},
    };
    for (const auto& c : cases) {
        // Each case gets a new state, because parse takes it by non-const reference and may change
        // it.
        SimDeviceState st = sim::MakeSampleState(4);
        EXPECT_FALSE(c.parse(st)) << c.name;
    }
}

TEST_F(ReplyParser, EmptyMasksAreAnEmptyReply)
{
    ChannelStatusData cs;
    // Six zero bytes are a bare header: no channel and no section, so nothing is expected behind
    // it. One byte fewer is refused in the rejection table.
    EXPECT_TRUE(ParseChannelStatus(Bytes{0, 0, 0, 0, 0, 0}, &cs));
    ChannelConfigData cc;
    EXPECT_TRUE(ParseChannelConfig(Bytes{0, 0, 0, 0, 0, 0}, &cc));
    // Channels named but no section: the channels carry nothing, which is still exact.
    EXPECT_TRUE(ParseChannelConfig(Bytes{0, 0, 0, 3, 0, 0}, &cc));
    // The mask is stored although no values came with it, so a set channel bit alone does not mean
    // that the channel has data; the sections must be tested too.
    EXPECT_EQ(cc.channels, 3u);
    DeviceStatusData ds;
    // The device status header is just the 2-byte section word, as its port mask belongs to a
    // section.
    EXPECT_TRUE(ParseDeviceStatus(Bytes{0, 0}, &ds));
}

} // namespace
} // namespace lumo

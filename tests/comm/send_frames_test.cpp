// The frames the engine sends for a change of each group, as the fake device receives them,
// and what the device holds afterwards.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/lumsettings.h"
#include "model/scramble.h"
#include "send_testutil.h"
#include "support/casename.h"

namespace lumo {
namespace {

using test::Bytes;
using test::Drive;
using test::MakeSendDevice;
using test::SendSim;

// Checks byte for byte what the engine sends for an edited working copy, and that the fake device
// then holds the new values. The table test edits one group per row, runs a whole send and
// compares frame types, sequence numbers and the one payload between login and Commit. The
// SendFramesRun tests cover sends that leave something out, and the authentication table, which
// has to be unscrambled before it can be compared. Run keeps the device and the final state in the
// fixture and returns the frames, because its fake device is gone when it returns.
struct FrameCase
{
    const char* name;
    std::uint8_t type;
    std::function<void(CLUMDevice&)> edit;
    // Types and sequence numbers of every frame after the greeting, in order.
    std::vector<std::pair<std::uint16_t, std::uint16_t>> frames;
    // The payload of the one message under test (type frames[1].first), built by hand.
    std::function<std::vector<std::uint8_t>(const CLUMDevice&)> payload;
    // Runs after the send on the fake device's state, to show that the payload was understood and
    // not just well formed.
    std::function<void(const sim::SimDeviceState&)> check;
};

using Pairs = std::vector<std::pair<std::uint16_t, std::uint16_t>>;
// Login is type 1, Commit 6 and Finish 7, with sequence numbers counting from 1; the 0 is a
// placeholder for the group's message.
const Pairs kWithOne = {{1, 1}, {0, 2}, {6, 3}, {7, 4}}; // type of [1] filled per case

Pairs WithMessage(std::uint16_t type)
{
    Pairs p = kWithOne;
    p[1].first = type;
    return p;
}

std::string Repeat(char c, std::size_t n)
{
    return std::string(n, c);
}

class SendFrames : public ::testing::TestWithParam<int>
{
};

// The payload functions get the device after the edit and read the unedited fields from it,
// because a section goes out whole even when one of its fields changed. Each section has a bit in
// the mask at the front of the message.
std::vector<FrameCase> Cases()
{
    // In the description row the two UTF-8 bytes C3 A4 become the single byte E4. With 62 of the
    // 70 x's that makes 63 characters, which leaves room for a closing zero in the 64-byte field.
    return {
        {"network settings", 0, [](CLUMDevice& d) { d.SetNetmask(0xFFFFFF80, true); },
         WithMessage(2),
         [](const CLUMDevice& d) {
             // Only the netmask was edited, yet the address and gateway travel with it under the
             // same bit, 0x01.
             return Bytes{}
                 .U16(0x01)
                 .U32(d.GetConfigIPAddress())
                 .U32(0xFFFFFF80)
                 .U32(d.GetGateway())
                 .v;
         },
         [](const sim::SimDeviceState& s) { EXPECT_EQ(s.netmask, 0xFFFFFF80u); }},
        {"description cut to 63 characters, 8-bit", 0,
         [](CLUMDevice& d) { d.SetDescription("\xC3\xA4" + Repeat('x', 70), true); },
         WithMessage(2),
         [](const CLUMDevice&) { return Bytes{}.U16(0x04).Text("\xE4" + Repeat('x', 62), 64).v; },
         [](const sim::SimDeviceState& s) { EXPECT_EQ(s.description, "\xE4" + Repeat('x', 62)); }},
        {"GPIO and Ethernet", 2,
         [](CLUMDevice& d) {
             d.SetGPIOKeypanel(6, true);
             d.SetEthernetState(3, true);
         },
         WithMessage(2),
         [](const CLUMDevice& d) {
             // 0x18 is two section bits, 0x08 and 0x10. The three GPIO fields come first, then the
             // Ethernet state, although only the keypanel and the Ethernet state were edited.
             return Bytes{}.U16(0x18).U8(d.GetGPIOMode()).U8(6).U32(d.GetGPIOIPAddress()).U8(3).v;
         },
         [](const sim::SimDeviceState& s) {
             EXPECT_EQ(s.gpioKeypanel, 6);
             EXPECT_EQ(s.ethernetState, 3);
         }},
        {"pass-through, one port", 0, [](CLUMDevice& d) { d.SetPTBaudRate(0, 9600, true); },
         WithMessage(2),
         [](const CLUMDevice& d) { return Bytes{}.U16(0x02).U32(d.GetPTIPAddress(0)).U32(9600).v; },
         [](const sim::SimDeviceState& s) { EXPECT_EQ(s.ports[0].baudRate, 9600u); }},
        {"pass-through, several ports", 4, [](CLUMDevice& d) { d.SetPTDestPort(1, 1, true); },
         WithMessage(2),
         [](const CLUMDevice& d) {
             // With several ports a port mask follows the section bit: 0x0002 is bit 1, so only
             // port 1's fields come after it. This form carries the destination port, which the
             // one-port form under 0x02 does not.
             return Bytes{}
                 .U16(0x20)
                 .U16(0x0002)
                 .U32(d.GetPTIPAddress(1))
                 .U16(1)
                 .U32(d.GetPTBaudRate(1))
                 .v;
         },
         [](const sim::SimDeviceState& s) { EXPECT_EQ(s.ports[1].destPort, 1); }},
        {"one channel gain", 0, [](CLUMDevice& d) { d.GetChannel(2)->SetInputGain(-3, true); },
         WithMessage(3),
         [](const CLUMDevice& d) {
             // The channel mask 0x00000004 is 1 << 2, for channel 2. The gain -3 goes as one byte,
             // 256 - 3 = 253 = 0xFD, and the unedited output gain goes with it.
             return Bytes{}
                 .U32(0x00000004)
                 .U16(0x04)
                 .U8(0xFD)
                 .U8(static_cast<std::uint8_t>(d.GetChannel(2)->GetOutputGain()))
                 .v;
         },
         [](const sim::SimDeviceState& s) { EXPECT_EQ(s.channels[2].inputGain, -3); }},
        {"channels, every section", 4,
         [](CLUMDevice& d) {
             d.GetChannel(0)->SetDestIPAddress(0x7F000009, true);
             d.GetChannel(0)->SetVADThreshold(-41, true);
             d.GetChannel(15)->SetCodingProfile(3, true);
             d.GetChannel(15)->SetDescription("Talkback", true);
             d.GetChannel(15)->SetKeypanelPollingBaud(76800, true);
         },
         WithMessage(3),
         [](const CLUMDevice& d) {
             const CLUMChannel& c0 = *d.GetChannel(0);
             const CLUMChannel& c15 = *d.GetChannel(15);
             // 0x00008001 has bits 0 and 15 set, and the two channels follow in that order, each
             // with its own section mask. Channel 0 has 0x21, that is 0x01 for the destination and
             // 0x20 for the threshold. Channel 15 has 0x1A, three bits for profile, description
             // and polling. The threshold -41 goes as 16 bits, 65536 - 41 = 0xFFD7.
             return Bytes{}
                 .U32(0x00008001)
                 .U16(0x21)
                 .U32(0x7F000009)
                 .U8(c0.GetDestType())
                 .U8(c0.GetDestChannel())
                 .U16(static_cast<std::uint16_t>(-41))
                 .U16(0x1A)
                 .U8(3)
                 .Text("Talkback", 64)
                 .U8(c15.GetKeypanelPollingID())
                 .U32(76800)
                 .v;
         },
         [](const sim::SimDeviceState& s) {
             EXPECT_EQ(s.channels[0].vadThreshold, -41);
             EXPECT_EQ(s.channels[15].description, "Talkback");
             EXPECT_EQ(s.channels[15].pollingBaud, 76800u);
         }},
        {"SNMP, texts cut to their fields", 0,
         [](CLUMDevice& d) {
             d.SetSysName(Repeat('n', 120), true);
             d.SetReadCommunity(Repeat('r', 80), true);
             d.SetUseHostList(7, true);
             d.SetTrapTarget(4, 0x7F000063, true);
         },
         WithMessage(5),
         [](const CLUMDevice& d) {
             // This message has no mask: the whole group goes, edited or not. Texts are cut to one
             // less than their field, so 120 characters become 100 in 101 bytes and 80 become 64
             // in 65. The host list switch, set to 7, goes as 1.
             Bytes b;
             b.Text(Repeat('n', 100), 101)
                 .Text(d.GetSysLocation(), 101)
                 .Text(d.GetContactInfo(), 101)
                 .Text(Repeat('r', 64), 65)
                 .Text(d.GetWriteCommunity(), 65)
                 .Text(d.GetTrapCommunity(), 65)
                 .U8(1);
             for (int i = 0; i < 5; ++i)
                 b.U32(d.GetValidHost(i));
             // Five entries go whatever was edited; only the last differs from the device's other
             // targets.
             for (int i = 0; i < 5; ++i)
                 b.U32(i == 4 ? 0x7F000063 : d.GetTrapTarget(i));
             return b.v;
         },
         [](const sim::SimDeviceState& s) {
             EXPECT_EQ(s.sysName, Repeat('n', 100));
             EXPECT_EQ(s.useHostList, 1);
             EXPECT_EQ(s.trapTargets[4], 0x7F000063u);
         }},
    };
}

TEST_P(SendFrames, ExactFramesAndTheDeviceAdoptsThem)
{
    const FrameCase c = Cases()[static_cast<std::size_t>(GetParam())];
    SCOPED_TRACE(c.name);
    SendSim sim(c.type);
    const std::uint32_t address = sim.Start();
    ASSERT_NE(address, 0u);
    auto device = MakeSendDevice(address, c.type);
    // The edit must be in place before the start, since the engine builds its messages from this
    // device.
    c.edit(*device);

    FakeClock clock;
    ScopedClock useClock(clock);
    CLUMProgressInfo progress;
    CLumSettings settings;
    CSendEngine engine(&progress, settings);
    ASSERT_TRUE(engine.SetDevice(device.get(), 0));
    engine.PostCommand({kEngineStart});
    ASSERT_EQ(Drive(engine, clock), kSendComplete) << progress.GetData().text;

    const std::vector<sim::SimFrame> frames = sim.tcp.Frames();
    // Must stop the test on a mismatch, because the loop and the checks below index both lists by
    // position.
    ASSERT_EQ(frames.size(), c.frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i].type, c.frames[i].first) << i;
        EXPECT_EQ(frames[i].sequence, c.frames[i].second) << i;
    }
    EXPECT_EQ(frames[0].payload.size(), 82u);
    EXPECT_EQ(frames[1].payload, c.payload(*device));
    // Commit and Finish are bare headers; the changes are all in the message before them.
    EXPECT_TRUE(frames[2].payload.empty());
    EXPECT_TRUE(frames[3].payload.empty());
    EXPECT_EQ(sim.tcp.Commits(), 1u);
    c.check(sim.device.GetState());
}

INSTANTIATE_TEST_SUITE_P(EveryGroup, SendFrames,
                         ::testing::Range(0, static_cast<int>(Cases().size())), [](const auto& p) {
                             return test::CaseName(Cases()[static_cast<std::size_t>(p.param)].name);
                         });

class SendFramesRun : public ::testing::Test
{
protected:
    // Uses EXPECT throughout because the framework's ASSERT macros work only in functions that
    // return void. Frames and state are copied out before the local fake device goes.
    std::vector<sim::SimFrame> Run(std::uint8_t type, const std::function<void(CLUMDevice&)>& edit)
    {
        SendSim sim(type);
        const std::uint32_t address = sim.Start();
        EXPECT_NE(address, 0u);
        device = MakeSendDevice(address, type);
        edit(*device);
        FakeClock clock;
        ScopedClock useClock(clock);
        CLUMProgressInfo progress;
        CSendEngine engine(&progress, settings);
        EXPECT_TRUE(engine.SetDevice(device.get(), 0));
        engine.PostCommand({kEngineStart});
        EXPECT_EQ(Drive(engine, clock), kSendComplete) << progress.GetData().text;
        state = sim.device.GetState();
        return sim.tcp.Frames();
    }

    // A test that needs other settings changes them before it calls Run, which builds the engine
    // from them.
    CLumSettings settings;
    // Kept after Run so that a test can compare the frames with the device they were built from;
    // another Run replaces it.
    std::unique_ptr<CLUMDevice> device;
    sim::SimDeviceState state;
};

TEST_F(SendFramesRun, NothingPendingSendsLoginCommitFinish)
{
    const auto frames = Run(0, [](CLUMDevice&) {});
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].type, kSendLogin);
    EXPECT_EQ(frames[1].type, kSendCommit);
    // The sequence has no gap for the group message left out: Commit takes 2 and Finish 3.
    EXPECT_EQ(frames[1].sequence, 2);
    EXPECT_EQ(frames[2].type, kSendFinish);
    EXPECT_EQ(frames[2].sequence, 3);
}

TEST_F(SendFramesRun, DestinationPortAloneOnAOnePortDeviceSendsNoDeviceMessage)
{
    // The one-port section holds only an address and a baud rate, so this edit has no field to
    // travel in and the send goes straight to the Commit.
    const auto frames = Run(0, [](CLUMDevice& d) { d.SetPTDestPort(0, 1, true); });
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[1].type, kSendCommit);
}

TEST_F(SendFramesRun, HiddenAuxiliaryChannelIsNeverSent)
{
    settings.SetHideLUMOWrenAuxChannel(true);
    // Both channels are edited, so the missing second one is due to the setting and not to a lack
    // of changes.
    const auto frames = Run(1, [](CLUMDevice& d) {
        d.GetChannel(0)->SetOutputGain(4, true);
        d.GetChannel(1)->SetOutputGain(5, true);
    });
    ASSERT_EQ(frames.size(), 4u);
    ASSERT_EQ(frames[1].type, kSendChannels);
    // The channel mask is 1, for channel 0 alone, followed by the gain section with the unedited
    // input gain 0 and the new output gain 4.
    EXPECT_EQ(frames[1].payload, Bytes{}.U32(1).U16(0x04).U8(0).U8(4).v);
    // Compared with the sample state the fake device starts from, to show that the 5 never
    // arrived.
    EXPECT_EQ(state.channels[1].outputGain, sim::MakeSampleState(1).channels[1].outputGain);
}

TEST_F(SendFramesRun, AuthenticationTableGoesWholeAndScrambled)
{
    // Entry 2 gets a plain text password and entry 4 an already encoded one of 80 raw bytes, so
    // both values of the encoded flag appear.
    const auto frames = Run(0, [](CLUMDevice& d) {
        d.GetAuthEntry(2)->SetUser("op\xC3\xA9rateur", true);
        d.GetAuthEntry(2)->SetPassword("pw2", true);
        d.GetAuthEntry(2)->SetRights(0x8003, true);
        const std::vector<std::uint8_t> encoded(80, 0x33);
        d.GetAuthEntry(4)->SetPasswordRaw(encoded, true);
        d.GetAuthEntry(4)->SetRights(0x8001, true);
    });
    ASSERT_EQ(frames.size(), 4u);
    ASSERT_EQ(frames[1].type, kSendAuthTable);
    // Scramble works in place, hence the copy. Run over the bytes as sent, it gives back the plain
    // table.
    std::vector<std::uint8_t> plain = frames[1].payload;
    // Five entries of 125 bytes make 625. This must hold before the pointers below step through
    // the table.
    ASSERT_EQ(plain.size(), 625u);
    Scramble(plain);
    for (std::size_t i = 0; i < 5; ++i) {
        // An entry is the rights in two bytes, high byte first, the encoded flag at 2, the user
        // from 3 and the password from 44. Bytes 43 and 124 stay zero, so each text has an end
        // even when its field is full.
        const std::uint8_t* entry = plain.data() + i * 125;
        const CAuthEntry& a = *device->GetAuthEntry(i);
        EXPECT_EQ((entry[0] << 8) | entry[1], a.GetRights()) << i;
        EXPECT_EQ(entry[2], a.IsPasswordEncoded() ? 1 : 0) << i;
        EXPECT_EQ(entry[43], 0) << i;
        EXPECT_EQ(entry[124], 0) << i;
    }
    const std::uint8_t* third = plain.data() + 2 * 125;
    // Reading up to the first zero works for text. The é, two bytes in UTF-8, arrives as the
    // single byte E9.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(third + 3)), "op\xE9rateur");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(third + 44)), "pw2");
    const std::uint8_t* fifth = plain.data() + 4 * 125;
    // An encoded password is compared over its full 80 bytes, 44 to 123, since it is raw data and
    // not a text that ends at a zero.
    EXPECT_EQ(std::vector<std::uint8_t>(fifth + 44, fifth + 124),
              std::vector<std::uint8_t>(80, 0x33));

    EXPECT_EQ(state.accounts[2].user, "op\xE9rateur");
    EXPECT_EQ(state.accounts[2].password, "pw2");
    EXPECT_EQ(state.accounts[2].rights, 0x8003);
    EXPECT_EQ(state.accounts[4].key[0], 0x33);
}

} // namespace
} // namespace lumo

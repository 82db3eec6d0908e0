/*
 * Checks the set of 176 change flags that is carried between a device, a profile and the
 * operations on the set itself. Words 0 to 15 belong to the device and its two pass-through ports;
 * words 16 to 175 hold ten channel attributes of 16 channels each, so a channel's word is 16 +
 * attribute * 16 + channel. The tests build a set from word numbers, run one operation or a trip
 * through a device or profile, and compare the complete list of set words, so a stray flag fails
 * as surely as a missing one.
 */
#include "comm/lumattributeflags.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/lumdevice.h"
#include "platform/profile.h"

namespace lumo {
namespace {

using Flags = CLUMAttributeFlags;

// The list comes out in ascending order, so expected lists must be written in ascending order too.
std::vector<std::size_t> SetWords(const Flags& flags)
{
    std::vector<std::size_t> words;
    for (std::size_t i = 0; i < Flags::kWordCount; ++i)
        if (flags.GetWord(i))
            words.push_back(i);
    return words;
}

// Order and repeats do not matter here. The result of SetWord is not looked at, and a number above
// 175 is refused, so such a number would silently be missing from the set.
Flags With(std::initializer_list<std::size_t> words)
{
    Flags flags;
    for (std::size_t w : words)
        flags.SetWord(w, true);
    return flags;
}

struct OperationCase
{
    const char* name;
    Flags start;
    // Works in place on a copy of start, so cases can share one starting set.
    std::function<void(Flags&)> operation;
    std::vector<std::size_t> expected;
};

// The second argument is a count, not an end: Range(1, 4) is 1, 2, 3, 4.
std::vector<std::size_t> Range(std::size_t first, std::size_t count)
{
    std::vector<std::size_t> words;
    for (std::size_t i = 0; i < count; ++i)
        words.push_back(first + i);
    return words;
}

// The words of the first channels in all ten attributes. For 3 channels that is 16, 17, 18, then
// 32, 33, 34, and so on to 160, 161, 162: 30 words.
std::vector<std::size_t> ChannelWords(std::size_t channels)
{
    std::vector<std::size_t> words;
    // The attribute has to be the outer loop to give the ascending order that SetWords returns.
    for (std::size_t attribute = 0; attribute < 10; ++attribute)
        for (std::size_t ch = 0; ch < channels; ++ch)
            words.push_back(16 + attribute * 16 + ch);
    return words;
}

TEST(AttributeFlags, OperationsTable)
{
    // Three device words and two channel words, 19 and 175, so that each operation shows what it
    // does to either part.
    const Flags some = With({0, 5, 14, 16 + 3, 160 + 15});
    // The device words missing from the set above: 1 to 4, 6 to 13 and 15. Words 19 and 175 follow
    // because inverting the device part must leave channels alone.
    std::vector<std::size_t> invertedDevice = Range(1, 4);
    for (std::size_t w : {6, 7, 8, 9, 10, 11, 12, 13, 15})
        invertedDevice.push_back(w);
    invertedDevice.push_back(19);
    invertedDevice.push_back(175);

    // The first argument of the setters picks the action: 0 clears, -1 inverts, and 1 or 7 sets.
    // The second argument of SetChannels is a count, so 3 covers channels 0, 1 and 2, and 99 is
    // cut to 16.
    const std::vector<OperationCase> cases = {
        {"reset", some, [](Flags& f) { f.Reset(); }, {}},
        {"device on", Flags{}, [](Flags& f) { f.SetDevice(1); }, Range(0, 16)},
        {"device any non-zero is on", Flags{}, [](Flags& f) { f.SetDevice(7); }, Range(0, 16)},
        {"device off keeps channels", some, [](Flags& f) { f.SetDevice(0); }, {19, 175}},
        {"device invert", some, [](Flags& f) { f.SetDevice(-1); }, invertedDevice},
        {"device invert twice",
         some,
         [](Flags& f) {
             f.SetDevice(-1);
             f.SetDevice(-1);
         },
         {0, 5, 14, 19, 175}},
        {"channels 0..3 on", Flags{}, [](Flags& f) { f.SetChannels(1, 3); }, ChannelWords(3)},
        {"channels beyond 16 are clamped", Flags{}, [](Flags& f) { f.SetChannels(1, 99); },
         ChannelWords(16)},
        {"channels off leaves device words",
         some,
         [](Flags& f) { f.SetChannels(0, 16); },
         {0, 5, 14}},
        {"all invert", Flags{}, [](Flags& f) { f.SetAll(-1); }, Range(0, 176)},
        {"all off", some, [](Flags& f) { f.SetAll(0); }, {}},
        {"diff with itself is empty", some, [&](Flags& f) { f.Diff(some); }, {}},
        {"diff",
         some,
         [](Flags& f) {
             // Diff keeps what is in exactly one of the sets: 0 and 175 are in both and drop out,
             // 1 comes in from the argument, and 5, 14 and 19 stay.
             f.Diff(With({0, 1, 175}));
         },
         {1, 5, 14, 19}},
        {"intersect with empty is empty", some, [](Flags& f) { f.Intersect(Flags{}); }, {}},
        {"intersect",
         some,
         [](Flags& f) {
             // Word 20 is in the argument only and must not appear; 5 and 19 are in both.
             f.IntersectWith(With({5, 19, 20}));
         },
         {5, 19}},
        {"assign", Flags{}, [&](Flags& f) { f.Assign(some); }, {0, 5, 14, 19, 175}},
    };
    for (const OperationCase& c : cases) {
        Flags flags = c.start;
        c.operation(flags);
        EXPECT_EQ(SetWords(flags), c.expected) << c.name;
    }
}

// A setter returns whether it changed the flag, so setting the same value twice gives true, then
// false. An index out of range also gives false and must leave every word as it was.
TEST(AttributeFlags, SettersCompareAndSetAndRefuseOutOfRange)
{
    Flags flags;
    EXPECT_TRUE(flags.SetGroup1(true));
    EXPECT_FALSE(flags.SetGroup1(true));
    EXPECT_TRUE(flags.GetNetmask());
    // Each port group has two words, starting at 4 for A, 6 for B and 8 for C, so port 1 of group
    // B is word 7.
    EXPECT_TRUE(flags.SetPortGroupB(1, true));
    EXPECT_TRUE(flags.GetWord(7));
    // Without the range check, port 2 of group A would land on word 6, the first of group B.
    EXPECT_FALSE(flags.SetPortGroupA(2, true));
    EXPECT_FALSE(flags.GetPTIPAddress(2));
    EXPECT_TRUE(flags.SetKeypanelPollingBaud(15, true));
    EXPECT_TRUE(flags.GetWord(175));
    // Channels run from 0 to 15; index 16 would run into the words of the next attribute.
    EXPECT_FALSE(flags.SetDestType(16, true));
    EXPECT_FALSE(flags.GetDestType(16));
    EXPECT_FALSE(flags.SetWord(176, true));
    // Clearing a set flag is a change as well, hence true. Words 7 and 175 are what remains.
    EXPECT_TRUE(flags.SetGroup1(false));
    EXPECT_EQ(SetWords(flags), (std::vector<std::size_t>{7, 175}));

    // Each setter lands on its own word.
    struct Named
    {
        std::function<bool(Flags&)> set;
        std::size_t word;
    };
    // The channel setters use channel 2, not 0, so that one ignoring its index would show. The
    // word is the attribute's first plus 2: 16 + 2 = 18, 48 + 2 = 50, up to 144 + 2 = 146.
    const std::vector<Named> setters = {
        {[](Flags& f) { return f.SetGroup0(true); }, 0},
        {[](Flags& f) { return f.SetGroup2(true); }, 2},
        {[](Flags& f) { return f.SetGroup3(true); }, 3},
        {[](Flags& f) { return f.SetPortGroupA(1, true); }, 5},
        {[](Flags& f) { return f.SetPortGroupC(0, true); }, 8},
        {[](Flags& f) { return f.SetGroup10(true); }, 10},
        {[](Flags& f) { return f.SetGroup11(true); }, 11},
        {[](Flags& f) { return f.SetGroup12(true); }, 12},
        {[](Flags& f) { return f.SetGroup13(true); }, 13},
        {[](Flags& f) { return f.SetSNMP(true); }, 14},
        {[](Flags& f) { return f.SetAuthTable(true); }, 15},
        {[](Flags& f) { return f.SetDestIPAddress(2, true); }, 18},
        {[](Flags& f) { return f.SetDestChannel(2, true); }, 50},
        {[](Flags& f) { return f.SetCodingProfile(2, true); }, 66},
        {[](Flags& f) { return f.SetVADThreshold(2, true); }, 82},
        {[](Flags& f) { return f.SetInputGain(2, true); }, 98},
        {[](Flags& f) { return f.SetOutputGain(2, true); }, 114},
        {[](Flags& f) { return f.SetChannelDescription(2, true); }, 130},
        {[](Flags& f) { return f.SetKeypanelPollingID(2, true); }, 146},
    };
    for (const Named& s : setters) {
        Flags one;
        EXPECT_TRUE(s.set(one));
        EXPECT_EQ(SetWords(one), std::vector<std::size_t>{s.word}) << s.word;
    }
}

// GoogleTest builds this anew for each test, so change marks do not carry over. Eight channels and
// one port leave room to address channels 8 and up and port 1, which the flags must ignore.
class AttributeFlagsDevice : public ::testing::Test
{
protected:
    AttributeFlagsDevice()
    {
        device.SetType(0);
        device.SetChannelCount(8);
        device.SetPortCount(1);
    }
    CLUMDevice device;
};

TEST_F(AttributeFlagsDevice, FromDeviceReadsEveryKindOfFlagWithinTheDevicesBounds)
{
    // The trailing true marks a value as changed, and those marks are what FromDevice gathers.
    device.SetNetmask(0xFFFFFF00, true);
    device.SetPTBaudRate(0, 9600, true);
    device.SetPTDestPortChanged(1, true); // port 1 does not exist on this device
    device.SetGPIOKeypanel(3, true);
    device.SetTrapCommunity("traps", true);
    // The whole authentication table shares word 15, so a change to one field of one entry is
    // enough to set it.
    device.GetAuthEntry(4)->SetRights(0x8001, true);
    device.GetChannel(7)->SetOutputGain(5, true);
    device.GetChannel(9)->SetInputGain(5, true); // beyond the 8 channels

    Flags flags;
    flags.FromDevice(device, false);
    // Absent are word 7 for port 1 and word 96 + 9 = 105 for channel 9, both outside this device's
    // bounds.
    EXPECT_EQ(SetWords(flags), (std::vector<std::size_t>{1, 8, 12, 14, 15, 112 + 7}));
}

TEST_F(AttributeFlagsDevice, ToDeviceMarksExactlyTheSetAndFromDeviceReadsItBack)
{
    // Marks that the wanted set does not contain: ToDevice has to clear them, not just add its
    // own.
    device.SetDescription("pending", true);
    device.GetChannel(2)->SetVADThreshold(-10, true);
    // Words 7 and 175 name port 1 and channel 15, which this device lacks; 128 + 7 is the
    // description of its last channel.
    Flags wanted = With({0, 4, 7, 13, 14, 15, 16 + 1, 128 + 7, 160 + 15});
    wanted.ToDevice(device, false);

    EXPECT_FALSE(device.IsDescriptionChanged());
    EXPECT_FALSE(device.GetChannel(2)->IsVADThresholdChanged());
    EXPECT_TRUE(device.IsConfigIPAddressChanged());
    EXPECT_TRUE(device.IsPTIPAddressChanged(0));
    EXPECT_FALSE(device.IsPTDestPortChanged(1)); // port 1 is beyond the port count
    EXPECT_TRUE(device.IsEthernetStateChanged());
    EXPECT_TRUE(device.IsSnmpChanged());
    EXPECT_TRUE(device.GetAuthEntry(3)->IsPasswordChanged());
    EXPECT_TRUE(device.GetChannel(1)->IsDestIPAddressChanged());
    EXPECT_TRUE(device.GetChannel(7)->IsDescriptionChanged());
    EXPECT_FALSE(device.GetChannel(15)->IsKeypanelPollingBaudChanged());

    Flags back;
    back.FromDevice(device, false);
    // The wanted set without 7 and 175, which found no place on the device.
    EXPECT_EQ(SetWords(back), (std::vector<std::size_t>{0, 4, 13, 14, 15, 17, 135}));

    // An empty set clears every mark, so this is also the way to reset a device.
    Flags().ToDevice(device, false);
    EXPECT_FALSE(device.IsAnyChanged());
}

// A keypanel's auxiliary channel counts only while the caller shows it, both ways.
TEST(AttributeFlagsKeypanel, TheAuxiliaryChannelFollowsTheCallersChoice)
{
    for (const bool hideAux : {false, true}) {
        // A new device for each choice, as the marks left by the first round would blur the
        // second.
        CLUMDevice keypanel;
        keypanel.SetType(kKeypanelType);
        keypanel.SetChannelCount(2);
        keypanel.GetChannel(0)->SetOutputGain(3, true);
        keypanel.GetChannel(1)->SetOutputGain(3, true);
        Flags pending;
        pending.FromDevice(keypanel, hideAux);
        const std::vector<std::size_t> shown =
            hideAux ? std::vector<std::size_t>{112} : std::vector<std::size_t>{112, 113};
        EXPECT_EQ(SetWords(pending), shown) << hideAux;

        // Channel 1 was marked as changed above. When it is hidden the mark must be gone
        // afterwards, although the set contains word 113: ToDevice clears a hidden channel and
        // does not skip it.
        With({112, 113}).ToDevice(keypanel, hideAux);
        EXPECT_TRUE(keypanel.GetChannel(0)->IsOutputGainChanged()) << hideAux;
        EXPECT_EQ(keypanel.GetChannel(1)->IsOutputGainChanged(), !hideAux) << hideAux;
    }
}

TEST(AttributeFlagsProfile, RoundTripAndDefaults)
{
    MemoryProfile profile;
    // Ends in a backslash because section names such as "Device" are joined straight onto it.
    const std::string base = "Settings\\PasteSpecial\\";
    // Word 164 is channel 4, the fifth, and lies past the four channels saved below.
    Flags saved = With({1, 5, 9, 12, 15, 16 + 0, 128 + 3, 160 + 3, 160 + 4});
    ASSERT_TRUE(saved.SaveToProfile(profile, base, 4));

    // The default of -1 tells a stored 0 from a missing value: flags that are off are written as
    // 0, not left out.
    EXPECT_EQ(profile.GetInt("Settings\\PasteSpecial\\Device", "Netmask", -1), 1);
    EXPECT_EQ(profile.GetInt("Settings\\PasteSpecial\\Device", "IPAddress", -1), 0);
    // Sections count from 1 and indexes from 0, so words 5 and 9, both of port 1, are found under
    // "PassThroughPort 2".
    EXPECT_EQ(profile.GetInt("Settings\\PasteSpecial\\PassThroughPort 2", "PTIPAddress", -1), 1);
    EXPECT_EQ(profile.GetInt("Settings\\PasteSpecial\\PassThroughPort 2", "PTBaudRate", -1), 1);
    EXPECT_EQ(profile.GetInt("Settings\\PasteSpecial\\Device", "GPIOKeypanel", -1), 1);
    EXPECT_EQ(profile.GetInt("Settings\\PasteSpecial\\Device", "AuthenticationTable", -1), 1);
    EXPECT_EQ(profile.GetInt("Settings\\PasteSpecial\\Channel 4", "Description", -1), 1);
    EXPECT_EQ(profile.GetInt("Settings\\PasteSpecial\\Channel 4", "KeypanelPollingBaud", -1), 1);
    EXPECT_FALSE(profile.HasValue("Settings\\PasteSpecial\\Channel 5", "KeypanelPollingBaud"));

    // Words past the count stay as they are; the rest is read back exactly.
    Flags loaded = With({160 + 10});
    loaded.LoadFromProfile(profile, base, 4);
    // The saved words without 164, which was never written, plus 170, which is channel 10 and
    // outside the four channels loaded.
    std::vector<std::size_t> expected = {1, 5, 9, 12, 15, 16, 131, 163, 170};
    EXPECT_EQ(SetWords(loaded), expected);

    // Nothing saved: no device word, every channel word of the channels asked for.
    MemoryProfile empty;
    // Word 0 starts out set to show that a load from an empty profile clears it.
    Flags defaults = With({0});
    defaults.LoadFromProfile(empty, base, 2);
    EXPECT_EQ(SetWords(defaults), ChannelWords(2));
    // The last argument is the default for channel words that have no saved value; with false, the
    // ones set by the load before are cleared.
    defaults.LoadFromProfile(empty, base, 2, false);
    EXPECT_TRUE(SetWords(defaults).empty());

    // Any value above 0 counts as set.
    profile.WriteInt("Settings\\PasteSpecial\\Device", "Gateway", 5);
    // Replaces the 1 saved earlier. The flag is still set in the loaded set, so the load must
    // actively clear it.
    profile.WriteInt("Settings\\PasteSpecial\\Device", "Netmask", -3);
    loaded.LoadFromProfile(profile, base, 0);
    EXPECT_TRUE(loaded.GetGateway());
    EXPECT_FALSE(loaded.GetNetmask());
}

} // namespace
} // namespace lumo

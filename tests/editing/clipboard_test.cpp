// The attribute clipboard: what a copy from the grid or a page holds, how a paste maps channels
// (whole device i to i, cells as a packed run from the current column), which attributes the
// target's capabilities and the login's rights let through, and that a paste is one undo step
// that undo takes back whole, announced once, or changes nothing and says why.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "comm/devicechangemask.h"
#include "editgrid_fixture.h"
#include "editing/clipboard.h"
#include "editing/dlgdev.h"
#include "res/stringids.h"

namespace lumo::test {
namespace {

using Flags = CLUMAttributeFlags;

// The paste tests list a source and a target device filled from different seeds, fill the
// clipboard, paste into a grid showing the target, and compare the target's values, change flags,
// undo state and posted messages with what is expected. Show points the frame at a device and
// builds the grid for it; CopyCells copies through that grid, while CopyWith sets the selection
// directly; PasteInto shows the target and pastes. The frame, grid, clipboard and outcome are
// shared by these helpers, so their order matters. Tests that run several cases empty the global
// device list before adding the same two addresses again.
constexpr std::uint32_t kSourceAddress = 0x0A000101;
constexpr std::uint32_t kTargetAddress = 0x0A000102;
// The rights build on each other: kWrite includes reading and kAdmin includes kWrite, so a case
// run with one instead of the other differs in the admin right alone.
constexpr std::uint16_t kWrite = FakeFrameContext::kWriteRight | FakeFrameContext::kReadRight;
constexpr std::uint16_t kAdmin = FakeFrameContext::kAdminRight | kWrite;

// Every configuration value of a device, from a seed, so that two devices differ everywhere.
void Fill(CLUMDevice& d, int seed)
{
    const auto u8 = [seed](int v) { return static_cast<std::uint8_t>(seed + v); };
    // The false given to the setters leaves a value unmarked, whereas true marks it as a pending
    // change. A freshly filled device therefore has no change flags, and those found after a paste
    // come from the paste.
    d.SetDescription("device " + std::to_string(seed), false);
    d.SetConfigIPAddress(0x0A010000u + static_cast<std::uint32_t>(seed), false);
    d.SetNetmask(0xFFFF0000u + static_cast<std::uint32_t>(seed), false);
    d.SetGateway(0x0A0100FEu + static_cast<std::uint32_t>(seed), false);
    d.SetEthernetState(static_cast<std::uint8_t>(seed & 7), false);
    for (std::size_t p = 0; p < 2; ++p) {
        // Ten apart per seed, so the two ports of two devices don't collide: seed 1 gives offsets
        // 10 and 11, seed 2 gives 20 and 21.
        d.SetPTIPAddress(p, 0x0A020000u + static_cast<std::uint32_t>(seed * 10 + p), false);
        d.SetPTDestPort(p, static_cast<std::uint16_t>(seed + p), false);
        d.SetPTBaudRate(p, seed % 2 ? 9600u : 38400u, false);
    }
    d.SetGPIOMode(u8(1), false);
    d.SetGPIOIPAddress(0x0A030000u + static_cast<std::uint32_t>(seed), false);
    d.SetGPIOKeypanel(u8(2), false);
    d.SetSysName("name " + std::to_string(seed), false);
    d.SetTrapCommunity("traps " + std::to_string(seed), false);
    d.SetUseHostList(static_cast<std::uint32_t>(seed & 1), false);
    for (std::size_t i = 0; i < CLUMDevice::kHostCount; ++i) {
        // Host 4 is empty on both devices, which lets the SNMP test check that an empty entry is
        // pasted and marked too. The others overlap between seeds but differ at the same index:
        // host 0 ends in 1 for seed 1 and in 2 for seed 2.
        d.SetValidHost(i, i == 4 ? 0u : 0x0A040000u + static_cast<std::uint32_t>(seed + i), false);
        d.SetTrapTarget(i, 0x0A050000u + static_cast<std::uint32_t>(seed + i), false);
    }
    for (std::size_t i = 0; i < CLUMDevice::kUserCount; ++i)
        d.GetAuthEntry(i)->SetUser("user" + std::to_string(seed + static_cast<int>(i)), false);
    for (std::size_t c = 0; c < CLUMDevice::kChannelCount; ++c) {
        CLUMChannel& ch = *d.GetChannel(c);
        // Twenty per seed leaves room for sixteen channels: seed 1 covers 20 to 35 and seed 2
        // covers 40 to 55, so a channel description names one channel of one device.
        const int v = seed * 20 + static_cast<int>(c);
        ch.SetDescription("ch " + std::to_string(v), false);
        // Source channel 2 has v = 22 and gets type 2, target channel 8 has v = 48 and gets type
        // 3. The channel mapping test relies on such differences to see that a cell copy leaves
        // the type alone.
        ch.SetDestType(static_cast<std::uint8_t>(v % 5), false);
        ch.SetDestIPAddress(0x0A060000u + static_cast<std::uint32_t>(v), false);
        ch.SetDestChannel(static_cast<std::uint8_t>(v % 16), false);
        ch.SetCodingProfile(static_cast<std::uint8_t>(v % 28), false);
        ch.SetVADThreshold(static_cast<std::int16_t>(v), false);
        ch.SetInputGain(static_cast<std::int8_t>(v % 20), false);
        ch.SetOutputGain(static_cast<std::int8_t>(-(v % 20)), false);
        ch.SetKeypanelPollingID(static_cast<std::uint8_t>(v % 8), false);
        ch.SetKeypanelPollingBaud(seed % 2 ? 9600u : 76800u, false);
    }
}

class ClipboardTest : public EditGridTest
{
protected:
    void SetUp() override
    {
        EditGridTest::SetUp();
        // A paste leaves out the SNMP block and the user table while they are hidden, so both are
        // shown here and the tests start with full rights; a test about hiding or rights changes
        // this itself.
        frame.settings.SetHideSNMPConfig(false);
        frame.settings.SetHideAuthTable(false);
        frame.LogIn(kAdmin);
    }

    // A listed device with these channels, ports and capabilities, all values from seed.
    CLUMDevice* Add(std::uint32_t address, unsigned type, unsigned channels, unsigned ports,
                    std::uint32_t capabilities, int seed)
    {
        // Callers get a plain pointer to a listed device. After emptying the global list they have
        // to add their devices again and use the new pointers.
        CLUMDevice* d = AddDevice(type, address);
        d->SetChannelCount(channels);
        d->SetPortCount(ports);
        d->SetCapabilities(capabilities);
        Fill(*d, seed);
        return d;
    }
    CLUMDevice* Source(unsigned channels = 16, std::uint32_t caps = kAllCapabilities)
    {
        return Add(kSourceAddress, 2, channels, 2, caps, 1);
    }
    CLUMDevice* Target(unsigned channels = 16, std::uint32_t caps = kAllCapabilities,
                       unsigned type = 2)
    {
        // Seed 2 against the source's 1, so a value that arrived can be told from one that was
        // there before.
        return Add(kTargetAddress, type, channels, 2, caps, 2);
    }

    // The grid of a main window showing device.
    void Show(CLUMDevice* device)
    {
        // The device has to be set before the grid is made, because the grid takes it from the
        // frame.
        frame.device = device;
        MakeGrid();
    }

    // Copies the cells of the attribute in these channels; with none, the current cell stays on
    // a status row, so no copyable cell is selected.
    void CopyCells(CLUMDevice* source, std::uint32_t attribute, const std::vector<int>& channels)
    {
        Show(source);
        grid->ClearSelections();
        // The status row holds nothing that can be copied, so an empty channel list makes the
        // clipboard fall back to a whole-device copy.
        const long row = RowOf(channels.empty() ? IDS_CONNECTION_STATE : attribute);
        ASSERT_GE(row, 0);
        grid->GotoCell(channels.empty() ? 0 : channels[0], row);
        for (int c : channels)
            grid->SelectRange(c, row, c, row);
        // A failure here ends only this helper; the calling test carries on with whatever the
        // clipboard held before.
        ASSERT_TRUE(clip.CopyFromView(grid.get()));
    }

    // A whole-device copy with exactly the given selection.
    void CopyWith(const CLUMDevice* source, const std::vector<std::size_t>& words)
    {
        clip.SetDevice(source);
        // SetDevice leaves everything selected, so the selection is emptied before the wanted
        // words are set.
        clip.GetSelection()->Reset();
        for (std::size_t w : words)
            clip.GetSelection()->SetWord(w, true);
    }

    bool PasteInto(CLUMDevice* target, int currentCol = 0)
    {
        Show(target);
        // The column is what counts: a cell copy is laid down from it, while a whole-device copy
        // ignores it.
        grid->GotoCell(currentCol, RowOf(IDS_CHANNEL_DESCRIPTION));
        // Drops messages from earlier steps, so that later counts cover this paste alone.
        frame.toAllFrames.Clear();
        return clip.PasteTo(grid.get(), &outcome);
    }

    static Flags Changes(const CLUMDevice& d)
    {
        Flags flags;
        flags.FromRecord(d, false);
        return flags;
    }

    // Cases take single bits away from this set, so a refusal can be put down to the one
    // capability that is missing.
    static constexpr std::uint32_t kAllCapabilities =
        HAS_PASS_THROUGH | CAN_ADJUST_GAINS | HAS_GPIO | SUPPORTS_SNMP | SUPPORTS_MULTIPLE_PT;

    CClipBoard clip;
    PasteOutcome outcome;
};

TEST_F(ClipboardTest, ACopyFromTheGridHoldsTheDeviceAndTheSelectedCells)
{
    CLUMDevice* source = Source();
    CopyCells(source, IDS_DESTINATION_TYPE, {2, 5});
    EXPECT_TRUE(clip.HasContent());
    EXPECT_TRUE(clip.IsFromView());
    EXPECT_FALSE(clip.IsAllAttributes());
    EXPECT_TRUE(clip.CanPasteIntoGrid());
    EXPECT_EQ(clip.GetDevice().GetDescription(), source->GetDescription());
    Flags expected;
    expected.SetDestType(2, true);
    expected.SetDestType(5, true);
    EXPECT_EQ(clip.Selection(), expected);

    // Without a cell selected: every channel attribute of every visible channel, nothing else.
    CopyCells(source, IDS_DESTINATION_TYPE, {});
    EXPECT_TRUE(clip.IsAllAttributes());
    // CanPasteIntoGrid says no to a whole-device copy, yet PasteTo accepts one, as the channel
    // mapping test below shows.
    EXPECT_FALSE(clip.CanPasteIntoGrid());
    Flags all;
    all.SetChannels(1, 16);
    EXPECT_EQ(clip.Selection(), all);

    // A copy needs a grid with a device; a failed copy keeps what was held.
    EXPECT_FALSE(clip.CopyFromView(nullptr));
    // The grid stays as it was; the copy fails because its frame no longer has a device.
    frame.device = nullptr;
    EXPECT_FALSE(clip.CopyFromView(grid.get()));
    EXPECT_EQ(clip.Selection(), all);
}

TEST_F(ClipboardTest, ACopyFromAPageHoldsThePageGroups)
{
    CLUMDevice* source = Source();
    frame.device = source;
    CDlgDev page;
    // The page reaches the device through this context, so it has to be set before the copy.
    page.SetContext(&frame);
    ASSERT_TRUE(clip.CopyFromDialog(&page));
    EXPECT_FALSE(clip.IsFromView());
    EXPECT_FALSE(clip.IsAllAttributes());
    EXPECT_FALSE(clip.CanPasteIntoGrid());
    // The selection comes from the groups the page stands for, not from single fields, and holds
    // no channel attribute.
    Flags expected;
    for (std::size_t w : {Flags::kIPAddress, Flags::kNetmask, Flags::kGateway, Flags::kDescription,
                          Flags::kEthernetState})
        expected.SetWord(w, true);
    EXPECT_EQ(clip.Selection(), expected);
    EXPECT_FALSE(clip.CopyFromDialog(nullptr));
    frame.device = nullptr;
    EXPECT_FALSE(clip.CopyFromDialog(&page));
}

TEST_F(ClipboardTest, PastesChannelsPackedFromTheCurrentColumnOrOneToOne)
{
    struct Case
    {
        const char* name;
        std::vector<int> copied; // cells of Channel Description; empty: the whole device
        unsigned sourceChannels;
        unsigned targetChannels;
        int currentCol;
        std::vector<int> expected; // per target channel: the source channel, -1 untouched
    };
    const auto oneToOne = [](int n) {
        // Channels from n on stay at -1: with n = 8, channels 0 to 7 map to themselves and 8 to 15
        // must be left untouched.
        std::vector<int> map(16, -1);
        for (int i = 0; i < n; ++i)
            map[static_cast<std::size_t>(i)] = i;
        return map;
    };
    std::vector<int> packed(16, -1);
    // The gap between the copied channels closes: 2 and 5 pasted at column 8 land on 8 and 9, not
    // on 8 and 11.
    packed[8] = 2;
    packed[9] = 5;
    std::vector<int> last(16, -1);
    // Only the first copied channel fits at column 15; the second falls off the end and does not
    // wrap round to channel 0.
    last[15] = 2;
    std::vector<int> fromZero(16, -1);
    fromZero[0] = 2;
    fromZero[1] = 5;
    const Case cases[] = {
        {"whole device, same size", {}, 16, 16, 8, oneToOne(16)},
        {"whole device into fewer channels", {}, 16, 8, 3, oneToOne(8)},
        {"whole device into more channels", {}, 8, 16, 3, oneToOne(8)},
        {"two cells at channel 8", {2, 5}, 16, 16, 8, packed},
        {"two cells at the last channel", {2, 5}, 16, 16, 15, last},
        {"two cells at channel 0", {2, 5}, 8, 8, 0, fromZero},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GlobalDeviceList().DeleteAll();
        CLUMDevice* source = Source(c.sourceChannels);
        CLUMDevice* target = Target(c.targetChannels);
        CopyCells(source, IDS_CHANNEL_DESCRIPTION, c.copied);
        // Taken before the paste, as the reference for channels that must keep their description.
        const CLUMDevice before(*target);
        ASSERT_TRUE(PasteInto(target, c.currentCol));
        // Builds the expected channel mask with bit d for target channel d: landing on channels 8
        // and 9 gives 0x0300, on channel 15 alone 0x8000.
        std::uint16_t bits = 0;
        for (std::size_t d = 0; d < 16; ++d) {
            const int from = c.expected[d];
            const CLUMChannel& ch = *target->GetChannel(d);
            if (from < 0) {
                EXPECT_EQ(ch.GetDescription(), before.GetChannel(d)->GetDescription()) << d;
                EXPECT_FALSE(ch.IsDescriptionChanged()) << d;
                continue;
            }
            bits |= static_cast<std::uint16_t>(1u << d);
            const CLUMChannel& src = *source->GetChannel(static_cast<std::size_t>(from));
            EXPECT_EQ(ch.GetDescription(), src.GetDescription()) << d;
            EXPECT_TRUE(ch.IsDescriptionChanged()) << d;
            // A cell copy takes only its attribute; a whole-device copy all ten.
            EXPECT_EQ(ch.GetDestType() == src.GetDestType(), c.copied.empty() || from == int(d))
                << d;
        }
        EXPECT_EQ(outcome.channels, bits);
        // Even a whole-device copy made in the grid holds channel attributes only, so no other
        // group is reported.
        EXPECT_EQ(outcome.groups, kChangeChannelConfig);
        EXPECT_EQ(outcome.refusalId, 0u);
    }
}

TEST_F(ClipboardTest, AttributesLandOnlyWhereTheTargetCanTakeThem)
{
    using W = Flags::Word;
    struct Case
    {
        const char* name;
        // Indexes of flag words. Attributes kept per port or channel add its number, counted from
        // zero: kPTBaudRate + 1 is the second port, kInputGain + 3 is channel 3.
        std::vector<std::size_t> words;
        std::uint32_t sourceCaps;
        std::uint32_t targetCaps;
        unsigned targetType;
        unsigned targetPorts;
        bool lands;
    };
    const std::uint32_t all = kAllCapabilities;
    const std::uint32_t noMulti = all & ~SUPPORTS_MULTIPLE_PT;
    const Case cases[] = {
        {"pass-through IP address", {W::kPTIPAddress}, all, all, 2, 2, true},
        {"pass-through on one side only",
         {W::kPTIPAddress},
         all,
         all & ~HAS_PASS_THROUGH,
         2,
         2,
         false},
        {"destination port, both multiple", {W::kPTDestPort}, all, all, 2, 2, true},
        {"destination port, target single", {W::kPTDestPort}, all, noMulti, 2, 2, false},
        {"destination port, source single", {W::kPTDestPort}, noMulti, all, 2, 2, false},
        {"second port into two ports", {W::kPTBaudRate + 1}, all, all, 2, 2, true},
        {"second port into one port", {W::kPTBaudRate + 1}, all, all, 2, 1, false},
        {"GPIO on both", {W::kGPIOMode, W::kGPIOKeypanel}, all, all, 2, 2, true},
        {"GPIO on one", {W::kGPIOIPAddress}, all, all & ~HAS_GPIO, 2, 2, false},
        {"SNMP on both", {W::kSNMPConfiguration}, all, all, 2, 2, true},
        {"SNMP on one", {W::kSNMPConfiguration}, all & ~SUPPORTS_SNMP, all, 2, 2, false},
        {"gains where gains adjust", {W::kInputGain + 3, W::kOutputGain + 3}, all, all, 2, 2, true},
        {"gains where they do not", {W::kInputGain + 3}, all, all & ~CAN_ADJUST_GAINS, 2, 2, false},
        {"keypanel polling into type 2", {W::kKeypanelPollingID + 1}, all, all, 2, 2, true},
        {"keypanel polling into type 4", {W::kKeypanelPollingBaud + 1}, all, all, 4, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GlobalDeviceList().DeleteAll();
        CLUMDevice* source = Source(16, c.sourceCaps);
        CLUMDevice* target = Target(16, c.targetCaps, c.targetType);
        // Target gives the device two ports; the case's own number has to replace that before the
        // paste.
        target->SetPortCount(c.targetPorts);
        CopyWith(source, c.words);
        const bool pasted = PasteInto(target);
        EXPECT_EQ(pasted, c.lands);
        // Stays empty when nothing may land, so the comparison below also catches attributes
        // changed beyond those the case names.
        Flags expected;
        if (c.lands) {
            for (std::size_t w : c.words)
                expected.SetWord(w, true);
        }
        EXPECT_EQ(Changes(*target), expected);
        // A refused paste must leave neither an undo step nor a message, and one that lands posts
        // exactly one message however many words it carried.
        EXPECT_EQ(target->CanUndo(), c.lands);
        EXPECT_EQ(frame.toAllFrames.Count(UWM_DEVICE_CHANGED), c.lands ? 1u : 0u);
        if (!c.lands) {
            EXPECT_EQ(outcome.refusalId, IDS_PASTE_NOTHING_APPLIES);
        }
    }
}

TEST_F(ClipboardTest, TheLoginsRightsDecideWhatLandsAndWhetherAnything)
{
    using W = Flags::Word;
    const std::vector<std::size_t> words = {W::kIPAddress,
                                            W::kNetmask,
                                            W::kGateway,
                                            W::kEthernetState,
                                            W::kDescription,
                                            W::kSNMPConfiguration,
                                            W::kAuthenticationTable,
                                            W::kChannelDescription + 4};
    struct Case
    {
        const char* name;
        std::uint16_t rights;
        std::vector<std::size_t> words;
        std::vector<std::size_t> landed;
        // Zero as soon as something landed, even if other words were dropped for lack of rights,
        // as in the Write case.
        std::uint32_t refusal;
    };
    const Case cases[] = {
        {"Admin", kAdmin, words, words, 0},
        {"Write", kWrite, words, {W::kDescription, W::kChannelDescription + 4}, 0},
        {"Write, Admin attributes only",
         kWrite,
         {W::kIPAddress, W::kSNMPConfiguration},
         {},
         IDS_PASTE_NEEDS_ADMIN_RIGHT},
        {"Read", FakeFrameContext::kReadRight, words, {}, IDS_PASTE_NEEDS_WRITE_RIGHT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GlobalDeviceList().DeleteAll();
        CLUMDevice* source = Source();
        CLUMDevice* target = Target();
        // Has to come before the paste, since the rights of the current login filter the
        // attributes.
        frame.LogIn(c.rights);
        CopyWith(source, c.words);
        const CLUMDevice before(*target);
        EXPECT_EQ(PasteInto(target), !c.landed.empty());
        Flags expected;
        for (std::size_t w : c.landed)
            expected.SetWord(w, true);
        EXPECT_EQ(Changes(*target), expected);
        // Compares the values as well as the flags: the addresses end in 1 on the source and 2 on
        // the target, so they are equal only if the paste wrote them.
        EXPECT_EQ(target->GetConfigIPAddress() == source->GetConfigIPAddress(),
                  expected.GetIPAddress());
        EXPECT_EQ(target->GetDescription() == source->GetDescription(), expected.GetDescription());
        EXPECT_EQ(outcome.refusalId, c.refusal);
        EXPECT_EQ(target->CanUndo(), !c.landed.empty());
    }
}

TEST_F(ClipboardTest, TheSnmpBlockAndTheUserTableArePastedWhole)
{
    CLUMDevice* source = Source();
    CLUMDevice* target = Target();
    // Each of these two words stands for a whole block, so the checks below go through the fields
    // behind it.
    CopyWith(source, {Flags::kSNMPConfiguration, Flags::kAuthenticationTable});
    ASSERT_TRUE(PasteInto(target));
    EXPECT_EQ(target->GetSysName(), source->GetSysName());
    EXPECT_EQ(target->GetTrapCommunity(), source->GetTrapCommunity());
    // Source and target start out different here, as seed 1 gives 1 and seed 2 gives 0.
    EXPECT_EQ(target->GetUseHostList(), source->GetUseHostList());
    for (std::size_t i = 0; i < CLUMDevice::kHostCount; ++i) {
        EXPECT_EQ(target->GetValidHost(i), source->GetValidHost(i)) << i;
        EXPECT_TRUE(target->IsValidHostChanged(i)) << "also the empty host " << i;
        EXPECT_TRUE(target->IsTrapTargetChanged(i)) << i;
    }
    // Fill sets no location, so both devices hold the same text and only the change mark shows
    // that it was pasted.
    EXPECT_TRUE(target->IsSysLocationChanged()) << "equal texts are marked too";
    for (std::size_t i = 0; i < CLUMDevice::kUserCount; ++i) {
        const CAuthEntry& entry = *target->GetAuthEntry(i);
        EXPECT_EQ(entry.GetUser(), source->GetAuthEntry(i)->GetUser()) << i;
        EXPECT_TRUE(entry.IsUserChanged() && entry.IsPasswordChanged() && entry.IsRightsChanged());
    }
    EXPECT_EQ(outcome.groups, kChangeSnmp | kChangeAuthTable);

    // Hidden in the settings: neither goes.
    GlobalDeviceList().DeleteAll();
    source = Source();
    target = Target();
    // The login still has admin rights and both devices have the capabilities, so hiding is the
    // only thing that can stop this paste.
    frame.settings.SetHideSNMPConfig(true);
    frame.settings.SetHideAuthTable(true);
    CopyWith(source, {Flags::kSNMPConfiguration, Flags::kAuthenticationTable});
    EXPECT_FALSE(PasteInto(target));
    EXPECT_FALSE(Changes(*target).Any());
}

TEST_F(ClipboardTest, OnePasteIsOneUndoStepThatUndoTakesBackWhole)
{
    CLUMDevice* source = Source();
    CLUMDevice* target = Target();
    // One value already equal: it is still a pasted, pending change.
    target->GetChannel(3)->SetDescription(source->GetChannel(3)->GetDescription(), false);
    CopyCells(source, IDS_CHANNEL_DESCRIPTION, {});
    // Adds a device attribute to the channel copy, so that one paste spans two groups and undo has
    // to take back both.
    clip.GetSelection()->SetWord(Flags::kDescription, true);
    const CLUMDevice before(*target);

    ASSERT_TRUE(PasteInto(target, 5));
    EXPECT_TRUE(target->GetChannel(3)->IsDescriptionChanged());
    EXPECT_EQ(target->GetDescription(), source->GetDescription());
    const auto posts = frame.toAllFrames.Messages(UWM_DEVICE_CHANGED);
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].wParam, kTargetAddress);
    // The message packs the changed groups and the channel bits into one value. The device
    // description counts as kChangeNetwork, and 0xFFFF stands for all sixteen channels.
    EXPECT_EQ(static_cast<std::uint32_t>(posts[0].lParam),
              MakeDeviceChangeMask(kChangeNetwork | kChangeChannelConfig, 0xFFFF));

    ASSERT_TRUE(target->Undo());
    // Sixteen channels with ten attributes each plus the device description make 161 pasted
    // values, and a single Undo must have used up the only step.
    EXPECT_FALSE(target->CanUndo()) << "one step";
    EXPECT_FALSE(Changes(*target).Any());
    EXPECT_EQ(target->GetDescription(), before.GetDescription());
    // Checks the destination address because it differs between the devices on all channels, with
    // offsets from 20 on the source and from 40 on the target.
    for (std::size_t c = 0; c < 16; ++c)
        EXPECT_EQ(target->GetChannel(c)->GetDestIPAddress(),
                  before.GetChannel(c)->GetDestIPAddress());

    // Pasting a selection that nothing of the target can take records and posts nothing.
    frame.toAllFrames.Clear();
    GlobalDeviceList().DeleteAll();
    source = Source();
    target = Target(16, kAllCapabilities & ~HAS_GPIO);
    CopyWith(source, {Flags::kGPIOMode});
    EXPECT_FALSE(PasteInto(target));
    EXPECT_FALSE(target->CanUndo());
    EXPECT_EQ(frame.toAllFrames.Count(UWM_DEVICE_CHANGED), 0u);
    // The outcome argument can be left out, and a missing grid is refused rather than followed.
    EXPECT_FALSE(clip.PasteTo(nullptr));
    CClipBoard empty;
    EXPECT_FALSE(empty.PasteTo(grid.get(), &outcome));
    EXPECT_EQ(outcome.refusalId, IDS_PASTE_CLIPBOARD_EMPTY);
}

TEST_F(ClipboardTest, SelectionAndChangeFlagsConvertBothWays)
{
    CLUMDevice* source = Source();
    source->SetNetmask(1, true);
    source->GetChannel(4)->SetVADThreshold(7, true);
    clip.SetDevice(source);
    EXPECT_TRUE(clip.IsAllAttributes() && clip.IsFromView() && clip.HasContent());
    // Replaces the full selection SetDevice made with just the attributes marked as changed on the
    // copied device.
    clip.SelectFromRecord(false);
    Flags expected;
    expected.SetWord(Flags::kNetmask, true);
    expected.SetVADThreshold(4, true);
    EXPECT_EQ(clip.Selection(), expected);

    clip.GetSelection()->SetWord(Flags::kNetmask, false);
    clip.GetSelection()->SetDestChannel(1, true);
    // Writes the selection onto the clipboard's own device and clears marks as well as setting
    // them: the netmask was marked by the copy and loses its mark here.
    clip.SelectionToRecord(false);
    EXPECT_FALSE(clip.GetDevice().IsNetmaskChanged());
    EXPECT_TRUE(clip.GetDevice().GetChannel(1)->IsDestChannelChanged());
    CLUMDevice other(*source);
    // The copy of source starts with the netmask marked and the destination channel not, so a
    // match proves that old marks are replaced, not added to.
    clip.SelectionToRecord(false, &other);
    EXPECT_EQ(Changes(other), clip.Selection());
    // Source still has its two original marks, which shows that the earlier call changed the
    // clipboard's copy and not the device it came from.
    clip.SelectFromRecord(false, source);
    EXPECT_EQ(clip.Selection(), expected);

    const CClipBoard copy = clip;
    EXPECT_EQ(copy.Selection(), clip.Selection());
    EXPECT_EQ(copy.GetDevice().GetDescription(), source->GetDescription());
    // Setting no device does not empty the clipboard; what it held still counts as content.
    clip.SetDevice(nullptr);
    EXPECT_TRUE(clip.HasContent());
}

} // namespace
} // namespace lumo::test

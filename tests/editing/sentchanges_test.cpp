// After a send only the confirmed changes lose their flags: each group of fields against a
// sent set that names it or not.
#include <cstdint>
#include <memory>

#include <gtest/gtest.h>

#include "comm/lumattributeflags.h"
#include "editing/sentchanges.h"
#include "model/lumdevice.h"
#include "model/lumdevicelist.h"

namespace lumo {
namespace {

using Flags = CLUMAttributeFlags;

// Checks that clearing after a send removes the flags the sent set names and no others.
// EverythingChanged supplies a device with pending edits in its device, port, SNMP, user and
// channel fields; the port and channel counts are set before the edits that index into them. One
// test clears a single flag word at a time and compares the pending sets before and after. The
// other goes through the device list by address and also watches the undo history.
std::unique_ptr<CLUMDevice> EverythingChanged()
{
    auto d = std::make_unique<CLUMDevice>();
    d->SetIPAddress(0x0A000001);
    d->SetType(4);
    d->SetChannelCount(16);
    d->SetPortCount(2);
    d->SetGateway(0x0A0000FE, true);
    d->SetPTBaudRate(1, 9600, true);
    d->SetSysName("name", true);
    d->SetTrapTarget(2, 0x0A000033, true);
    d->GetAuthEntry(3)->SetUser("user", true);
    d->GetChannel(15)->SetOutputGain(-2, true);
    d->GetChannel(4)->SetDescription("four", true);
    return d;
}

TEST(SentChangesTest, ClearsExactlyTheSentGroups)
{
    struct Case
    {
        const char* name;
        std::size_t word;
        bool (*stillPending)(const CLUMDevice&);
    };
    // Per-port and per-channel words are a base plus a zero-based index, while the case names
    // count from one: kOutputGain + 15 is channel 16.
    const Case cases[] = {
        {"gateway", Flags::kGateway, [](const CLUMDevice& d) { return d.IsGatewayChanged(); }},
        {"port 2 baud rate", Flags::kPTBaudRate + 1,
         [](const CLUMDevice& d) { return d.IsPTBaudRateChanged(1); }},
        {"SNMP block", Flags::kSNMPConfiguration,
         [](const CLUMDevice& d) { return d.IsSnmpChanged(); }},
        {"user table", Flags::kAuthenticationTable,
         [](const CLUMDevice& d) { return d.AnyAuthEntryChanged(); }},
        {"channel 16 output gain", Flags::kOutputGain + 15,
         [](const CLUMDevice& d) { return d.GetChannel(15)->IsOutputGainChanged(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto device = EverythingChanged();
        Flags pendingBefore;
        pendingBefore.FromDevice(*device, false);
        Flags sent;
        sent.SetWord(c.word, true);
        ClearSentChanges(*device, sent);
        EXPECT_FALSE(c.stillPending(*device));
        Flags pendingAfter;
        pendingAfter.FromDevice(*device, false);
        // The expected set is the earlier one minus the sent word, so clearing too much fails just
        // as clearing too little does.
        pendingBefore.SetWord(c.word, false);
        EXPECT_EQ(pendingAfter, pendingBefore) << "everything else stays pending";
        EXPECT_TRUE(device->GetChannel(4)->IsDescriptionChanged());
    }
}

TEST(SentChangesTest, MergeEmptiesTheHistoryOfAListedDeviceOnly)
{
    CLUMDeviceList list;
    auto device = EverythingChanged();
    // The copy gives the history one entry, without which CanUndo could not show whether the merge
    // emptied it.
    const CLUMDevice before(*device);
    device->PushUndo(&before);
    list.Add(std::move(device));
    Flags sent;
    // Group 2 covers the gateway but not the SNMP block, as the last two expectations show.
    sent.SetGroup2(true);
    // The listed device is 0x0A000001, so this address matches nothing and the history must
    // survive.
    EXPECT_FALSE(MergeSentChanges(list, 0x0A000002, sent));
    EXPECT_TRUE(list.GetAt(0)->CanUndo());
    EXPECT_TRUE(MergeSentChanges(list, 0x0A000001, sent));
    EXPECT_FALSE(list.GetAt(0)->CanUndo());
    EXPECT_FALSE(list.GetAt(0)->IsGatewayChanged());
    EXPECT_TRUE(list.GetAt(0)->IsSnmpChanged());
}

} // namespace
} // namespace lumo

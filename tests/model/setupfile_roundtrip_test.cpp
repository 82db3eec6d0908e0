/*
 * Writes fully populated devices as setup files or setup text, reads them into other devices and
 * checks that values and changed flags arrive as expected. MakeFullDevice supplies the source and
 * ExpectSameConfiguration compares the values, while the helpers here add up the changed flags of
 * a channel, a user entry or the SNMP settings. Each target gets admin rights before the read, as
 * the source does before the write. The two single tests cover a hidden aux channel and a target
 * that already holds other values.
 */
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include "model/devicetypes.h"
#include "model/lumdevice.h"
#include "model/setupfilereader.h"
#include "model/setupfilewriter.h"
#include "setupfile_testutil.h"

namespace lumo {
namespace {

using namespace setupfiletest;

// Adds the flags as 0 or 1, so a fully flagged channel gives 10 and an untouched one gives 0. The
// sum tells that a flag is missing, not which one. A flag added here also changes the 10 in the
// round-trip test.
int ChannelFlagsSet(const CLUMChannel& channel)
{
    return channel.IsDestIPAddressChanged() + channel.IsDestTypeChanged() +
           channel.IsDestChannelChanged() + channel.IsCodingProfileChanged() +
           channel.IsVADThresholdChanged() + channel.IsInputGainChanged() +
           channel.IsOutputGainChanged() + channel.IsDescriptionChanged() +
           channel.IsKeypanelPollingIDChanged() + channel.IsKeypanelPollingBaudChanged();
}

// Runs from 0 to 3; the round-trip test takes 3 to mean that rights, user name and password are
// all flagged.
int UserFlagsSet(const CAuthEntry& entry)
{
    return entry.IsRightsChanged() + entry.IsUserChanged() + entry.IsPasswordChanged();
}

// Seven single settings plus two flags per host slot. The 17 in the round-trip test is 7 + 2 * 5,
// so it depends on kHostCount being 5.
int SnmpFlagsSet(const CLUMDevice& device)
{
    int set = device.IsSysNameChanged() + device.IsSysLocationChanged() +
              device.IsContactInfoChanged() + device.IsReadCommunityChanged() +
              device.IsWriteCommunityChanged() + device.IsTrapCommunityChanged() +
              device.IsUseHostListChanged();
    for (std::size_t slot = 0; slot < CLUMDevice::kHostCount; ++slot)
        set += device.IsValidHostChanged(slot) + device.IsTrapTargetChanged(slot);
    return set;
}

// The parameter pairs a device type number with the mark that is passed to LoadSetupFile.
class SetupFileRoundTrip : public ::testing::TestWithParam<std::tuple<int, bool>>
{
};

// Every written configuration value comes back, flagged as the caller's mark says (also the
// unchanged ones); user entries named in the file are flagged whatever the mark.
TEST_P(SetupFileRoundTrip, EveryValueSurvivesWriteThenRead)
{
    const auto type = static_cast<DeviceType>(std::get<0>(GetParam()));
    const bool mark = std::get<1>(GetParam());
    const CLUMDevice source = MakeFullDevice(type);
    TempDir dir;
    const std::string path = dir.File("device.lmn");
    ASSERT_TRUE(SaveSetupFile(source, path, ShowAll(), kStamp));

    CLUMDevice loaded;
    MakeAdmin(loaded);
    ASSERT_TRUE(LoadSetupFile(loaded, path, mark, ShowAll()));

    ExpectSameConfiguration(source, loaded);
    EXPECT_EQ(source.GetConfigIPAddress(), loaded.GetIPAddress()); // identity from the file

    // An int, so that it can be multiplied by the number of flags in a group: a channel must give
    // 10 after a marked read and 0 after an unmarked one.
    const int flag = mark ? 1 : 0;
    EXPECT_EQ(flag, loaded.IsConfigIPAddressChanged());
    EXPECT_EQ(flag, loaded.IsNetmaskChanged());
    EXPECT_EQ(flag, loaded.IsGatewayChanged());
    EXPECT_EQ(flag, loaded.IsDescriptionChanged());
    EXPECT_EQ(flag, loaded.IsEthernetStateChanged());
    for (std::size_t port = 0; port < CLUMDevice::kPortCount; ++port) {
        // Slots past the type's port count, or all of them without pass-through, are not in the
        // file and must stay unflagged even in a marked read.
        const int written = source.HasPassThrough() && port < source.GetPortCount() ? flag : 0;
        EXPECT_EQ(written, loaded.IsPTIPAddressChanged(port)) << port;
        EXPECT_EQ(written, loaded.IsPTDestPortChanged(port)) << port;
        EXPECT_EQ(written, loaded.IsPTBaudRateChanged(port)) << port;
    }
    const int gpio = source.HasGPIO() ? flag : 0;
    EXPECT_EQ(gpio, loaded.IsGPIOModeChanged());
    EXPECT_EQ(gpio, loaded.IsGPIOIPAddressChanged());
    EXPECT_EQ(gpio, loaded.IsGPIOKeypanelChanged());
    for (std::size_t i = 0; i < CLUMDevice::kChannelCount; ++i) {
        const int written = i < source.GetChannelCount() ? 10 * flag : 0;
        EXPECT_EQ(written, ChannelFlagsSet(*loaded.GetChannel(i))) << "channel " << i;
    }
    EXPECT_EQ(17 * flag, SnmpFlagsSet(loaded));
    for (std::size_t i = 0; i < CLUMDevice::kUserCount; ++i) {
        // MakeFullDevice puts only entries 0 and 1 in use, so only they are in the file. They give
        // 3 in both kinds of read; the others give 3 when marked and 0 when not.
        const bool named = i < 2;
        EXPECT_EQ(named ? 3 : 3 * flag, UserFlagsSet(*loaded.GetAuthEntry(i))) << "user " << i;
    }
}

// Range leaves out its upper end, so types 0 to 4 each run with and without the mark: ten cases
// with names such as Type0Marked.
INSTANTIATE_TEST_SUITE_P(EveryType, SetupFileRoundTrip,
                         ::testing::Combine(::testing::Range(0, 5), ::testing::Bool()),
                         [](const auto& p) {
                             return "Type" + std::to_string(std::get<0>(p.param)) +
                                    (std::get<1>(p.param) ? "Marked" : "Unmarked");
                         });

TEST(SetupFileRoundTripTest, KeypanelWithHiddenAuxChannelComesBackWithOneChannel)
{
    const CLUMDevice source = MakeFullDevice(kKeypanelType);
    // The same options go to the writer and the reader. The source has a description on channel 1
    // too, so finding it empty in the loaded device shows that the channel was left out.
    SetupFileOptions options = ShowAll();
    options.hideAuxChannel = true;
    CLUMDevice loaded;
    MakeAdmin(loaded);
    ASSERT_TRUE(ReadSetupText(loaded, FormatSetupFile(source, options, kStamp), true, options));
    EXPECT_EQ(1, loaded.GetChannelCount());
    EXPECT_EQ(source.GetChannel(0)->GetDescription(), loaded.GetChannel(0)->GetDescription());
    EXPECT_EQ("", loaded.GetChannel(1)->GetDescription());
}

// Reading a file back into a device that already holds other values replaces them: nothing of
// the old configuration leaks through the sections the file carries.
TEST(SetupFileRoundTripTest, ReadingIntoAnotherDeviceReplacesItsSections)
{
    const CLUMDevice source = MakeFullDevice(4);
    CLUMDevice target = MakeFullDevice(2);
    // The source has neither value: its host slot 4 is empty and its entry 3 is not in use. The
    // file therefore does not mention them, and they go away only if the reader clears what a
    // section leaves unsaid.
    target.SetValidHost(4, 0x01020304, true);
    target.GetAuthEntry(3)->SetRights(ACCESS_IN_USE | ACCESS_READ, true);
    ASSERT_TRUE(
        ReadSetupText(target, FormatSetupFile(source, ShowAll(), kStamp), false, ShowAll()));
    EXPECT_EQ(0u, target.GetValidHost(4));
    EXPECT_EQ(0, target.GetAuthEntry(3)->GetRights());
    EXPECT_EQ(source.GetCapabilities(), target.GetCapabilities());
    EXPECT_EQ(source.GetChannel(15)->GetDescription(), target.GetChannel(15)->GetDescription());
}

} // namespace
} // namespace lumo

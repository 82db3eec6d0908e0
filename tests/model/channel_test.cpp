/*
 * Checks one channel's configuration, status and coding profile views. Configuration setters take
 * a mark argument and follow the pending edit rule, while status setters just compare and store
 * without touching a change flag. Codec, packet time and VAD are not held separately: they are
 * looked up from the profile number, and SetCodingProfileFromParts goes the other way, from the
 * three parts to a number. The copy tests make sure that flag values travel with a channel but its
 * registrations stay its own.
 */
#include "model/lumchannel.h"

#include <gtest/gtest.h>

#include "model/devicetypes.h"
#include "res/stringids.h"

namespace lumo {
namespace {

TEST(ChannelTest, NewChannelHasItsDefaults)
{
    CLUMChannel channel;
    // The codec, packet time and VAD values checked below, ids and texts alike, follow from this
    // one number.
    EXPECT_EQ(channel.GetCodingProfile(), 27);
    EXPECT_EQ(channel.GetCodecId(), IDS_G_723_1_6_3K);
    EXPECT_EQ(channel.GetPacketTimeId(), IDS_N60_MS);
    EXPECT_EQ(channel.GetVADState(), 0u);
    EXPECT_EQ(channel.GetVADThreshold(), -20);
    EXPECT_EQ(channel.GetKeypanelPollingBaud(), 9600u);
    EXPECT_EQ(channel.GetCodecText(), "G.723.1 (6.3k)");
    EXPECT_EQ(channel.GetPacketTimeText(), "60 ms");
    EXPECT_FALSE(channel.IsAnyChanged());
}

TEST(ChannelTest, EveryConfigurationFlagBelongsToTheGroup)
{
    using Mark = void (*)(CLUMChannel&);
    // One entry for each flag, set without changing the value behind it. Each entry runs on a
    // fresh channel, so a flag left out of the group can't be hidden by another that is still set.
    const Mark marks[] = {
        [](CLUMChannel& c) { c.SetDestIPAddressChanged(true); },
        [](CLUMChannel& c) { c.SetDestTypeChanged(true); },
        [](CLUMChannel& c) { c.SetDestChannelChanged(true); },
        [](CLUMChannel& c) { c.SetCodingProfileChanged(true); },
        [](CLUMChannel& c) { c.SetVADThresholdChanged(true); },
        [](CLUMChannel& c) { c.SetInputGainChanged(true); },
        [](CLUMChannel& c) { c.SetOutputGainChanged(true); },
        [](CLUMChannel& c) { c.SetDescriptionChanged(true); },
        [](CLUMChannel& c) { c.SetKeypanelPollingIDChanged(true); },
        [](CLUMChannel& c) { c.SetKeypanelPollingBaudChanged(true); },
    };
    for (std::size_t i = 0; i < std::size(marks); ++i) {
        CLUMChannel channel;
        marks[i](channel);
        EXPECT_TRUE(channel.IsAnyChanged()) << i;
        channel.SetAll(0);
        EXPECT_FALSE(channel.IsAnyChanged()) << i;
    }
}

TEST(ChannelTest, ConfigurationSettersKeepPendingEdits)
{
    CLUMChannel channel;
    EXPECT_TRUE(channel.SetInputGain(-3, true));
    EXPECT_TRUE(channel.IsInputGainChanged());
    EXPECT_FALSE(channel.SetInputGain(5, false)); // a refresh never overwrites an edit
    EXPECT_EQ(channel.GetInputGain(), -3);
    // No edit is pending on the description, so the refresh stores it. The edit that follows
    // brings the same text, which returns false and leaves the flag clear.
    EXPECT_TRUE(channel.SetDescription("Studio", false));
    EXPECT_FALSE(channel.IsDescriptionChanged());
    EXPECT_FALSE(channel.SetDescription("Studio", true));
    EXPECT_FALSE(channel.IsDescriptionChanged());
}

TEST(ChannelTest, RepeatedStatusReportsNoChange)
{
    CLUMChannel channel;
    EXPECT_TRUE(channel.SetConnectionState(8));
    EXPECT_TRUE(channel.SetLostPackets(12));
    EXPECT_FALSE(channel.SetConnectionState(8));
    EXPECT_FALSE(channel.SetLostPackets(12));
    // Two status values were stored, yet nothing counts as changed: status has no part in the flag
    // group.
    EXPECT_FALSE(channel.IsAnyChanged());
}

TEST(ChannelTest, AssignmentCopiesFlagsButKeepsRegistrations)
{
    CLUMChannel source;
    source.SetDestIPAddress(0x0A000002, true);
    source.SetConnectionDuration(90061);
    CLUMChannel target;
    target = source;
    EXPECT_EQ(target.GetDestIPAddress(), 0x0A000002u);
    EXPECT_TRUE(target.IsDestIPAddressChanged());
    EXPECT_EQ(target.GetConnectionDuration(), 90061u);

    // Clears through the target's own registrations. Had the assignment copied the source's
    // addresses, this would wipe the source's flag and leave the target's set.
    target.SetAll(0);
    EXPECT_FALSE(target.IsAnyChanged());
    EXPECT_TRUE(source.IsDestIPAddressChanged());

    CLUMChannel copy(source);
    copy.SetAll(0);
    EXPECT_TRUE(source.IsAnyChanged());
    EXPECT_FALSE(copy.IsAnyChanged());
}

TEST(ChannelTest, UnknownCodingProfileHasNoRow)
{
    CLUMChannel channel;
    // Neither 28 nor 200 has a row. The lookups then give id 0, VAD 0 and empty texts, so callers
    // must be ready for a blank codec.
    channel.SetCodingProfile(28, false);
    channel.SetActualCodingProfile(200);
    EXPECT_EQ(channel.GetCodecId(), 0u);
    EXPECT_EQ(channel.GetPacketTimeId(), 0u);
    EXPECT_EQ(channel.GetVADState(), 0u);
    EXPECT_EQ(channel.GetCodecText(), "");
    EXPECT_EQ(channel.GetActualCodecText(), "");
    EXPECT_EQ(channel.GetActualPacketTimeText(), "");
    EXPECT_EQ(channel.GetActualVADState(), 0u);
}

TEST(ChannelTest, ActualProfileViews)
{
    CLUMChannel channel;
    // The same row that G.711, 20 ms and VAD on lead to in the test below, read here through the
    // views of the actual profile.
    channel.SetActualCodingProfile(1);
    EXPECT_EQ(channel.GetActualCodingProfile(), 1);
    EXPECT_EQ(channel.GetActualCodecText(), "G.711µ");
    EXPECT_EQ(channel.GetActualPacketTimeText(), "20 ms");
    EXPECT_EQ(channel.GetActualVADState(), 1u);
}

TEST(ChannelTest, CodingProfileFromParts)
{
    struct Case
    {
        std::uint8_t start;
        std::uint32_t codec, packetTime, vad;
        bool exactOnly;
        bool changed;
        std::uint8_t profile;
    };
    // An exact match of the three parts wins. Without one, exactOnly keeps the current profile;
    // otherwise a row of the same codec is taken, as with G.729A at 30 ms, which ends at 19. A
    // codec without rows ends at 27, the number a new channel starts with. In the last case VAD 2
    // matches no row, so 3 stays.
    const Case cases[] = {
        {27, IDS_G_711, IDS_N20_MS, 1, true, true, 1},
        {27, IDS_G_729A, IDS_N30_MS, 0, false, true, 19}, // last G.729A row, VAD off
        {27, IDS_G_729A, IDS_N30_MS, 0, true, false, 27},
        {27, IDS_G_723_1_6_3K, IDS_N60_MS, 0, false, false, 27}, // already that row
        {3, IDS_G_726_16K, IDS_N10_MS, 1, false, true, 27},      // no row of the codec
        {3, IDS_G_711, IDS_N10_MS, 2, true, false, 3},
    };
    for (const Case& c : cases) {
        CLUMChannel channel;
        // Stored as a refresh, so the flag is still clear and its later state comes from the call
        // under test alone.
        channel.SetCodingProfile(c.start, false);
        EXPECT_EQ(channel.SetCodingProfileFromParts(c.codec, c.packetTime, c.vad, c.exactOnly),
                  c.changed)
            << c.codec << " " << c.packetTime;
        EXPECT_EQ(channel.GetCodingProfile(), c.profile) << c.codec << " " << c.packetTime;
        EXPECT_EQ(channel.IsCodingProfileChanged(), c.changed);
    }
}

} // namespace
} // namespace lumo

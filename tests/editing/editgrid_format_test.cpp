// The texts of the attribute grid's values, the choices of its lists, the values single keys
// pick and the steps of its spin buttons.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editing/editgridchoices.h"
#include "editing/editgridformat.h"
#include "model/lumchannel.h"
#include "model/lumdevice.h"
#include "res/stringids.h"

namespace lumo {
namespace {

// Checks the plain functions behind the attribute grid without building a grid. One table puts a
// channel into a known state through its setters and compares the text made for a single
// attribute. The other tests cover filling text patterns, building list choices from a device and
// a channel, mapping a typed key to a value, and stepping the spin buttons. The tests share no
// state, so each can run by itself.
struct TextCase
{
    const char* name;
    std::uint32_t attribute;
    // Puts a newly built channel into the state under test. An empty lambda asks for the text of
    // an untouched channel.
    std::function<void(CLUMChannel&)> set;
    const char* text;
};

// Keeps apart three results that are easy to mix up: a dash where there is no value to show, an
// Unknown text for a number outside the known names, and an empty text, as for coding profile 99
// or a section caption.
TEST(EditGridFormat, EachAttributesTextForKnownValues)
{
    const auto connected = [](CLUMChannel& ch) { ch.SetConnectionState(kConnectedState); };
    // Several values are converted for display. Channels count from zero, so 5 gives Channel 6. A
    // VAD threshold is shown 40 lower, so -10 gives -50 dBm, while 32767 marks Adaptive. The
    // address is read from its high byte down, so C0 A8 0A 05 gives 192.168.10.5. A duration of
    // 90061 seconds is 86400 + 3600 + 60 + 1, hence 1 Day, 01:01:01. Leading blanks in the
    // expected texts count.
    const TextCase cases[] = {
        {"description", IDS_CHANNEL_DESCRIPTION,
         [](CLUMChannel& ch) { ch.SetDescription("Booth A", false); }, "Booth A"},
        {"destination type", IDS_DESTINATION_TYPE,
         [](CLUMChannel& ch) { ch.SetDestType(4, false); }, " LUMO-Osprey"},
        {"unknown destination type", IDS_DESTINATION_TYPE,
         [](CLUMChannel& ch) { ch.SetDestType(77, false); }, " Unknown Device"},
        {"no destination", IDS_DESTINATION_IP_ADDRESS, [](CLUMChannel&) {}, "-"},
        {"destination", IDS_DESTINATION_IP_ADDRESS,
         [](CLUMChannel& ch) { ch.SetDestIPAddress(0xC0A80A05, false); }, "192.168.10.5"},
        {"destination channel", IDS_DESTINATION_CHANNEL,
         [](CLUMChannel& ch) { ch.SetDestChannel(5, false); }, "Channel 6"},
        {"codec", IDS_CODING_ALGORITHM, [](CLUMChannel& ch) { ch.SetCodingProfile(13, false); },
         "G.729A"},
        {"packet time", IDS_AUDIO_PACKET, [](CLUMChannel& ch) { ch.SetCodingProfile(13, false); },
         "20 ms"},
        {"unknown profile", IDS_CODING_ALGORITHM,
         [](CLUMChannel& ch) { ch.SetCodingProfile(99, false); }, ""},
        {"adaptive threshold", IDS_VAD_THRESHOLD,
         [](CLUMChannel& ch) { ch.SetVADThreshold(32767, false); }, "Adaptive"},
        {"threshold", IDS_VAD_THRESHOLD, [](CLUMChannel& ch) { ch.SetVADThreshold(-10, false); },
         "-50 dBm"},
        {"threshold top", IDS_VAD_THRESHOLD, [](CLUMChannel& ch) { ch.SetVADThreshold(10, false); },
         "-30 dBm"},
        {"gain", IDS_CHANNEL_INPUT_GAIN, [](CLUMChannel& ch) { ch.SetInputGain(-14, false); },
         "-14 dB"},
        {"output gain", IDS_CHANNEL_OUTPUT_GAIN,
         [](CLUMChannel& ch) { ch.SetOutputGain(7, false); }, "7 dB"},
        {"no polling ID", IDS_KEYPANEL_POLLING_ID, [](CLUMChannel&) {}, "-"},
        {"polling ID", IDS_KEYPANEL_POLLING_ID,
         [](CLUMChannel& ch) { ch.SetKeypanelPollingID(10, false); }, "10"},
        {"rate", IDS_KEYPANEL_POLLING_BAUD_RATE,
         [](CLUMChannel& ch) { ch.SetKeypanelPollingBaud(76800, false); }, "76800"},
        {"state", IDS_CONNECTION_STATE, connected, "Connected"},
        {"loopback", IDS_CONNECTION_STATE, [](CLUMChannel& ch) { ch.SetConnectionState(12); },
         "Loopback"},
        {"state out of range", IDS_CONNECTION_STATE,
         [](CLUMChannel& ch) { ch.SetConnectionState(13); }, "Unknown"},
        {"seconds", IDS_CONNECTION_DURATION, [](CLUMChannel& ch) { ch.SetConnectionDuration(59); },
         " 00:00:59"},
        {"one day", IDS_CONNECTION_DURATION,
         [](CLUMChannel& ch) { ch.SetConnectionDuration(90061); }, " 1 Day, 01:01:01"},
        {"days", IDS_CONNECTION_DURATION,
         [](CLUMChannel& ch) { ch.SetConnectionDuration(3 * 86400 + 3599); }, " 3 Days, 00:59:59"},
        {"codec in use", IDS_CODING_ALGORITHM_ACTUAL,
         [](CLUMChannel& ch) {
             // The connected state is part of the case: the same profile 24 on an idle channel
             // gives a dash in the next row.
             ch.SetConnectionState(kConnectedState);
             ch.SetActualCodingProfile(24);
         },
         "G.723.1 (6.3k)"},
        {"codec in use, idle", IDS_CODING_ALGORITHM_ACTUAL,
         [](CLUMChannel& ch) { ch.SetActualCodingProfile(24); }, "-"},
        {"packet time in use", IDS_AUDIO_PACKET_ACTUAL,
         [](CLUMChannel& ch) {
             ch.SetConnectionState(kConnectedState);
             ch.SetActualCodingProfile(25);
         },
         "60 ms"},
        {"VAD in use, idle", IDS_VAD_STATE_ACTUAL, [](CLUMChannel&) {}, "-"},
        {"VAD in use", IDS_VAD_STATE_ACTUAL, connected, ""},
        {"attempts", IDS_CONNECTION_ATTEMPTS,
         [](CLUMChannel& ch) { ch.SetConnectionAttempts(65535); }, "65535"},
        {"no drops", IDS_CONNECTION_DROPS, [](CLUMChannel&) {}, "-"},
        {"remote origination", IDS_CONNECTION_ORIGINATION, [](CLUMChannel&) {}, "Remote"},
        {"local origination", IDS_CONNECTION_ORIGINATION,
         [](CLUMChannel& ch) { ch.SetConnectionOrigination(3); }, "Local"},
        {"termination while connected", IDS_CONNECTION_TERMINATION, connected, "-"},
        {"termination after tear down", IDS_CONNECTION_TERMINATION,
         [](CLUMChannel& ch) {
             ch.SetConnectionState(9);
             ch.SetConnectionTermination(1);
         },
         "Local"},
        {"release reason while seized", IDS_RELEASE_REASON,
         [](CLUMChannel& ch) { ch.SetConnectionState(2); }, "-"},
        {"release reason on line fail", IDS_RELEASE_REASON,
         [](CLUMChannel& ch) {
             // State 2 in the row above gives a dash, while state 11 shows the reason. A new
             // channel's own state lets a reason through too, as 40 giving Unknown shows.
             ch.SetConnectionState(11);
             ch.SetReleaseReason(16);
         },
         "Capability Mismatch"},
        {"release reason unknown", IDS_RELEASE_REASON,
         [](CLUMChannel& ch) { ch.SetReleaseReason(40); }, "Unknown"},
        {"playout while idle", IDS_PLAYOUT_BUFFER_SIZE,
         [](CLUMChannel& ch) { ch.SetPlayoutBufferSize(60); }, "-"},
        {"playout", IDS_NOMINAL_PLAYOUT_DELAY,
         [](CLUMChannel& ch) {
             ch.SetConnectionState(kConnectedState);
             ch.SetNominalPlayoutDelay(40);
         },
         "40 ms"},
        {"underrun", IDS_PLAYOUT_BUFFER_UNDERRUN,
         [](CLUMChannel& ch) { ch.SetPlayoutBufferUnderrun(4000000000u); }, "4000000000"},
        {"jitter", IDS_AVERAGE_FRAME_JITTER, [](CLUMChannel& ch) { ch.SetAverageFrameJitter(3); },
         "3 ms"},
        {"voice packets", IDS_VOICE_PLAYOUT_PACKETS_TX_RX,
         [](CLUMChannel& ch) { ch.SetVoicePlayoutPacketsRx(12); }, "- / 12"},
        {"silence suppressed", IDS_SILENCE_SUPPRESSED_PACKETS_TX,
         [](CLUMChannel& ch) { ch.SetSilenceSuppressedPacketsTx(8); }, "8"},
        {"interarrival", IDS_PACKET_INTERARRIVAL_TIME_MIN_MAX,
         [](CLUMChannel& ch) {
             ch.SetPacketInterarrivalTimeMin(5);
             ch.SetPacketInterarrivalTimeMax(9);
         },
         "5 ms / 9 ms"},
        {"bandwidth", IDS_RECENT_BANDWIDTH_USE_TX_RX,
         [](CLUMChannel& ch) {
             // Rates are divided by 1000 and rounded to one decimal: 1260 gives 1.3, where cutting
             // off would give 1.2. Each half of a pair stands alone, so an unset one becomes a
             // dash, as in the voice packets row.
             ch.SetRecentBandwidthUseTx(64000);
             ch.SetRecentBandwidthUseRx(1260);
         },
         "64.0 kbps / 1.3 kbps"},
        {"no bandwidth", IDS_AVERAGE_BANDWIDTH_USE_TX_RX, [](CLUMChannel&) {}, "- / -"},
        {"lost packets", IDS_LOST_PACKETS, [](CLUMChannel& ch) { ch.SetLostPackets(2); }, "2"},
        {"overrun", IDS_DSP_TO_MICRO_OVERRUN, [](CLUMChannel&) {}, "-"},
        {"a section caption", IDS_ERRORS, [](CLUMChannel&) {}, ""},
    };
    for (const TextCase& c : cases) {
        // Built anew for each row because the setters leave their values behind: a connected state
        // carried over would turn the dashes expected for idle channels into text.
        CLUMChannel channel;
        c.set(channel);
        EXPECT_EQ(FormatChannelAttribute(c.attribute, channel), c.text) << c.name;
    }
}

// The conversion letter of the field does not matter, since %s, %u and %d all take ready-made
// text.
TEST(EditGridFormat, FillPatternTakesTheFirstField)
{
    EXPECT_EQ(FillPattern("Hide %s", "VAD State"), "Hide VAD State");
    EXPECT_EQ(FillPattern("Channel %u", "16"), "Channel 16");
    // The second field stays in place, so a pattern with two fields can be filled by passing the
    // result through again with the next value.
    EXPECT_EQ(FillPattern("%d Days, %s", "2"), "2 Days, %s");
    EXPECT_EQ(FillPattern("no field 100%", "x"), "no field 100%");
    EXPECT_EQ(FillPattern(IDS_TEAR_DOWN_CHANNEL_N, 3LL), "Tear Down Channel 3");
}

TEST(EditGridChoices, ListsDependOnTheDeviceAndTheChannel)
{
    CLUMDevice device;
    CLUMChannel channel;
    // Captures by reference, so every call builds the list from the device and channel as they
    // stand then. The setters between the checks rely on this.
    const auto names = [&](std::uint32_t attribute) {
        return EditGridChoiceNames(BuildEditGridChoices(attribute, device, channel));
    };
    device.SetType(0);
    EXPECT_EQ(names(IDS_DESTINATION_TYPE).size(), 5u);
    device.SetType(1); // a keypanel is never another keypanel's destination
    EXPECT_EQ(names(IDS_DESTINATION_TYPE).size(), 4u);
    device.SetType(2);
    // For type 2 the local mode decides: 0 leaves out one destination type, 1 offers all five.
    device.SetLocalMode(0);
    EXPECT_EQ(names(IDS_DESTINATION_TYPE).size(), 4u);
    device.SetLocalMode(1);
    EXPECT_EQ(names(IDS_DESTINATION_TYPE).size(), 5u);
    EXPECT_EQ(names(IDS_DESTINATION_TYPE)[4], " LUMO-Osprey");

    // The destination's type sets how many channels are offered: type 1 gives two, followed by the
    // default entry.
    channel.SetDestType(1, false);
    EXPECT_EQ(names(IDS_DESTINATION_CHANNEL),
              (std::vector<std::string>{"Channel 1", "Channel 2", "<default>"}));
    // The packet times follow the codec: 10, 20, 40 and 60 ms for G.729A, but just 30 and 60 ms
    // for G.723.1. A time that fits one codec can therefore be absent after a switch, as 20 ms is
    // here.
    channel.SetCodingProfile(13, false); // G.729A
    EXPECT_EQ(names(IDS_AUDIO_PACKET),
              (std::vector<std::string>{"10 ms", "20 ms", "40 ms", "60 ms"}));
    channel.SetCodingProfile(22, false); // G.723.1 (5.3k)
    EXPECT_EQ(names(IDS_AUDIO_PACKET), (std::vector<std::string>{"30 ms", "60 ms"}));
    EXPECT_EQ(names(IDS_CODING_ALGORITHM).size(), 5u);
    EXPECT_EQ(names(IDS_KEYPANEL_POLLING_ID).front(), "-");
    EXPECT_EQ(names(IDS_KEYPANEL_POLLING_ID).back(), "10");
    EXPECT_EQ(names(IDS_KEYPANEL_POLLING_BAUD_RATE), (std::vector<std::string>{"9600", "76800"}));
    EXPECT_TRUE(names(IDS_CHANNEL_DESCRIPTION).empty());
}

// The same key means different things per attribute: 6 is destination type 4, the 6.3k codec, or a
// threshold of -20, which is shown as -60 dBm. A key with no meaning for the attribute gives
// kNone.
TEST(EditGridChoices, SingleKeysPickValues)
{
    using Pick = EditGridKeyPick;
    struct Case
    {
        std::uint32_t attribute;
        unsigned key;
        Pick::Kind kind;
        // Read according to the kind of pick. Key 1 on a destination channel gives 0, the
        // zero-based number of Channel 1. Codec picks use 2234 to 2238, which are not the coding
        // profile numbers, such as 13 for G.729A, that the channel's setter takes.
        int value;
        // Empty for the threshold keys as well as for kNone, so an empty text alone does not mean
        // that nothing was picked.
        const char* text;
    };
    const Case cases[] = {
        {IDS_DESTINATION_TYPE, '8', Pick::kDestType, 0, " LUMO-Rook"},
        {IDS_DESTINATION_TYPE, 'I', Pick::kDestType, 2, " LUMO-Finch"},
        {IDS_DESTINATION_TYPE, 'c', Pick::kDestType, 3, " LUMO-Heron"},
        {IDS_DESTINATION_TYPE, '6', Pick::kDestType, 4, " LUMO-Osprey"},
        {IDS_DESTINATION_TYPE, 'x', Pick::kNone, 0, ""},
        {IDS_DESTINATION_CHANNEL, '1', Pick::kDestChannel, 0, "Channel 1"},
        {IDS_DESTINATION_CHANNEL, '9', Pick::kDestChannel, 8, "Channel 9"},
        {IDS_DESTINATION_CHANNEL, '0', Pick::kNone, 0, ""},
        {IDS_DESTINATION_CHANNEL, 'D', Pick::kOwnChannel, 0, "<default>"},
        {IDS_CODING_ALGORITHM, 'u', Pick::kCodec, 2234, "G.711µ"},
        {IDS_CODING_ALGORITHM, 'A', Pick::kCodec, 2235, "G.711a"},
        {IDS_CODING_ALGORITHM, '9', Pick::kCodec, 2236, "G.729A"},
        {IDS_CODING_ALGORITHM, '6', Pick::kCodec, 2237, "G.723.1 (6.3k)"},
        {IDS_CODING_ALGORITHM, '5', Pick::kCodec, 2238, "G.723.1 (5.3k)"},
        {IDS_AUDIO_PACKET, '3', Pick::kPacketTime, 30, "30 ms"},
        {IDS_AUDIO_PACKET, 'x', Pick::kNone, 0, ""},
        {IDS_VAD_THRESHOLD, '3', Pick::kVADThreshold, 10, ""},
        {IDS_VAD_THRESHOLD, '6', Pick::kVADThreshold, -20, ""},
        {IDS_VAD_THRESHOLD, 'a', Pick::kVADThreshold, 32767, ""},
        {IDS_VAD_THRESHOLD, '7', Pick::kNone, 0, ""},
        {IDS_KEYPANEL_POLLING_ID, '-', Pick::kPollingID, 0, "-"},
        {IDS_KEYPANEL_POLLING_ID, '0', Pick::kPollingID, 10, "10"},
        {IDS_KEYPANEL_POLLING_ID, '4', Pick::kPollingID, 4, "4"},
        {IDS_KEYPANEL_POLLING_BAUD_RATE, '7', Pick::kPollingBaud, 76800, "76800"},
        {IDS_KEYPANEL_POLLING_BAUD_RATE, '1', Pick::kNone, 0, ""},
        {IDS_CHANNEL_DESCRIPTION, 'a', Pick::kNone, 0, ""},
    };
    for (const Case& c : cases) {
        const Pick pick = PickEditGridKey(c.attribute, c.key);
        SCOPED_TRACE(testing::Message() << c.attribute << " '" << static_cast<char>(c.key) << "'");
        EXPECT_EQ(pick.kind, c.kind);
        if (c.kind == Pick::kNone)
            continue;
        EXPECT_EQ(pick.value, c.value);
        EXPECT_EQ(pick.text, c.text);
    }
}

TEST(EditGridChoices, SpinStepsStopAtTheEnds)
{
    // Adaptive sits one step below the lowest threshold: up from 32767 gives -20, and down from
    // -20 gives 32767 again. The marker needs its own branch, because 32767 + 1 does not fit in an
    // int16_t.
    EXPECT_EQ(StepVADThreshold(32767, true), std::optional<std::int16_t>(-20));
    EXPECT_EQ(StepVADThreshold(-20, false), std::optional<std::int16_t>(32767));
    EXPECT_EQ(StepVADThreshold(32767, false), std::nullopt);
    EXPECT_EQ(StepVADThreshold(10, true), std::nullopt);
    EXPECT_EQ(StepVADThreshold(9, true), std::optional<std::int16_t>(10));
    EXPECT_EQ(StepVADThreshold(0, false), std::optional<std::int16_t>(-1));
    // Gain runs from -14 to 14 dB. A step past either end yields nullopt instead of wrapping or
    // repeating the limit.
    EXPECT_EQ(StepGain(14, true), std::nullopt);
    EXPECT_EQ(StepGain(13, true), std::optional<std::int8_t>(14));
    EXPECT_EQ(StepGain(-14, false), std::nullopt);
    EXPECT_EQ(StepGain(-13, false), std::optional<std::int8_t>(-14));
}

} // namespace
} // namespace lumo

/*
 * Turns a channel's values into the texts the attribute grid shows. FormatChannelAttribute is the
 * entry for a whole cell: it picks the getter by attribute id and hands the value to one of the
 * smaller formatters, which can also be called alone, as the key picks do. Texts that depend on
 * the language of the resources come from the string table, some through FillPattern, which puts a
 * value into a placeholder. Nothing is stored between calls, and the channel is only read.
 */
#include "editing/editgridformat.h"

#include <array>

#include "model/devicetypes.h"
#include "model/ipaddress.h"
#include "model/lumchannel.h"
#include "model/textutil.h"
#include "platform/numtext.h"
#include "res/stringids.h"
#include "res/stringtable.h"

namespace lumo {
namespace {

constexpr std::uint32_t kSecondsPerDay = 86400;
constexpr std::uint32_t kSecondsPerHour = 3600;
constexpr std::uint32_t kSecondsPerMinute = 60;
// Distance between a stored threshold and the level shown: 0 is shown as -40 dBm.
constexpr int kVADThresholdOffset = 40;
// This bound and the next are the highest codes that have a string. They must grow together with
// the string ids, which are reached by adding the code to the first id.
constexpr unsigned kLastConnectionState = 12;
constexpr unsigned kLastReleaseReason = 16;
constexpr char kNone[] = "-";
constexpr char kMs[] = "ms";
constexpr char kKbps[] = "kbps";

std::string TwoDigits(std::uint32_t value)
{
    // Only pads: 7 becomes "07", while a longer number passes unchanged.
    std::string text = FormatUInt(value);
    return text.size() < 2 ? "0" + text : text;
}

std::string LocalOrRemote(unsigned value)
{
    return std::string(LoadStr(value == 0 ? IDS_REMOTE : IDS_LOCAL));
}

} // namespace

std::string FillPattern(std::string_view pattern, std::string_view value)
{
    // Comparing i + 1 with the size keeps the look at the next character inside the pattern and
    // also copes with an empty one. A '%' at the very end is thus plain text.
    for (std::size_t i = 0; i + 1 < pattern.size(); ++i) {
        if (pattern[i] != '%')
            continue;
        const char kind = pattern[i + 1];
        // Only the first placeholder is filled, and the rest of the pattern is kept as it is, so a
        // pattern with two of them can be filled by two calls in a row. The letter does not
        // matter, since the value is already text. A form with a width, such as "%02d", is not
        // recognised.
        if (kind == 'u' || kind == 'd' || kind == 's') {
            std::string text(pattern.substr(0, i));
            text += value;
            text += pattern.substr(i + 2);
            return text;
        }
    }
    // Without a placeholder the value is dropped and the pattern comes back unchanged.
    return std::string(pattern);
}

std::string FillPattern(std::uint32_t patternId, std::string_view value)
{
    return FillPattern(LoadStr(patternId), value);
}

std::string FillPattern(std::uint32_t patternId, long long value)
{
    return FillPattern(LoadStr(patternId), FormatInt(value));
}

std::string FormatConnectionDuration(std::uint32_t seconds)
{
    // For example, 200000 seconds are 2 days and a rest of 27200, which gives 07:33:20. The rest
    // is below one day, so the hours never pass 23.
    const std::uint32_t days = seconds / kSecondsPerDay;
    const std::uint32_t rest = seconds % kSecondsPerDay;
    const std::string time = TwoDigits(rest / kSecondsPerHour) + ":" +
                             TwoDigits(rest % kSecondsPerHour / kSecondsPerMinute) + ":" +
                             TwoDigits(rest % kSecondsPerMinute);
    // Below one day the time stands alone after a blank: 3661 seconds give " 01:01:01".
    if (days == 0)
        return " " + time;
    if (days == 1)
        return FillPattern(IDS_DURATION_ONE_DAY, time);
    // The inner call fills the first placeholder with the days and the outer one fills the next
    // with the time, so the string must name the days first. The days are digits only and cannot
    // add a placeholder of their own.
    return FillPattern(FillPattern(IDS_DURATION_DAYS, FormatUInt(days)), time);
}

std::string FormatConnectionState(unsigned state)
{
    // The state is unsigned, so one upper test is enough: 12 still has a name and 13 is shown as
    // unknown.
    if (state > kLastConnectionState)
        return std::string(LoadStr(IDS_UNKNOWN));
    // Needs the state strings to have consecutive ids in the order of the codes, starting with
    // idle at 0.
    return std::string(LoadStr(IDS_IDLE + state));
}

std::string FormatReleaseReason(unsigned reason)
{
    if (reason > kLastReleaseReason)
        return std::string(LoadStr(IDS_UNKNOWN));
    // The same scheme as for the states: reason 0 is the string IDS_LOCAL_ONHOOK itself, and the
    // others must follow it without a gap.
    return std::string(LoadStr(IDS_LOCAL_ONHOOK + reason));
}

std::string FormatVADThreshold(std::int16_t threshold)
{
    // Tested before the offset is taken off, because the marker would otherwise be shown as a
    // level.
    if (threshold == CLUMChannel::kAdaptiveVADThreshold)
        return std::string(LoadStr(IDS_ADAPTIVE));
    return FormatInt(threshold - kVADThresholdOffset) + " dBm";
}

std::string FormatGain(std::int8_t gain)
{
    return FormatInt(gain) + " dB";
}

std::string FormatDestChannel(unsigned destChannel)
{
    // Channels are stored from 0 and shown from 1. Widening before adding keeps the largest
    // unsigned value from wrapping to 0, and also selects the FillPattern overload that takes a
    // number.
    return FillPattern(IDS_CHANNEL, static_cast<long long>(destChannel) + 1);
}

std::string FormatDestType(unsigned type)
{
    // Appended rather than added to the blank: GCC 12 warns of an overlap (-Wrestrict) that the
    // sum of a literal and a string cannot have.
    std::string text(1, ' ');
    text += GetDeviceTypeName(type);
    return text;
}

bool IsConnectionEnded(unsigned state)
{
    // Idle, Tear Down, Disabled, Line Fail.
    return state == 0 || (state >= 9 && state <= 11);
}

// Attributes fall into three groups: those shown in any state, those shown only while connected,
// and those shown only once a connection has ended. Outside their state the last two give "-", so
// an old or unset value is not taken for a current one.
std::string FormatChannelAttribute(std::uint32_t attributeId, const CLUMChannel& ch)
{
    const unsigned state = ch.GetConnectionState();
    const bool connected = state == kConnectedState;
    switch (attributeId) {
    case IDS_CHANNEL_DESCRIPTION:
        return ch.GetDescription();
    case IDS_DESTINATION_TYPE:
        return FormatDestType(ch.GetDestType());
    case IDS_DESTINATION_IP_ADDRESS:
        // The same test for "no destination" that LookUpDestination uses.
        return ch.GetDestIPAddress() == 0 ? kNone : FormatIPAddress(ch.GetDestIPAddress());
    case IDS_DESTINATION_CHANNEL:
        return FormatDestChannel(ch.GetDestChannel());
    case IDS_CODING_ALGORITHM:
        return ch.GetCodecText();
    case IDS_AUDIO_PACKET:
        return ch.GetPacketTimeText();
    case IDS_VAD_THRESHOLD:
        return FormatVADThreshold(ch.GetVADThreshold());
    case IDS_CHANNEL_INPUT_GAIN:
        return FormatGain(ch.GetInputGain());
    case IDS_CHANNEL_OUTPUT_GAIN:
        return FormatGain(ch.GetOutputGain());
    case IDS_KEYPANEL_POLLING_ID:
        return FormatUnsigned(ch.GetKeypanelPollingID());
    case IDS_KEYPANEL_POLLING_BAUD_RATE:
        return FormatUnsigned(ch.GetKeypanelPollingBaud());
    case IDS_CONNECTION_STATE:
        return FormatConnectionState(state);
    case IDS_CONNECTION_DURATION:
        return FormatConnectionDuration(ch.GetConnectionDuration());
    case IDS_CODING_ALGORITHM_ACTUAL:
        // FillValueCell compares these same texts with the configured ones, so a cell is marked
        // exactly when the two rows read differently during a connection.
        return connected ? ch.GetActualCodecText() : kNone;
    case IDS_AUDIO_PACKET_ACTUAL:
        return connected ? ch.GetActualPacketTimeText() : kNone;
    case IDS_VAD_STATE_ACTUAL:
        // While connected the value is drawn as a check box by FillValueCell, so no text is
        // wanted.
        return connected ? std::string() : kNone;
    case IDS_CONNECTION_ATTEMPTS:
        return FormatUnsigned(ch.GetConnectionAttempts());
    case IDS_CONNECTION_DROPS:
        return FormatUnsigned(ch.GetConnectionDrops());
    case IDS_CONNECTION_ORIGINATION:
        return LocalOrRemote(ch.GetConnectionOrigination());
    case IDS_CONNECTION_TERMINATION:
        // Who ended the connection, and below it why, has a meaning only after the end, so the
        // test differs from the one for connected.
        return IsConnectionEnded(state) ? LocalOrRemote(ch.GetConnectionTermination()) : kNone;
    case IDS_RELEASE_REASON:
        return IsConnectionEnded(state) ? FormatReleaseReason(ch.GetReleaseReason()) : kNone;
    case IDS_PLAYOUT_BUFFER_SIZE:
        return connected ? FormatUnsigned(ch.GetPlayoutBufferSize(), kMs) : kNone;
    case IDS_NOMINAL_PLAYOUT_DELAY:
        return connected ? FormatUnsigned(ch.GetNominalPlayoutDelay(), kMs) : kNone;
    case IDS_AVERAGE_PLAYOUT_DELAY:
        return connected ? FormatUnsigned(ch.GetAveragePlayoutDelay(), kMs) : kNone;
    case IDS_PLAYOUT_BUFFER_UNDERRUN:
        return FormatUnsigned(ch.GetPlayoutBufferUnderrun());
    case IDS_PLAYOUT_BUFFER_OVERRUN:
        return FormatUnsigned(ch.GetPlayoutBufferOverrun());
    case IDS_MISSING_SEQUENCE_PACKETS:
        return FormatUnsigned(ch.GetMissingSequencePackets());
    case IDS_REPLAYED_PACKETS:
        return FormatUnsigned(ch.GetReplayedPackets());
    case IDS_AVERAGE_FRAME_JITTER:
        return FormatUnsigned(ch.GetAverageFrameJitter(), kMs);
    case IDS_VOICE_PLAYOUT_PACKETS_TX_RX:
        return FormatUnsignedRange(ch.GetVoicePlayoutPacketsTx(), ch.GetVoicePlayoutPacketsRx());
    case IDS_DTMF_PLAYOUT_PACKETS_TX_RX:
        return FormatUnsignedRange(ch.GetDTMFPlayoutPacketsTx(), ch.GetDTMFPlayoutPacketsRx());
    case IDS_SILENCE_DETECTION_PACKETS_TX_RX:
        return FormatUnsignedRange(ch.GetSilenceDetectionPacketsTx(),
                                   ch.GetSilenceDetectionPacketsRx());
    case IDS_SILENCE_SUPPRESSED_PACKETS_TX:
        return FormatUnsigned(ch.GetSilenceSuppressedPacketsTx());
    case IDS_PACKET_INTERARRIVAL_TIME_MIN_MAX:
        return FormatUnsignedRange(ch.GetPacketInterarrivalTimeMin(),
                                   ch.GetPacketInterarrivalTimeMax(), kMs);
    case IDS_RECENT_BANDWIDTH_USE_TX_RX:
        return FormatMsRange(ch.GetRecentBandwidthUseTx(), ch.GetRecentBandwidthUseRx(), kKbps);
    case IDS_AVERAGE_BANDWIDTH_USE_TX_RX:
        return FormatMsRange(ch.GetAverageBandwidthUseTx(), ch.GetAverageBandwidthUseRx(), kKbps);
    case IDS_INVALID_HEADERS:
        return FormatUnsigned(ch.GetInvalidHeaders());
    case IDS_INVALID_MAC_ADDRESS:
        return FormatUnsigned(ch.GetInvalidMACAddress());
    case IDS_INVALID_SSRC:
        return FormatUnsigned(ch.GetInvalidSSRC());
    case IDS_INVALID_PAYLOAD:
        return FormatUnsigned(ch.GetInvalidPayload());
    case IDS_INVALID_DESTINATION:
        return FormatUnsigned(ch.GetInvalidDestination());
    case IDS_LOST_PACKETS:
        return FormatUnsigned(ch.GetLostPackets());
    case IDS_DSP_TO_MICRO_OVERRUN:
        return FormatUnsigned(ch.GetDSPToMicroOverflow());
    // Also reached for rows that FillValueCell fills itself, such as the destination descriptions
    // and the configured VAD state, so an empty text is a normal result.
    default:
        return std::string();
    }
}

} // namespace lumo

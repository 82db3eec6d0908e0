/*
 * Holds the constant tables that describe the grid, and two lookups on them. kSections ties each
 * row table to its caption, profile key and change group, and GetEditGridSection hands out entries
 * by index. The tables list the rows for all device types; EditGridRowExists is the separate test
 * that drops the polling rows where they do not apply.
 */
#include "editing/editgridtables.h"

#include <array>

#include "comm/devicechangemask.h"
#include "res/stringids.h"

namespace lumo {
namespace {

// Table order is grid order. The three "CodingProfile" rows share one show value, so they are
// hidden and shown together. The 14 entries stay within the 20 rows CEditGridLayout has flags for;
// rows beyond that would not be displayed.
constexpr std::array kConfigurationRows{
    EditGridRow{IDS_CHANNEL_DESCRIPTION, "Description"},
    EditGridRow{IDS_DESTINATION_TYPE, "DestinationType"},
    EditGridRow{IDS_DESTINATION_IP_ADDRESS, "DestinationIPAddress"},
    EditGridRow{IDS_DESTINATION_DESCRIPTION, "DestinationDescription"},
    EditGridRow{IDS_DESTINATION_CHANNEL, "DestinationChannel"},
    EditGridRow{IDS_DESTINATION_CHANNEL_DESCRIPTION, "DestinationChannelDescription"},
    EditGridRow{IDS_CODING_ALGORITHM, "CodingProfile"},
    EditGridRow{IDS_AUDIO_PACKET, "CodingProfile"},
    EditGridRow{IDS_VAD_STATE, "CodingProfile"},
    EditGridRow{IDS_VAD_THRESHOLD, "VADThreshold"},
    EditGridRow{IDS_CHANNEL_INPUT_GAIN, "InputGain"},
    EditGridRow{IDS_CHANNEL_OUTPUT_GAIN, "OutputGain"},
    EditGridRow{IDS_KEYPANEL_POLLING_ID, "KeypanelPollingID"},
    EditGridRow{IDS_KEYPANEL_POLLING_BAUD_RATE, "KeypanelPollingBaud"},
};

// "CodingProfile" occurs here too, but under this section's own key, so hiding these three rows
// leaves those of the configuration section alone.
constexpr std::array kStatusRows{
    EditGridRow{IDS_CONNECTION_STATE, "ConnectionState"},
    EditGridRow{IDS_CONNECTION_DURATION, "ConnectionDuration"},
    EditGridRow{IDS_CODING_ALGORITHM_ACTUAL, "CodingProfile"},
    EditGridRow{IDS_AUDIO_PACKET_ACTUAL, "CodingProfile"},
    EditGridRow{IDS_VAD_STATE_ACTUAL, "CodingProfile"},
    EditGridRow{IDS_CONNECTION_ATTEMPTS, "ConnectionAttempts"},
    EditGridRow{IDS_CONNECTION_DROPS, "ConnectionDrops"},
    EditGridRow{IDS_CONNECTION_ORIGINATION, "ConnectionOrigination"},
    EditGridRow{IDS_CONNECTION_TERMINATION, "ConnectionTermination"},
    EditGridRow{IDS_RELEASE_REASON, "ReleaseReason"},
};

constexpr std::array kVoipRows{
    EditGridRow{IDS_PLAYOUT_BUFFER_SIZE, "PlayoutBufferSize"},
    EditGridRow{IDS_NOMINAL_PLAYOUT_DELAY, "NominalPlayoutDelay"},
    EditGridRow{IDS_AVERAGE_PLAYOUT_DELAY, "AveragePlayoutDelay"},
    EditGridRow{IDS_PLAYOUT_BUFFER_UNDERRUN, "PlayoutBufferUnderrun"},
    EditGridRow{IDS_PLAYOUT_BUFFER_OVERRUN, "PlayoutBufferOverrun"},
    EditGridRow{IDS_MISSING_SEQUENCE_PACKETS, "MissingSequencePackets"},
    EditGridRow{IDS_REPLAYED_PACKETS, "ReplayedPackets"},
    EditGridRow{IDS_AVERAGE_FRAME_JITTER, "AverageFrameJitter"},
};

// "RecentBandwithUse" is spelled so in the stored layouts.
constexpr std::array kNetworkRows{
    EditGridRow{IDS_VOICE_PLAYOUT_PACKETS_TX_RX, "VoicePlayoutPackets"},
    EditGridRow{IDS_DTMF_PLAYOUT_PACKETS_TX_RX, "DTMFPlayoutPackets"},
    EditGridRow{IDS_SILENCE_DETECTION_PACKETS_TX_RX, "SilenceDetectionPackets"},
    EditGridRow{IDS_SILENCE_SUPPRESSED_PACKETS_TX, "SilenceSuppressedPackets"},
    EditGridRow{IDS_PACKET_INTERARRIVAL_TIME_MIN_MAX, "PacketInterarrivalTime"},
    EditGridRow{IDS_RECENT_BANDWIDTH_USE_TX_RX, "RecentBandwithUse"},
    EditGridRow{IDS_AVERAGE_BANDWIDTH_USE_TX_RX, "AverageBandwidthUse"},
};

// The value names are what profiles store. Changing one, even "DSPToMicroOverflow" to match its
// identifier, would make a row hidden by the user visible again, as the new name has no stored
// value.
constexpr std::array kErrorRows{
    EditGridRow{IDS_INVALID_HEADERS, "InvalidHeaders"},
    EditGridRow{IDS_INVALID_MAC_ADDRESS, "InvalidMACAddress"},
    EditGridRow{IDS_INVALID_SSRC, "InvalidSSRC"},
    EditGridRow{IDS_INVALID_PAYLOAD, "InvalidPayload"},
    EditGridRow{IDS_INVALID_DESTINATION, "InvalidDestination"},
    EditGridRow{IDS_LOST_PACKETS, "LostPackets"},
    EditGridRow{IDS_DSP_TO_MICRO_OVERRUN, "DSPToMicroOverflow"},
};

// The order must follow EditGridSectionIndex, which serves as the index: kVoipSection is 2 and
// picks the third entry. Too few entries would still compile and leave an empty last section with
// null names.
constexpr std::array<EditGridSection, kEditGridSectionCount> kSections{{
    {IDS_CHANNEL_CONFIGURATION, kConfigurationRows, "EditGrid\\Configuration",
     "ChannelConfiguration", kChangeChannelConfig},
    {IDS_CHANNEL_STATUS, kStatusRows, "EditGrid\\Status", "ChannelStatus",
     kChangeChannelConnection},
    {IDS_VOIP_STATUS, kVoipRows, "EditGrid\\VOIP", "VOIPStatus", kChangeChannelPlayout},
    {IDS_NETWORK_STATUS, kNetworkRows, "EditGrid\\Network", "NetworkStatus", kChangeChannelPackets},
    {IDS_ERRORS, kErrorRows, "EditGrid\\Errors", "ErrorCounters", kChangeChannelErrors},
}};

} // namespace

const EditGridSection& GetEditGridSection(std::size_t index)
{
    // at() throws std::out_of_range for an index of kEditGridSectionCount or more.
    return kSections.at(index);
}

bool EditGridRowExists(std::uint32_t attributeId, unsigned deviceType)
{
    const bool polling =
        attributeId == IDS_KEYPANEL_POLLING_ID || attributeId == IDS_KEYPANEL_POLLING_BAUD_RATE;
    // Other identifiers pass for any type, unknown ones included; a polling row passes for type 2
    // and fails for type 1.
    return !polling || deviceType == kKeypanelPollingDeviceType;
}

} // namespace lumo

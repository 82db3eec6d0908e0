#pragma once
// One audio channel of a device: its configuration with a change flag per value, and the
// status and statistics the device reports for it. Guarded by the device-list lock like the
// device that holds it.
#include <cstdint>
#include <string>

#include "model/changeflags.h"
#include "model/devicetypes.h"
#include "model/setters.h"

namespace lumo {

// What a device reports of one channel's connection, playout, packets and errors.
struct ChannelStatusValues
{
    std::uint16_t connectionAttempts = 0;
    std::uint16_t connectionDrops = 0;
    std::uint8_t connectionOrigination = 0;
    std::uint8_t connectionTermination = 0;
    std::uint8_t connectionState = 0;
    std::uint8_t releaseReason = 0;
    std::uint8_t actualCodingProfile = 0;
    std::uint32_t connectionDuration = 0;
    std::uint16_t statusWord1 = 0;
    std::uint16_t statusWord2 = 0;
    std::uint16_t nominalPlayoutDelay = 0;
    std::uint16_t playoutBufferSize = 0;
    std::uint16_t averagePlayoutDelay = 0;
    std::uint32_t missingSequencePackets = 0;
    std::uint32_t replayedPackets = 0;
    std::uint32_t playoutBufferUnderrun = 0;
    std::uint32_t playoutBufferOverrun = 0;
    std::uint16_t averageFrameJitter = 0;
    std::uint32_t voicePlayoutPacketsRx = 0;
    std::uint32_t voicePlayoutPacketsTx = 0;
    std::uint32_t silenceSuppressedPacketsTx = 0;
    std::uint32_t packetInterarrivalTimeMin = 0;
    std::uint32_t packetInterarrivalTimeMax = 0;
    std::uint32_t dtmfPlayoutPacketsRx = 0;
    std::uint32_t dtmfPlayoutPacketsTx = 0;
    std::uint32_t silenceDetectionPacketsRx = 0;
    std::uint32_t silenceDetectionPacketsTx = 0;
    std::uint32_t networkStatus = 0;
    std::uint32_t recentBandwidthUseRx = 0;
    std::uint32_t recentBandwidthUseTx = 0;
    std::uint32_t averageBandwidthUseRx = 0;
    std::uint32_t averageBandwidthUseTx = 0;
    std::uint32_t invalidHeaders = 0;
    std::uint32_t dspToMicroOverflow = 0;
    std::uint32_t lostPackets = 0;
    std::uint32_t invalidMACAddress = 0;
    std::uint32_t invalidSSRC = 0;
    std::uint32_t invalidPayload = 0;
    std::uint32_t invalidDestination = 0;

    bool operator==(const ChannelStatusValues&) const = default;
};

// Accessors of one configuration value and its flag (the setter rule of setters.h).
#define LUMO_CHANNEL_CONFIG(Type, Name, member) LUMO_CONFIG_ACCESSORS(Type, Name, config_, member)

#define LUMO_CHANNEL_STATUS(Type, Name, member) LUMO_STATUS_ACCESSORS(Type, Name, status_, member)

class CLUMChannel : public CChangeFlags
{
public:
    // The VAD threshold is kMinVADThreshold to kMaxVADThreshold, or adaptive.
    static constexpr std::int16_t kAdaptiveVADThreshold = 32767;
    static constexpr int kMinVADThreshold = -20;
    static constexpr int kMaxVADThreshold = 10;
    static constexpr int kMinGain = -14;
    static constexpr int kMaxGain = 14;

    CLUMChannel();
    CLUMChannel(const CLUMChannel& other);
    // Copies values, flags and status; each record keeps its own flag registrations.
    CLUMChannel& operator=(const CLUMChannel& other);
    ~CLUMChannel() = default;

    LUMO_CHANNEL_CONFIG(std::uint32_t, DestIPAddress, destIPAddress)
    LUMO_CHANNEL_CONFIG(std::uint8_t, DestType, destType)
    LUMO_CHANNEL_CONFIG(std::uint8_t, DestChannel, destChannel)
    LUMO_CHANNEL_CONFIG(std::uint8_t, CodingProfile, codingProfile)
    LUMO_CHANNEL_CONFIG(std::int16_t, VADThreshold, vadThreshold)
    LUMO_CHANNEL_CONFIG(std::int8_t, InputGain, inputGain)
    LUMO_CHANNEL_CONFIG(std::int8_t, OutputGain, outputGain)
    LUMO_CHANNEL_CONFIG(std::uint8_t, KeypanelPollingID, keypanelPollingID)
    LUMO_CHANNEL_CONFIG(std::uint32_t, KeypanelPollingBaud, keypanelPollingBaud)

    LUMO_CHANNEL_CONFIG(std::string, Description, description)

    LUMO_CHANNEL_STATUS(std::uint16_t, ConnectionAttempts, connectionAttempts)
    LUMO_CHANNEL_STATUS(std::uint16_t, ConnectionDrops, connectionDrops)
    LUMO_CHANNEL_STATUS(std::uint8_t, ConnectionOrigination, connectionOrigination)
    LUMO_CHANNEL_STATUS(std::uint8_t, ConnectionTermination, connectionTermination)
    LUMO_CHANNEL_STATUS(std::uint8_t, ConnectionState, connectionState)
    LUMO_CHANNEL_STATUS(std::uint8_t, ReleaseReason, releaseReason)
    LUMO_CHANNEL_STATUS(std::uint8_t, ActualCodingProfile, actualCodingProfile)
    LUMO_CHANNEL_STATUS(std::uint32_t, ConnectionDuration, connectionDuration)
    LUMO_CHANNEL_STATUS(std::uint16_t, StatusWord1, statusWord1)
    LUMO_CHANNEL_STATUS(std::uint16_t, StatusWord2, statusWord2)
    LUMO_CHANNEL_STATUS(std::uint16_t, NominalPlayoutDelay, nominalPlayoutDelay)
    LUMO_CHANNEL_STATUS(std::uint16_t, PlayoutBufferSize, playoutBufferSize)
    LUMO_CHANNEL_STATUS(std::uint16_t, AveragePlayoutDelay, averagePlayoutDelay)
    LUMO_CHANNEL_STATUS(std::uint32_t, MissingSequencePackets, missingSequencePackets)
    LUMO_CHANNEL_STATUS(std::uint32_t, ReplayedPackets, replayedPackets)
    LUMO_CHANNEL_STATUS(std::uint32_t, PlayoutBufferUnderrun, playoutBufferUnderrun)
    LUMO_CHANNEL_STATUS(std::uint32_t, PlayoutBufferOverrun, playoutBufferOverrun)
    LUMO_CHANNEL_STATUS(std::uint16_t, AverageFrameJitter, averageFrameJitter)
    LUMO_CHANNEL_STATUS(std::uint32_t, VoicePlayoutPacketsRx, voicePlayoutPacketsRx)
    LUMO_CHANNEL_STATUS(std::uint32_t, VoicePlayoutPacketsTx, voicePlayoutPacketsTx)
    LUMO_CHANNEL_STATUS(std::uint32_t, SilenceSuppressedPacketsTx, silenceSuppressedPacketsTx)
    LUMO_CHANNEL_STATUS(std::uint32_t, PacketInterarrivalTimeMin, packetInterarrivalTimeMin)
    LUMO_CHANNEL_STATUS(std::uint32_t, PacketInterarrivalTimeMax, packetInterarrivalTimeMax)
    LUMO_CHANNEL_STATUS(std::uint32_t, DTMFPlayoutPacketsRx, dtmfPlayoutPacketsRx)
    LUMO_CHANNEL_STATUS(std::uint32_t, DTMFPlayoutPacketsTx, dtmfPlayoutPacketsTx)
    LUMO_CHANNEL_STATUS(std::uint32_t, SilenceDetectionPacketsRx, silenceDetectionPacketsRx)
    LUMO_CHANNEL_STATUS(std::uint32_t, SilenceDetectionPacketsTx, silenceDetectionPacketsTx)
    LUMO_CHANNEL_STATUS(std::uint32_t, NetworkStatus, networkStatus)
    LUMO_CHANNEL_STATUS(std::uint32_t, RecentBandwidthUseRx, recentBandwidthUseRx)
    LUMO_CHANNEL_STATUS(std::uint32_t, RecentBandwidthUseTx, recentBandwidthUseTx)
    LUMO_CHANNEL_STATUS(std::uint32_t, AverageBandwidthUseRx, averageBandwidthUseRx)
    LUMO_CHANNEL_STATUS(std::uint32_t, AverageBandwidthUseTx, averageBandwidthUseTx)
    LUMO_CHANNEL_STATUS(std::uint32_t, InvalidHeaders, invalidHeaders)
    LUMO_CHANNEL_STATUS(std::uint32_t, DSPToMicroOverflow, dspToMicroOverflow)
    LUMO_CHANNEL_STATUS(std::uint32_t, LostPackets, lostPackets)
    LUMO_CHANNEL_STATUS(std::uint32_t, InvalidMACAddress, invalidMACAddress)
    LUMO_CHANNEL_STATUS(std::uint32_t, InvalidSSRC, invalidSSRC)
    LUMO_CHANNEL_STATUS(std::uint32_t, InvalidPayload, invalidPayload)
    LUMO_CHANNEL_STATUS(std::uint32_t, InvalidDestination, invalidDestination)

    // The whole reported status at once; SetStatus is true when any value changed.
    const ChannelStatusValues& GetStatus() const { return status_; }
    bool SetStatus(const ChannelStatusValues& values) { return SetStatusField(status_, values); }

    // Views of the configured coding profile's row; a profile past the table has no row and
    // gives 0 (an empty text).
    std::uint32_t GetCodecId() const;
    std::uint32_t GetPacketTimeId() const;
    std::uint32_t GetVADState() const;
    std::string GetCodecText() const;
    std::string GetPacketTimeText() const;
    // The same for the profile in use, as the channel status reports it.
    std::uint32_t GetActualVADState() const;
    std::string GetActualCodecText() const;
    std::string GetActualPacketTimeText() const;

    // Picks the row with this codec, packet time and VAD state and stores it as a user edit.
    // Without an exact row: with exactOnly nothing changes (false); otherwise the last row of
    // the codec and VAD state (row 27 when none) is taken.
    bool SetCodingProfileFromParts(std::uint32_t codecId, std::uint32_t packetTimeId,
                                   std::uint32_t vad, bool exactOnly);

private:
    struct Config
    {
        std::uint32_t destIPAddress = 0;
        std::uint32_t destIPAddressChanged = 0;
        std::uint8_t destType = 0;
        std::uint32_t destTypeChanged = 0;
        std::uint8_t destChannel = 0;
        std::uint32_t destChannelChanged = 0;
        std::uint8_t codingProfile = kDefaultCodingProfile;
        std::uint32_t codingProfileChanged = 0;
        std::int16_t vadThreshold = -20;
        std::uint32_t vadThresholdChanged = 0;
        std::int8_t inputGain = 0;
        std::uint32_t inputGainChanged = 0;
        std::int8_t outputGain = 0;
        std::uint32_t outputGainChanged = 0;
        std::string description;
        std::uint32_t descriptionChanged = 0;
        std::uint8_t keypanelPollingID = 0;
        std::uint32_t keypanelPollingIDChanged = 0;
        std::uint32_t keypanelPollingBaud = 9600;
        std::uint32_t keypanelPollingBaudChanged = 0;
    };

    using Status = ChannelStatusValues;

    Config config_;
    Status status_;
};

#undef LUMO_CHANNEL_CONFIG
#undef LUMO_CHANNEL_STATUS

} // namespace lumo

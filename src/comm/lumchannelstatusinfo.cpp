#include "comm/lumchannelstatusinfo.h"

#include "comm/devicechangemask.h"
#include "comm/replyparser.h"
#include "model/lumdevice.h"

namespace lumo {
namespace {

bool ApplyConnection(CLUMChannel& c, const ChannelStatusValues& v)
{
    bool any = c.SetConnectionAttempts(v.connectionAttempts);
    any |= c.SetConnectionDrops(v.connectionDrops);
    any |= c.SetConnectionOrigination(v.connectionOrigination);
    any |= c.SetConnectionTermination(v.connectionTermination);
    any |= c.SetConnectionState(v.connectionState);
    any |= c.SetReleaseReason(v.releaseReason);
    any |= c.SetActualCodingProfile(v.actualCodingProfile);
    any |= c.SetConnectionDuration(v.connectionDuration);
    any |= c.SetStatusWord1(v.statusWord1);
    any |= c.SetStatusWord2(v.statusWord2);
    return any;
}

bool ApplyPlayout(CLUMChannel& c, const ChannelStatusValues& v)
{
    bool any = c.SetNominalPlayoutDelay(v.nominalPlayoutDelay);
    any |= c.SetPlayoutBufferSize(v.playoutBufferSize);
    any |= c.SetAveragePlayoutDelay(v.averagePlayoutDelay);
    any |= c.SetMissingSequencePackets(v.missingSequencePackets);
    any |= c.SetReplayedPackets(v.replayedPackets);
    any |= c.SetPlayoutBufferUnderrun(v.playoutBufferUnderrun);
    any |= c.SetPlayoutBufferOverrun(v.playoutBufferOverrun);
    any |= c.SetAverageFrameJitter(v.averageFrameJitter);
    return any;
}

bool ApplyPackets(CLUMChannel& c, const ChannelStatusValues& v)
{
    bool any = c.SetVoicePlayoutPacketsRx(v.voicePlayoutPacketsRx);
    any |= c.SetVoicePlayoutPacketsTx(v.voicePlayoutPacketsTx);
    any |= c.SetSilenceSuppressedPacketsTx(v.silenceSuppressedPacketsTx);
    any |= c.SetPacketInterarrivalTimeMin(v.packetInterarrivalTimeMin);
    any |= c.SetPacketInterarrivalTimeMax(v.packetInterarrivalTimeMax);
    any |= c.SetDTMFPlayoutPacketsRx(v.dtmfPlayoutPacketsRx);
    any |= c.SetDTMFPlayoutPacketsTx(v.dtmfPlayoutPacketsTx);
    any |= c.SetSilenceDetectionPacketsRx(v.silenceDetectionPacketsRx);
    any |= c.SetSilenceDetectionPacketsTx(v.silenceDetectionPacketsTx);
    any |= c.SetNetworkStatus(v.networkStatus);
    any |= c.SetRecentBandwidthUseRx(v.recentBandwidthUseRx);
    any |= c.SetRecentBandwidthUseTx(v.recentBandwidthUseTx);
    any |= c.SetAverageBandwidthUseRx(v.averageBandwidthUseRx);
    any |= c.SetAverageBandwidthUseTx(v.averageBandwidthUseTx);
    return any;
}

bool ApplyErrors(CLUMChannel& c, const ChannelStatusValues& v)
{
    bool any = c.SetInvalidHeaders(v.invalidHeaders);
    any |= c.SetDSPToMicroOverflow(v.dspToMicroOverflow);
    any |= c.SetLostPackets(v.lostPackets);
    any |= c.SetInvalidMACAddress(v.invalidMACAddress);
    any |= c.SetInvalidSSRC(v.invalidSSRC);
    any |= c.SetInvalidPayload(v.invalidPayload);
    any |= c.SetInvalidDestination(v.invalidDestination);
    return any;
}

} // namespace

bool CLUMChannelStatusInfo::ParseFrom(std::span<const std::uint8_t> partB, std::uint32_t sender)
{
    ChannelStatusData d;
    if (!ParseChannelStatus(partB, &d))
        return false;
    Store(std::move(d), sender);
    return true;
}

std::uint32_t CLUMChannelStatusInfo::Apply(CLUMDevice* device, std::uint16_t* groups,
                                           std::uint16_t* channels)
{
    ClearChanges(groups, channels);
    if (!device)
        return 0;
    CAutoLock hold(lock_);
    const ChannelStatusData& d = data_;
    std::uint16_t changedGroups = 0;
    std::uint16_t changedChannels = 0;
    for (std::size_t ch = 0; ch < kReplyChannels; ++ch) {
        CLUMChannel* channel = device->GetChannel(ch);
        if (!(d.channels & (1u << ch)) || !channel)
            continue;
        const ChannelStatusValues& v = d.channel[ch];
        std::uint16_t here = 0;
        if ((d.sections & kChStConnection) && ApplyConnection(*channel, v))
            here |= kChangeChannelConnection;
        if ((d.sections & kChStPlayout) && ApplyPlayout(*channel, v))
            here |= kChangeChannelPlayout;
        if ((d.sections & kChStPackets) && ApplyPackets(*channel, v))
            here |= kChangeChannelPackets;
        if ((d.sections & kChStErrors) && ApplyErrors(*channel, v))
            here |= kChangeChannelErrors;
        if (here) {
            changedGroups |= here;
            changedChannels |= static_cast<std::uint16_t>(1u << ch);
        }
    }
    if (groups)
        *groups = changedGroups;
    if (channels)
        *channels = changedChannels;
    return changedChannels != 0 ? 1 : 0;
}

} // namespace lumo

/*
 * Merges a channel status reply into the status each channel holds. A table ties each reply
 * section to the change group it reports and to a function that copies just that section's values.
 * Apply runs the table for each channel the reply names, on a copy of the channel's status, and
 * writes the copy back only when something differed. Sections the reply did not carry keep their
 * earlier values.
 */
#include "comm/lumchannelstatusinfo.h"

#include "comm/devicechangemask.h"
#include "comm/replyparser.h"
#include "model/lumdevice.h"
#include "model/setters.h"

namespace lumo {
namespace {

using Status = ChannelStatusValues;

// Copies the listed values of one reply section; true when any of them differed.
template <auto... Members> bool CopySection(Status& to, const Status& from)
{
    // The fold expands to one |= per listed member, from left to right. None is skipped after the
    // first difference, so the whole section is copied.
    bool any = false;
    ((any |= SetStatusField(to.*Members, from.*Members)), ...);
    return any;
}

// One row of the table that drives Apply. The reply bit and the change bit are separate
// numberings, so a row is what links them.
struct StatusSection
{
    std::uint16_t replyBit;  // the reply's section bit
    std::uint16_t changeBit; // the change group it reports
    bool (*copy)(Status& to, const Status& from);
};

// A status value reaches the device only if its member is listed in a row here; one left out keeps
// the channel's old value. The member pointers are template arguments, so each row gets its own
// CopySection instance with a plain function pointer.
constexpr StatusSection kStatusSections[] = {
    {kChStConnection, kChangeChannelConnection,
     CopySection<&Status::connectionAttempts, &Status::connectionDrops,
                 &Status::connectionOrigination, &Status::connectionTermination,
                 &Status::connectionState, &Status::releaseReason, &Status::actualCodingProfile,
                 &Status::connectionDuration, &Status::statusWord1, &Status::statusWord2>},
    {kChStPlayout, kChangeChannelPlayout,
     CopySection<&Status::nominalPlayoutDelay, &Status::playoutBufferSize,
                 &Status::averagePlayoutDelay, &Status::missingSequencePackets,
                 &Status::replayedPackets, &Status::playoutBufferUnderrun,
                 &Status::playoutBufferOverrun, &Status::averageFrameJitter>},
    {kChStPackets, kChangeChannelPackets,
     CopySection<&Status::voicePlayoutPacketsRx, &Status::voicePlayoutPacketsTx,
                 &Status::silenceSuppressedPacketsTx, &Status::packetInterarrivalTimeMin,
                 &Status::packetInterarrivalTimeMax, &Status::dtmfPlayoutPacketsRx,
                 &Status::dtmfPlayoutPacketsTx, &Status::silenceDetectionPacketsRx,
                 &Status::silenceDetectionPacketsTx, &Status::networkStatus,
                 &Status::recentBandwidthUseRx, &Status::recentBandwidthUseTx,
                 &Status::averageBandwidthUseRx, &Status::averageBandwidthUseTx>},
    {kChStErrors, kChangeChannelErrors,
     CopySection<&Status::invalidHeaders, &Status::dspToMicroOverflow, &Status::lostPackets,
                 &Status::invalidMACAddress, &Status::invalidSSRC, &Status::invalidPayload,
                 &Status::invalidDestination>},
};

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
        // Starting from the channel's present status is what preserves the sections missing from
        // this reply.
        Status status = channel->GetStatus();
        std::uint16_t here = 0;
        for (const StatusSection& section : kStatusSections) {
            // The bit is tested first, so a missing section is neither copied nor counted as a
            // change.
            if ((d.sections & section.replyBit) && section.copy(status, d.channel[ch]))
                here |= section.changeBit;
        }
        // The groups are joined over all channels. If channel 1 changed only in playout and
        // channel 3 only in errors, both group bits are set and the channel word is 2 + 8 = 10,
        // without telling which group belongs to which channel.
        if (here) {
            channel->SetStatus(status);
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

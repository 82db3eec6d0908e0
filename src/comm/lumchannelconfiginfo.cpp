/*
 * Carries a channel configuration reply from the parser to the device's channels. ParseFrom
 * replaces the record only after a successful parse. Apply walks the channels, writes the sections
 * the reply carried through setters with the mark off, and collects one bit for each channel where
 * a setter reported a change.
 */
#include "comm/lumchannelconfiginfo.h"

#include "comm/devicechangemask.h"
#include "comm/replyparser.h"
#include "model/lumdevice.h"

namespace lumo {

bool CLUMChannelConfigInfo::ParseFrom(std::span<const std::uint8_t> partB, std::uint32_t sender)
{
    ChannelConfigData d;
    if (!ParseChannelConfig(partB, &d))
        return false;
    Store(std::move(d), sender);
    return true;
}

std::uint32_t CLUMChannelConfigInfo::Apply(CLUMDevice* device, std::uint16_t* groups,
                                           std::uint16_t* channels)
{
    ClearChanges(groups, channels);
    if (!device)
        return 0;
    CAutoLock hold(lock_);
    const ChannelConfigData& d = data_;
    std::uint16_t changedChannels = 0;
    for (std::size_t ch = 0; ch < kReplyChannels; ++ch) {
        CLUMChannel* channel = device->GetChannel(ch);
        // A channel is skipped when the reply does not name it or the device lacks it. With
        // d.channels 0x0005 only channels 0 and 2 are touched.
        if (!(d.channels & (1u << ch)) || !channel)
            continue;
        const ChannelConfigValues& v = d.channel[ch];
        bool any = false;
        // The section bits hold for the whole reply, so each named channel gets the same sections.
        // The |= form runs every setter even after one has reported a change; || would skip the
        // rest.
        if (d.sections & kChCfgDestination) {
            any |= channel->SetDestIPAddress(v.destIPAddress, false);
            any |= channel->SetDestType(v.destType, false);
            any |= channel->SetDestChannel(v.destChannel, false);
        }
        // A profile past the table is kept as the device reported it; the channel's views
        // treat it as unknown and never use it as a row.
        if (d.sections & kChCfgCodingProfile)
            any |= channel->SetCodingProfile(v.codingProfile, false);
        if (d.sections & kChCfgGains) {
            any |= channel->SetInputGain(v.inputGain, false);
            any |= channel->SetOutputGain(v.outputGain, false);
        }
        if (d.sections & kChCfgDescription)
            any |= channel->SetDescription(v.description, false);
        if (d.sections & kChCfgPolling) {
            any |= channel->SetKeypanelPollingID(v.keypanelPollingID, false);
            any |= channel->SetKeypanelPollingBaud(v.keypanelPollingBaud, false);
        }
        if (d.sections & kChCfgVad)
            any |= channel->SetVADThreshold(v.vadThreshold, false);
        // Changes in channels 0 and 2 give 1 + 4 = 5.
        if (any)
            changedChannels |= static_cast<std::uint16_t>(1u << ch);
    }
    if (changedChannels == 0)
        return 0;
    if (groups)
        *groups = kChangeChannelConfig;
    if (channels)
        *channels = changedChannels;
    return 1;
}

} // namespace lumo

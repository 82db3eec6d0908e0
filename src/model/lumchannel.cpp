/*
 * Implements the parts of a channel that go beyond plain accessors: registering change flags,
 * copying, and translating between a profile number and its codec, packet time and VAD. The
 * configured and the reported profile are read through the same table lookups.
 */
#include "model/lumchannel.h"

#include <cstddef>

#include "model/devicetypes.h"

namespace lumo {

// The registered addresses point into this object's own config_. A change flag added to Config
// must be registered here too, and kFlags raised with it.
CLUMChannel::CLUMChannel()
{
    constexpr std::size_t kFlags = 10;
    Reserve(kFlags);
    AddFlag(&config_.destIPAddressChanged);
    AddFlag(&config_.destTypeChanged);
    AddFlag(&config_.destChannelChanged);
    AddFlag(&config_.codingProfileChanged);
    AddFlag(&config_.vadThresholdChanged);
    AddFlag(&config_.inputGainChanged);
    AddFlag(&config_.outputGainChanged);
    AddFlag(&config_.descriptionChanged);
    AddFlag(&config_.keypanelPollingIDChanged);
    AddFlag(&config_.keypanelPollingBaudChanged);
}

// Delegating to the default constructor registers this object's own flags first; the assignment
// then fills in the values.
CLUMChannel::CLUMChannel(const CLUMChannel& other) : CLUMChannel()
{
    *this = other;
}

// The base class is deliberately not assigned, because its registrations would then lead to the
// flags of other.
CLUMChannel& CLUMChannel::operator=(const CLUMChannel& other)
{
    config_ = other.config_;
    status_ = other.status_;
    return *this;
}

std::uint32_t CLUMChannel::GetCodecId() const
{
    return GetCodingProfileCodecId(config_.codingProfile);
}

std::uint32_t CLUMChannel::GetPacketTimeId() const
{
    return GetCodingProfilePacketTimeId(config_.codingProfile);
}

std::uint32_t CLUMChannel::GetVADState() const
{
    return GetCodingProfileVAD(config_.codingProfile);
}

std::string CLUMChannel::GetCodecText() const
{
    return GetCodingProfileCodecText(config_.codingProfile);
}

std::string CLUMChannel::GetPacketTimeText() const
{
    return GetCodingProfilePacketTimeText(config_.codingProfile);
}

// Until a status arrives the reported profile is 0, which is a real row (G.711, 10 ms, VAD on), so
// these views are not empty for a new channel.
std::uint32_t CLUMChannel::GetActualVADState() const
{
    return GetCodingProfileVAD(status_.actualCodingProfile);
}

std::string CLUMChannel::GetActualCodecText() const
{
    return GetCodingProfileCodecText(status_.actualCodingProfile);
}

std::string CLUMChannel::GetActualPacketTimeText() const
{
    return GetCodingProfilePacketTimeText(status_.actualCodingProfile);
}

bool CLUMChannel::SetCodingProfileFromParts(std::uint32_t codecId, std::uint32_t packetTimeId,
                                            std::uint32_t vad, bool exactOnly)
{
    // Rows hold VAD as 0 or 1; any other value matches no row.
    if (vad > 1) {
        // Without this branch a vad of 2 would pass as true below and match the rows with VAD on.
        if (exactOnly)
            return false;
        return SetCodingProfile(kDefaultCodingProfile, true);
    }
    const int profile = FindCodingProfile(codecId, packetTimeId, vad != 0, exactOnly);
    // Negative only with exactOnly; otherwise the result is a row from 0 to 27 and fits the byte.
    if (profile < 0)
        return false;
    return SetCodingProfile(static_cast<std::uint8_t>(profile), true);
}

} // namespace lumo

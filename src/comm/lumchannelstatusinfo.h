#pragma once
// The channel status reply: connection state and statistics of the channels it names.
#include <cstdint>
#include <span>

#include "comm/luminfo.h"
#include "comm/replydata.h"

namespace lumo {

class CLUMChannelStatusInfo : public CLUMDataInfo<ChannelStatusData>
{
public:
    // Parses a reply's part B from `sender`; a rejected reply leaves the record as it was.
    bool ParseFrom(std::span<const std::uint8_t> partB, std::uint32_t sender);

    std::uint32_t Apply(CLUMDevice* device, std::uint16_t* groups,
                        std::uint16_t* channels) override;
};

} // namespace lumo

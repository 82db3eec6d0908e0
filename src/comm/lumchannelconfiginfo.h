#pragma once
// The channel configuration reply: the configuration of the channels it names.
#include <cstdint>
#include <span>

#include "comm/luminfo.h"
#include "comm/replydata.h"

namespace lumo {

class CLUMChannelConfigInfo : public CLUMDataInfo<ChannelConfigData>
{
public:
    // Parses a reply's part B from `sender`; a rejected reply leaves the record as it was.
    bool ParseFrom(std::span<const std::uint8_t> partB, std::uint32_t sender);

    std::uint32_t Apply(CLUMDevice* device, std::uint16_t* groups,
                        std::uint16_t* channels) override;
};

} // namespace lumo

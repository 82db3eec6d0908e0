#pragma once
// The device status reply: pass-through status, firmware version and GPIO states.
#include <cstdint>
#include <span>

#include "comm/luminfo.h"
#include "comm/replydata.h"

namespace lumo {

class CLUMDeviceStatusInfo : public CLUMDataInfo<DeviceStatusData>
{
public:
    // Parses a reply's part B from `sender`; a rejected reply leaves the record as it was.
    bool ParseFrom(std::span<const std::uint8_t> partB, std::uint32_t sender);

    std::uint32_t Apply(CLUMDevice* device, std::uint16_t* groups,
                        std::uint16_t* channels) override;
};

} // namespace lumo

#pragma once
// The SNMP configuration reply. Applies nothing while the device's SNMP block has a pending change.
#include <cstdint>
#include <span>

#include "comm/luminfo.h"
#include "comm/replydata.h"

namespace lumo {

class CLUMSNMPConfigInfo : public CLUMDataInfo<SnmpConfigData>
{
public:
    // Parses a reply's part B from `sender`; a rejected reply leaves the record as it was.
    bool ParseFrom(std::span<const std::uint8_t> partB, std::uint32_t sender);

    std::uint32_t Apply(CLUMDevice* device, std::uint16_t* groups,
                        std::uint16_t* channels) override;
};

} // namespace lumo

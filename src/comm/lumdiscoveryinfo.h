#pragma once
// The identify reply: who the device is. Also parsed by discovery and the presence poller,
// which apply it with CLUMDevice::ApplyIdentity; copies (the wizard's lists) go by the
// responder address.
#include <cstdint>
#include <span>

#include "comm/luminfo.h"
#include "comm/replydata.h"

namespace lumo {

class CLUMDiscoveryInfo : public CLUMDataInfo<DiscoveryData>
{
public:
    CLUMDiscoveryInfo() = default;
    // A copy has a lock of its own and the values; the device id is not copied.
    CLUMDiscoveryInfo(const CLUMDiscoveryInfo& other);
    CLUMDiscoveryInfo& operator=(const CLUMDiscoveryInfo& other);

    // Parses an identify reply's part B from `sender`; firstPart tells whether the reply had
    // a part A. A rejected reply leaves the record as it was.
    bool ParseFrom(std::span<const std::uint8_t> partB, std::uint32_t sender, bool firstPart);

    std::uint32_t Apply(CLUMDevice* device, std::uint16_t* groups,
                        std::uint16_t* channels) override;

    std::uint32_t GetResponderAddress() const { return GetData().responderAddress; }
};

} // namespace lumo

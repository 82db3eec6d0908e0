#pragma once
// The authentication table reply: five user entries with the user name in the scrambled form
// a login holds and the key as the device encoded it. Applies nothing while any of the
// device's user entries has a pending change.
#include <cstdint>
#include <span>

#include "comm/luminfo.h"
#include "comm/replydata.h"

namespace lumo {

class CLUMAuthTableInfo : public CLUMDataInfo<AuthTableData>
{
public:
    bool ParseFrom(std::span<const std::uint8_t> partB, std::uint32_t sender);

    std::uint32_t Apply(CLUMDevice* device, std::uint16_t* groups,
                        std::uint16_t* channels) override;

    // Index 5 or more: null, 0, and setters that change nothing.
    const std::uint8_t* GetUserRaw(std::size_t index) const;
    const std::uint8_t* GetKey(std::size_t index) const;
    std::uint16_t GetRights(std::size_t index) const;
    bool SetEntry(std::size_t index, const AuthTableEntry& entry);
};

} // namespace lumo

#pragma once
// The attributes the changed-attribute grid can list, in row order: each by the string-table
// identifier of its caption (the attribute identifier) and its word in CLUMAttributeFlags.
#include <cstddef>
#include <cstdint>
#include <span>

namespace lumo {

struct FlagGridAttribute
{
    std::uint32_t id;
    // A device attribute's word, or a channel attribute's base word (plus the channel).
    std::size_t word;
};

// The device table begins with its heading, the channel table too; a heading's word is unused.
std::span<const FlagGridAttribute> FlagGridDeviceTable();
std::span<const FlagGridAttribute> FlagGridChannelTable();

// The entry of an attribute identifier in either table, or null (headings included).
const FlagGridAttribute* FindFlagGridDeviceAttribute(std::uint32_t id);
const FlagGridAttribute* FindFlagGridChannelAttribute(std::uint32_t id);
bool IsFlagGridHeading(std::uint32_t id);

// The caption a row shows: port 1's pass-through rows name their port on a device with two
// or more ports; their identifiers stay the plain ones.
std::uint32_t FlagGridCaption(std::uint32_t id, std::size_t portCount);

} // namespace lumo

/*
 * Holds the rows of the changed-attribute grid as two constant tables, one for device and one for
 * channel attributes, and looks entries up by caption identifier. The array order is the row
 * order, so moving an entry moves its row. The tables have static storage, which keeps the
 * returned spans and entry pointers valid for the whole run. Captions are chosen apart from the
 * tables, so lookup identifiers do not change with the number of ports.
 */
#include "editing/flaggridtables.h"

#include <algorithm>
#include <array>

#include "comm/lumattributeflags.h"
#include "res/stringids.h"

namespace lumo {
namespace {

using Flags = CLUMAttributeFlags;

// Taken as an index, the word count lies one past the last word, so a heading refers to no flag.
constexpr std::size_t kHeadingWord = Flags::kWordCount;

// The second port's word directly follows the first port's, hence base + 1 in the port 2 rows.
constexpr std::array kDeviceTable{
    FlagGridAttribute{IDS_CHANGED_DEVICE_ATTRIBUTES, kHeadingWord},
    FlagGridAttribute{IDS_IP_ADDRESS, Flags::kIPAddress},
    FlagGridAttribute{IDS_NETMASK, Flags::kNetmask},
    FlagGridAttribute{IDS_GATEWAY, Flags::kGateway},
    FlagGridAttribute{IDS_DESCRIPTION, Flags::kDescription},
    FlagGridAttribute{IDS_ETHERNET_SETTINGS, Flags::kEthernetState},
    FlagGridAttribute{IDS_PASS_THROUGH_IP_ADDRESS, Flags::kPTIPAddress},
    FlagGridAttribute{IDS_PASS_THROUGH_DESTINATION_PORT, Flags::kPTDestPort},
    FlagGridAttribute{IDS_PASS_THROUGH_BAUD_RATE, Flags::kPTBaudRate},
    FlagGridAttribute{IDS_PT_IP_ADDRESS_PORT2, Flags::kPTIPAddress + 1},
    FlagGridAttribute{IDS_PT_DESTINATION_PORT_PORT2, Flags::kPTDestPort + 1},
    FlagGridAttribute{IDS_PT_BAUD_RATE_PORT2, Flags::kPTBaudRate + 1},
    FlagGridAttribute{IDS_GPIO_MODE, Flags::kGPIOMode},
    FlagGridAttribute{IDS_GPIO_IP_ADDRESS, Flags::kGPIOIPAddress},
    FlagGridAttribute{IDS_GPIO_KEYPANEL, Flags::kGPIOKeypanel},
    FlagGridAttribute{IDS_SNMP_INFORMATION, Flags::kSNMPConfiguration},
    FlagGridAttribute{IDS_AUTHENTICATION_INFORMATION, Flags::kAuthenticationTable},
};

constexpr std::array kChannelTable{
    FlagGridAttribute{IDS_CHANGED_CHANNEL_ATTRIBUTES, kHeadingWord},
    FlagGridAttribute{IDS_CHANNEL_DESCRIPTION, Flags::kChannelDescription},
    FlagGridAttribute{IDS_DESTINATION_TYPE, Flags::kDestType},
    FlagGridAttribute{IDS_DESTINATION_IP_ADDRESS, Flags::kDestIPAddress},
    FlagGridAttribute{IDS_DESTINATION_CHANNEL, Flags::kDestChannel},
    FlagGridAttribute{IDS_CODING_PROFILE, Flags::kCodingProfile},
    FlagGridAttribute{IDS_VAD_THRESHOLD, Flags::kVADThreshold},
    FlagGridAttribute{IDS_CHANNEL_INPUT_GAIN, Flags::kInputGain},
    FlagGridAttribute{IDS_CHANNEL_OUTPUT_GAIN, Flags::kOutputGain},
    FlagGridAttribute{IDS_KEYPANEL_POLLING_ID, Flags::kKeypanelPollingID},
    FlagGridAttribute{IDS_KEYPANEL_POLLING_BAUD_RATE, Flags::kKeypanelPollingBaud},
};

// Returns the first match, so identifiers must be unique within a table. A heading is found like
// any other entry; rule it out with IsFlagGridHeading before using the word as an index.
const FlagGridAttribute* Find(std::span<const FlagGridAttribute> table, std::uint32_t id)
{
    const auto it = std::find_if(table.begin(), table.end(),
                                 [id](const FlagGridAttribute& a) { return a.id == id; });
    return it == table.end() ? nullptr : &*it;
}

} // namespace

std::span<const FlagGridAttribute> FlagGridDeviceTable()
{
    return kDeviceTable;
}

std::span<const FlagGridAttribute> FlagGridChannelTable()
{
    return kChannelTable;
}

const FlagGridAttribute* FindFlagGridDeviceAttribute(std::uint32_t id)
{
    return Find(kDeviceTable, id);
}

const FlagGridAttribute* FindFlagGridChannelAttribute(std::uint32_t id)
{
    return Find(kChannelTable, id);
}

bool IsFlagGridHeading(std::uint32_t id)
{
    return id == IDS_CHANGED_DEVICE_ATTRIBUTES || id == IDS_CHANGED_CHANNEL_ATTRIBUTES;
}

std::uint32_t FlagGridCaption(std::uint32_t id, std::size_t portCount)
{
    // With two ports, IDS_PASS_THROUGH_BAUD_RATE becomes IDS_PT_BAUD_RATE_PORT1, which neither
    // table lists: the result is for display, not for lookup.
    if (portCount < 2)
        return id;
    switch (id) {
    case IDS_PASS_THROUGH_IP_ADDRESS:
        return IDS_PT_IP_ADDRESS_PORT1;
    case IDS_PASS_THROUGH_DESTINATION_PORT:
        return IDS_PT_DESTINATION_PORT_PORT1;
    case IDS_PASS_THROUGH_BAUD_RATE:
        return IDS_PT_BAUD_RATE_PORT1;
    default:
        return id;
    }
}

} // namespace lumo

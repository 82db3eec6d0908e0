#pragma once
// The choices of the attribute grid's drop-list cells, and the value a single typed key or a
// spin step picks. Both depend on the channel (its destination type, its codec) and on the
// device (its own type and mode), so each column has its own.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lumo {

class CLUMChannel;
class CLUMDevice;

// The drop-list label of a value cell: items ended by a line feed, an item's value after a
// carriage return. Empty for attributes without a list.
std::string BuildEditGridChoices(std::uint32_t attributeId, const CLUMDevice& device,
                                 const CLUMChannel& channel);
// The shown texts of a label's items.
std::vector<std::string> EditGridChoiceNames(const std::string& label);
// The position of text among the attribute's choices for that channel, or -1.
int FindEditGridChoice(std::uint32_t attributeId, const CLUMDevice& device,
                       const CLUMChannel& channel, const std::string& text);

// What one typed key asks of a row.
struct EditGridKeyPick
{
    enum Kind
    {
        kNone,
        kDestType,    // value: device type
        kDestChannel, // value: channel from 0
        kOwnChannel,  // the column's own channel ("<default>")
        kCodec,       // value: codec string id
        kPacketTime,  // value: packet time in ms
        kVADThreshold,
        kPollingID,   // text: the choice to look for
        kPollingBaud, // value: rate
    };
    Kind kind = kNone;
    int value = 0;
    std::string text; // the choice that must be among the column's own
};

// The pick of the character ch typed on a cell of the attribute; kind kNone when the key means
// nothing there.
EditGridKeyPick PickEditGridKey(std::uint32_t attributeId, unsigned ch);

// One spin step from value; nothing when the step leaves the range (the column is refused).
std::optional<std::int16_t> StepVADThreshold(std::int16_t value, bool up);
std::optional<std::int8_t> StepGain(std::int8_t value, bool up);

} // namespace lumo

#pragma once
// The texts the attribute grid shows for a channel's values. Locale-free; every word comes from
// the string table.
#include <cstdint>
#include <string>
#include <string_view>

namespace lumo {

class CLUMChannel;

// The connection state in which the coding profile in use and the playout values mean
// something.
inline constexpr std::uint8_t kConnectedState = 8;

// pattern with its first "%u", "%d" or "%s" replaced by value; unchanged when it has none.
std::string FillPattern(std::string_view pattern, std::string_view value);
std::string FillPattern(std::uint32_t patternId, std::string_view value);
std::string FillPattern(std::uint32_t patternId, long long value);

// Days and "%H:%M:%S", each form beginning with a blank.
std::string FormatConnectionDuration(std::uint32_t seconds);
std::string FormatConnectionState(unsigned state);
std::string FormatReleaseReason(unsigned reason);
// "Adaptive", or the threshold less 40 in dBm.
std::string FormatVADThreshold(std::int16_t threshold);
std::string FormatGain(std::int8_t gain);
std::string FormatDestChannel(unsigned destChannel);
// A device type's name as its cell and its list show it, after a blank.
std::string FormatDestType(unsigned type);
// Whether the connection has ended, so that termination and release reason are known.
bool IsConnectionEnded(unsigned state);

// The text of a value cell of the attribute (empty for a check-box cell and for attributes
// that are not channel values).
std::string FormatChannelAttribute(std::uint32_t attributeId, const CLUMChannel& channel);

} // namespace lumo

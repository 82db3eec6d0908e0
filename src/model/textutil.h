#pragma once
// Paths, drop-list texts and the number texts of the status grids. Locale-free.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lumo {

// directory + "/" + name; no separator is added when directory is empty or ends in one.
std::string JoinDirectory(std::string_view directory, std::string_view name);
// JoinDirectory(directory, name) + "." + extension; no dot when the extension is empty.
std::string MakePath(std::string_view directory, std::string_view name, std::string_view extension);

// Index of the first entry equal to text, or -1.
int FindStringInList(const std::vector<std::string>& list, std::string_view text);

// Splits a drop-list text: items end in a line feed, and within an item the last carriage
// return separates the shown name from the value. The value keeps its leading carriage return
// (TextToInt skips it). An item without a carriage return, or whose only one comes first,
// adds the whole item as a name and "-1" as its value. Text after the last line feed is
// ignored. Appends to names and values; true when at least one item had a name and a value.
bool SplitPairs(std::string_view text, std::vector<std::string>& names,
                std::vector<std::string>& values);

// "%u" of the value, then a blank and the unit when there is one; 0 gives "-".
std::string FormatUnsigned(std::uint32_t value, std::string_view unit = {});
// The value divided by 1000 with one decimal, then a blank and the unit; 0 gives "-".
std::string FormatMs(std::uint32_t milliseconds, std::string_view unit = {});
// The two values formatted as above and joined by " / ".
std::string FormatUnsignedRange(std::uint32_t min, std::uint32_t max, std::string_view unit = {});
std::string FormatMsRange(std::uint32_t min, std::uint32_t max, std::string_view unit = {});

} // namespace lumo

#pragma once
// The keys of the settings file as QSettings reads and writes them: a key below its section, or
// a section's name, with '/' between its parts ("Devices\\AutoConnect" in the file reads as
// "Devices/AutoConnect"), characters other than letters, digits, '_', '-' and '.' written
// "%XX" or "%UXXXX"; and the order QSettings writes sections and keys in.
#include <string>
#include <string_view>

namespace lumo {

std::string ParseIniKey(std::string_view text);
std::string FormatIniKey(std::string_view key);

// By UTF-16 code units, as QSettings orders its keys.
struct IniKeyLess
{
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
};

} // namespace lumo

#pragma once
// The program's texts by identifier. Attribute captions double as attribute identifiers, so
// the table is core code. A language pack may replace texts at start-up.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace lumo {

// The text of an identifier, or an empty text when there is none.
std::string_view LoadStr(std::uint32_t id);
bool HasStr(std::uint32_t id);

// text with its first marker ("%s", "%u", "%x") replaced by value; text unchanged when the
// marker is missing (a translated text may leave it out).
std::string FillIn(std::string_view text, std::string_view marker, std::string_view value);

// Identifiers that the compiled-in tables define more than once (a build mistake).
std::vector<std::uint32_t> DuplicateStringIds();

// Replaces texts for the rest of the run (a language pack); call before any other thread
// reads the table.
void OverrideStrings(const std::map<std::uint32_t, std::string>& texts);

} // namespace lumo

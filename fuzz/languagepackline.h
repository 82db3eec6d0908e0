#pragma once
// A language-pack line as a translator writes it: "identifier=text" with the escapes the reader
// knows for what a line cannot hold.
#include <cstdint>
#include <string>
#include <string_view>

namespace lumo::fuzzpack {

inline std::string LanguagePackLine(std::uint32_t id, std::string_view text)
{
    std::string line = std::to_string(id) + '=';
    for (const char c : text) {
        if (c == '\\')
            line += "\\\\";
        else if (c == '\n')
            line += "\\n";
        else if (c == '\t')
            line += "\\t";
        else
            line += c;
    }
    return line;
}

} // namespace lumo::fuzzpack

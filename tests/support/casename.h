#pragma once
// Readable names for parameterised test cases: "closed after the login" becomes
// "ClosedAfterTheLogin", so a failure names its case instead of the bytes of its parameter.
#include <cctype>
#include <string>
#include <string_view>

namespace lumo::test {

// The words of text, each begun with a capital, with everything but letters and digits left
// out; "Case" when nothing is left.
inline std::string CaseName(std::string_view text)
{
    std::string name;
    bool wordStart = true;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) == 0) {
            wordStart = true;
            continue;
        }
        name += wordStart ? static_cast<char>(std::toupper(u)) : c;
        wordStart = false;
    }
    return name.empty() ? std::string("Case") : name;
}

} // namespace lumo::test

#pragma once
// Readable names for parameterised test cases: "closed after the login" becomes
// "ClosedAfterTheLogin", so a failure names its case instead of the bytes of its parameter.
// Cases made of values build their names from Token pieces in a TestName(case) of their own,
// and Namer adds the case's index so the name stays unique.
#include <cctype>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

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

// A number as letters and digits: -4 "m4", 0.7 "0p7", 1e300 "1e300".
inline std::string Token(double value)
{
    std::string s = ::testing::PrintToString(value);
    std::string out;
    for (char c : s) {
        if (c == '-')
            out += 'm';
        else if (c == '.')
            out += 'p';
        else if (c == '+')
            continue;
        else
            out += c;
    }
    return out;
}

// Text as letters, digits and underscores: anything else becomes its code ("x2b" for '+').
inline std::string Token(const std::string& text)
{
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c))
            out += static_cast<char>(c);
        else if (c == ' ')
            out += '_';
        else
            out += std::string("x") + kHex[c >> 4] + kHex[c & 15];
    }
    return out;
}

struct Namer
{
    template <class Case> std::string operator()(const ::testing::TestParamInfo<Case>& info) const
    {
        return TestName(info.param) + "_" + std::to_string(info.index);
    }
};

} // namespace lumo::test

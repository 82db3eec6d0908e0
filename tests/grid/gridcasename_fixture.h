#pragma once
// Readable names for parameterised grid cases: each case type gives a TestName(case) built from
// the Token helpers; the case's index keeps the name unique.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

namespace lumo::casename {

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

} // namespace lumo::casename

#pragma once
// Numbers to and from text without the C locale: files and the wire always use '.' and no
// grouping, whatever locale the environment sets.
#include <cstdint>
#include <string>
#include <string_view>

namespace lumo {

std::string FormatInt(long long value);
std::string FormatUInt(unsigned long long value);
// Fixed notation with the given number of decimals ("%.*f").
std::string FormatDouble(double value, int decimals);

// Like the C runtime's text-to-int: leading blanks, an optional sign, then digits; stops at the
// first non-digit; no digits gives 0. Saturates instead of overflowing.
int TextToInt(std::string_view text);
long long TextToInt64(std::string_view text);
// Like the C runtime's text-to-double, locale-free; no number gives 0.
double TextToDouble(std::string_view text);

// Strict forms: the whole text (no blanks) must be the number; false leaves value untouched.
bool ParseInt(std::string_view text, long long& value);
bool ParseUInt(std::string_view text, unsigned long long& value);
bool ParseDouble(std::string_view text, double& value);

} // namespace lumo

/*
 * Turns numbers into text and back with the standard to_chars and from_chars, which ignore the
 * locale, and with an integer reader of its own. The TextTo functions are lenient: they skip
 * blanks, take a sign, stop where the number ends and always return something. The Parse functions
 * take only a text that is a number from end to end, and write their result only on success.
 * Nothing is shared between calls.
 */
#include "platform/numtext.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace lumo {

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::string_view SkipBlanks(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) {
        ++i;
    }
    return text.substr(i);
}

// Accumulates the digits of text (after blanks and sign) as a magnitude capped at limit, so
// no step can overflow.
template <typename T> T SaturatingParse(std::string_view text)
{
    using U = std::make_unsigned_t<T>;
    text = SkipBlanks(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    // The negative side reaches one further than the positive: for int, 2147483648 against
    // 2147483647. The unsigned type has room for both.
    const U limit =
        negative ? U(std::numeric_limits<T>::max()) + 1u : U(std::numeric_limits<T>::max());
    U magnitude = 0;
    for (char c : text) {
        if (!IsDigit(c)) {
            break;
        }
        const U digit = static_cast<U>(c - '0');
        // Tests before multiplying whether magnitude * 10 + digit would pass the limit. For int,
        // after 214748364 a digit 7 still fits, since (2147483647 - 7) / 10 is 214748364; a digit
        // 8 gives 214748363, so the result is capped.
        if (magnitude > (limit - digit) / 10u) {
            magnitude = limit;
            break;
        }
        magnitude = magnitude * 10u + digit;
    }
    if (!negative) {
        return static_cast<T>(magnitude);
    }
    // The lowest value has no positive counterpart in T, so it cannot be made by negating and is
    // returned directly.
    if (magnitude == limit) {
        return std::numeric_limits<T>::min();
    }
    return static_cast<T>(-static_cast<T>(magnitude));
}

} // namespace

std::string FormatInt(long long value)
{
    // The longest 64-bit numbers take 20 characters, sign included, so to_chars cannot run out of
    // room here.
    char buf[32];
    const auto result = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, result.ptr);
}

std::string FormatUInt(unsigned long long value)
{
    char buf[32];
    const auto result = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, result.ptr);
}

std::string FormatDouble(double value, int decimals)
{
    if (decimals < 0) {
        decimals = 6; // what a negative precision means to printf
    }
    // Bounds the buffer below. At 400 decimals it has 730 characters, and the longest result needs
    // 711: a sign, 309 digits, the point and the decimals.
    if (decimals > 400) {
        decimals = 400;
    }
    // The largest double has 309 integer digits.
    std::string buf(static_cast<std::size_t>(decimals) + 330, '\0');
    const auto result = std::to_chars(buf.data(), buf.data() + buf.size(), value,
                                      std::chars_format::fixed, decimals);
    if (result.ec != std::errc()) {
        return std::string();
    }
    buf.resize(static_cast<std::size_t>(result.ptr - buf.data()));
    return buf;
}

int TextToInt(std::string_view text)
{
    return SaturatingParse<int>(text);
}

long long TextToInt64(std::string_view text)
{
    return SaturatingParse<long long>(text);
}

double TextToDouble(std::string_view text)
{
    text = SkipBlanks(text);
    bool negative = false;
    // The sign is taken by hand because from_chars accepts a '-' but no '+'.
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    // A second sign ("+-1") is no number.
    if (text.empty() || text[0] == '+' || text[0] == '-') {
        return 0.0;
    }
    double value = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars reports too large and too small alike and leaves value as it was, so the text
    // itself must tell which it is.
    if (result.ec == std::errc::result_out_of_range) {
        // Decide between overflow and underflow from the decimal exponent of the text.
        long long magnitude = 0;
        std::size_t i = 0;
        bool leading = true;
        while (i < text.size() && IsDigit(text[i])) {
            if (text[i] != '0') {
                leading = false;
            }
            // Counts integer digits from the first one that is not zero, so "00123" counts 3.
            if (!leading) {
                ++magnitude;
            }
            ++i;
        }
        if (i < text.size() && text[i] == '.') {
            ++i;
            // Zeros right after the point lower the magnitude only while no other digit has come:
            // "0.001" gives -2.
            while (leading && i < text.size() && text[i] == '0') {
                --magnitude;
                ++i;
            }
            while (i < text.size() && IsDigit(text[i])) {
                ++i;
            }
        }
        if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
            const long long exponent = TextToInt64(text.substr(i + 1));
            // The clamp keeps the sum from overflowing on an absurd exponent. "1e400" comes to 1 +
            // 400 and gives infinity; "1e-400" comes to -399 and gives zero.
            magnitude += std::clamp(exponent, -100'000LL, 100'000LL);
        }
        value = magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (result.ec != std::errc()) {
        return 0.0;
    }
    return negative ? -value : value;
}

bool ParseInt(std::string_view text, long long& value)
{
    long long parsed = 0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, parsed);
    // Since result.ptr must be the end, "12 " and "12x" fail; so does "+12", as from_chars takes
    // no plus sign.
    if (text.empty() || result.ec != std::errc() || result.ptr != end) {
        return false;
    }
    value = parsed;
    return true;
}

bool ParseUInt(std::string_view text, unsigned long long& value)
{
    unsigned long long parsed = 0;
    const char* end = text.data() + text.size();
    // For an unsigned type from_chars takes no minus sign either, so "-1" fails instead of
    // wrapping round.
    const auto result = std::from_chars(text.data(), end, parsed);
    if (text.empty() || result.ec != std::errc() || result.ptr != end) {
        return false;
    }
    value = parsed;
    return true;
}

bool ParseDouble(std::string_view text, double& value)
{
    double parsed = 0.0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, parsed);
    // from_chars also reads "inf" and "nan"; the isfinite test turns them away.
    if (text.empty() || result.ec != std::errc() || result.ptr != end || !std::isfinite(parsed)) {
        return false;
    }
    value = parsed;
    return true;
}

} // namespace lumo

#pragma once
// The values of the settings file, one at a time, as Qt's QSettings reads and writes them: what
// stands right of a line's '=' (quotes, escapes, lists), and the text of each kind of value.
// Earlier versions of the program wrote the file through QSettings, and users and other tools
// may still open it with it; values read as QSettings reads them, and are written byte for byte
// as it writes them, so that a file rewritten with the values it held comes out as it was.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lumo {

struct IniValue
{
    enum class Kind
    {
        Text,  // numbers too: the file keeps them as their decimal text
        Bytes, // "@ByteArray(...)"
        List,  // an unquoted "a, b" of a hand-edited file
        Other, // a kind the program never writes ("@Rect(...)", "@Variant(...)", "@Invalid()")
    };

    Kind kind = Kind::Text;
    // Text: the text; Other: the value's own form ("@Rect(0 0 10 20)"), kept to be written back.
    std::string text;
    std::vector<std::uint8_t> bytes;
    // List: the items, each read as a value of its own.
    std::vector<IniValue> items;

    bool operator==(const IniValue&) const = default;

    static IniValue OfText(std::string text);
    static IniValue OfBytes(std::vector<std::uint8_t> bytes);
};

// What stands right of the '=' of a line (up to its end, quotes and escapes included).
IniValue ParseIniValue(std::string_view text);
std::string FormatIniValue(const IniValue& value);

} // namespace lumo

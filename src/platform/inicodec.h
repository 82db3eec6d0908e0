#pragma once
// The text forms of the settings file, one key or one value at a time. The file is the INI form
// that Qt's QSettings reads and writes: earlier versions of the program wrote it through
// QSettings, and users and other tools may still open it with it. So values and keys are read
// exactly as QSettings reads them, and written exactly as it writes them, so that a file the
// program rewrites with the values it read comes out byte for byte as it was.
//
// QSettings holds text as UTF-16; here text is UTF-8. The two differ only where a file spells a
// lone half of a UTF-16 surrogate pair with an escape: that reads as U+FFFD here.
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

// A key below its section, or a section's name, as it stands in the file; '/' separates its
// parts ("Devices\AutoConnect" reads as "Devices/AutoConnect").
std::string ParseIniKey(std::string_view text);
std::string FormatIniKey(std::string_view key);

// Text as valid UTF-8: each byte of a malformed sequence becomes U+FFFD, as Qt reads UTF-8.
std::string ValidUtf8(std::string_view text);

// The order QSettings writes sections and keys in: by UTF-16 code units.
struct IniKeyLess
{
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
};

} // namespace lumo

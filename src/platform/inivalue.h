#pragma once
// The values of the settings file, one at a time, as Qt's QSettings reads and writes them: what
// stands right of a line's '=' (quotes, escapes, lists), and the text of each kind of value.
// Earlier versions of the program wrote the file through QSettings, and users and other tools
// may still open it with it; values read as QSettings reads them, and are written byte for byte
// as it writes them, so that a file rewritten with the values it held comes out as it was.
//
// A value is its kind and one string. A list's items are packed into that string one after
// another and read one at a time (IniListItems): a line of a million commas is a list of a
// million empty items, and costs a few bytes each, not a value each.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace lumo {

class IniValue
{
public:
    enum class Kind : std::uint8_t
    {
        Text,  // numbers too: the file keeps them as their decimal text
        Bytes, // "@ByteArray(...)"
        List,  // an unquoted "a, b" of a hand-edited file
        Other, // a kind the program never writes ("@Rect(...)", "@Variant(...)", "@Invalid()")
    };

    IniValue() = default;
    static IniValue OfText(std::string text);
    static IniValue OfBytes(std::span<const std::uint8_t> bytes);
    static IniValue OfBytes(std::string_view bytes);

    Kind kind() const { return kind_; }
    // Text: the text; Bytes: the bytes; Other: the value's own form ("@Rect(0 0 10 20)"), kept
    // to be written back; List: the packed items, for IniListItems.
    const std::string& text() const { return data_; }

    bool operator==(const IniValue&) const = default;

private:
    friend IniValue ParseIniValue(std::string_view text);
    IniValue(Kind kind, std::string data);

    Kind kind_ = Kind::Text;
    std::string data_;
};

// An item of a list: a value of any kind but a list, its text as IniValue::text() gives it.
struct IniListItem
{
    IniValue::Kind kind = IniValue::Kind::Text;
    std::string_view text;
};

// The items of a list value, in order; none for a value of another kind.
class IniListItems
{
public:
    explicit IniListItems(const IniValue& value);
    bool Next(IniListItem& item);

private:
    std::string_view rest_;
};

// What stands between the items of a list as QSettings writes it.
inline constexpr std::string_view kIniListSeparator = ", ";

// What stands right of the '=' of a line (up to its end, quotes and escapes included).
IniValue ParseIniValue(std::string_view text);
std::string FormatIniValue(const IniValue& value);

} // namespace lumo

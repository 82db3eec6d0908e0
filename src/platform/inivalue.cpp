#include "platform/inivalue.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/initext.h"
#include "platform/utf8.h"

namespace lumo {

namespace {

constexpr char kLowerHex[] = "0123456789abcdef";

// Value forms of kinds QSettings writes with a prefix; the program writes only the first two.
constexpr std::u16string_view kByteArrayPrefix = u"@ByteArray(";
constexpr std::u16string_view kStringPrefix = u"@String(";
constexpr std::u16string_view kVariantPrefix = u"@Variant(";
constexpr std::u16string_view kDateTimePrefix = u"@DateTime(";
constexpr std::u16string_view kRectPrefix = u"@Rect(";
constexpr std::u16string_view kSizePrefix = u"@Size(";
constexpr std::u16string_view kPointPrefix = u"@Point(";
constexpr std::u16string_view kInvalid = u"@Invalid()";
constexpr int kRectArgs = 4;
constexpr int kPairArgs = 2;

// C's escapes: the letter after the '\' and what it stands for. "\?" and "\'" are read only.
constexpr std::pair<char, char16_t> kNamed[] = {
    {'a', u'\a'}, {'b', u'\b'}, {'f', u'\f'},  {'n', u'\n'}, {'r', u'\r'},  {'t', u'\t'},
    {'v', u'\v'}, {'"', u'"'},  {'\\', u'\\'}, {'?', u'?'},  {'\'', u'\''},
};
constexpr std::size_t kWrittenNamed = 9;
// What a letter stands for after a '\', by the letter; 0 for no such escape.
constexpr std::array<char16_t, 256> kNamedEscapes = [] {
    std::array<char16_t, 256> escapes{};
    for (const auto& [letter, value] : kNamed)
        escapes[static_cast<unsigned char>(letter)] = value;
    return escapes;
}();
// The letter a character is written with after a '\', by the character; 0 for none.
constexpr std::array<char, 128> kEscapeLetters = [] {
    std::array<char, 128> letters{};
    for (std::size_t i = 0; i < kWrittenNamed; ++i)
        letters[kNamed[i].second] = kNamed[i].first;
    return letters;
}();

int FromOct(char16_t c)
{
    return c >= u'0' && c <= u'7' ? c - u'0' : -1;
}

// Lower-case hexadecimal without leading zeros, as the "\x" escapes are written.
void AppendShortHex(std::string& out, std::uint32_t value)
{
    int digits = 1;
    while (digits < 8 && (value >> (digits * 4)) != 0)
        ++digits;
    AppendHex(out, value, digits, kLowerHex);
}

// Decodes UTF-8 that comes in pieces between escapes as Qt's decoder does, which keeps its state
// from piece to piece: a sequence cut at the end of one piece is completed by the next; where
// the next one's first bytes do not complete it (or complete a malformed one), the sequence
// gives one U+FFFD and only the next piece's first byte goes with it, whatever that byte is; a
// sequence cut at the end of the value is dropped; a byte order mark that begins the first
// piece is dropped too.
class PieceDecoder
{
public:
    void Append(std::string_view piece, std::u16string& out)
    {
        if (first_ && piece.starts_with(kByteOrderMark))
            piece.remove_prefix(kByteOrderMark.size());
        first_ = false;
        if (!pending_.empty() && !piece.empty()) {
            const std::size_t needed = SequenceLength(pending_.front());
            std::size_t used = 0;
            while (pending_.size() + used < needed && used < piece.size() &&
                   IsContinuation(piece[used]))
                ++used;
            pending_.append(piece.substr(0, used));
            if (pending_.size() < needed && used == piece.size())
                return;
            std::size_t pos = 0;
            char32_t codePoint = 0;
            if (pending_.size() == needed && NextUtf8CodePoint(pending_, pos, codePoint)) {
                AppendUtf8AsUtf16(pending_, out);
                piece.remove_prefix(used);
            } else {
                out += static_cast<char16_t>(kReplacementCharacter);
                piece.remove_prefix(1);
            }
            pending_.clear();
        }
        const auto ascii = [](char c) { return static_cast<unsigned char>(c) < 0x80; };
        if (std::all_of(piece.begin(), piece.end(), ascii)) {
            out.append(piece.begin(), piece.end());
            return;
        }
        const std::size_t cut = IncompleteTail(piece);
        AppendUtf8AsUtf16(piece.substr(0, cut), out);
        pending_.assign(piece.substr(cut));
    }

private:
    static bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

    // The length of the sequence a byte leads; 1 for a byte that leads none (an overlong or
    // out-of-range lead, which Qt replaces at once).
    static std::size_t SequenceLength(char lead)
    {
        constexpr unsigned char kFirstLead = 0xC2;
        constexpr unsigned char kLastLead = 0xF4;
        const auto byte = static_cast<unsigned char>(lead);
        if (byte < kFirstLead || byte > kLastLead)
            return 1;
        return byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
    }

    // Where a sequence begins that the end of text cuts short, or the size of text.
    static std::size_t IncompleteTail(std::string_view text)
    {
        constexpr std::size_t kLongest = 4;
        std::size_t lead = text.size();
        while (lead > 0 && text.size() - lead < kLongest - 1 && IsContinuation(text[lead - 1]))
            --lead;
        if (lead == 0)
            return text.size();
        --lead;
        return text.size() - lead < SequenceLength(text[lead]) ? lead : text.size();
    }

    std::string pending_;
    bool first_ = true;
};

// What one (unescaped) text of the file stands for: its kind and its text as IniValue keeps it.
struct ReadValue
{
    IniValue::Kind kind = IniValue::Kind::Text;
    std::string text;
};
ReadValue ValueOfText(std::u16string_view text);

// A list's items, one after another: the kind, the size (7 bits a byte, low bits first, the
// top bit set on all bytes but the last) and the text.
void AppendItem(std::string& packed, const ReadValue& item)
{
    constexpr unsigned kDigitBits = 7;
    constexpr std::size_t kMore = 0x80;
    packed += static_cast<char>(item.kind);
    std::size_t size = item.text.size();
    for (; size >= kMore; size >>= kDigitBits)
        packed += static_cast<char>((size & (kMore - 1)) | kMore);
    packed += static_cast<char>(size);
    packed += item.text;
}

// A value's text as QSettings reads it: surrounding blanks dropped, quotes that keep them,
// C-style escapes, and unquoted commas that make a list of the parts. The items of a list are
// put into it as each ends, so that no more than one is held at a time.
class ValueReader
{
public:
    ValueReader(std::string_view text, std::string& packedList) : text_(text), list_(packedList) {}

    // Whether the value is a list (its items packed); if not, its text.
    bool Read(std::u16string& text)
    {
        State state = State::SkipBlanks;
        while (state != State::End) {
            switch (state) {
            case State::SkipBlanks:
                while (i_ < text_.size() && (text_[i_] == ' ' || text_[i_] == '\t'))
                    ++i_;
                state = State::Plain;
                break;
            case State::Plain:
                state = Plain();
                break;
            case State::Hex:
                state = Number(4, HexDigitValue(Peek()));
                break;
            case State::Octal:
                state = Number(3, FromOct(Peek()));
                break;
            case State::End:
                break;
            }
        }
        if (isList_)
            AppendItem(list_, ValueOfText(result_));
        text = std::move(result_);
        return isList_;
    }

private:
    enum class State
    {
        SkipBlanks,
        Plain,
        Hex,
        Octal,
        End,
    };

    char16_t Peek() const { return i_ < text_.size() ? static_cast<unsigned char>(text_[i_]) : 0; }

    // Trailing blanks of an unquoted part go, but none that an escape wrote.
    void ChopBlanks()
    {
        while (result_.size() > chopLimit_ && (result_.back() == u' ' || result_.back() == u'\t'))
            result_.pop_back();
    }

    State Plain()
    {
        chopLimit_ = result_.size();
        while (i_ < text_.size()) {
            const char c = text_[i_];
            if (c == '\\') {
                if (++i_ >= text_.size())
                    return State::End;
                const char escaped = text_[i_++];
                if (const char16_t named = kNamedEscapes[static_cast<unsigned char>(escaped)]) {
                    result_ += named;
                    return State::Plain;
                }
                if (escaped == 'x') {
                    number_ = 0;
                    if (i_ >= text_.size())
                        return State::End;
                    if (IsHexDigit(Peek()))
                        return State::Hex;
                } else if (const int digit = FromOct(static_cast<unsigned char>(escaped));
                           digit >= 0) {
                    number_ = static_cast<char16_t>(digit);
                    return State::Octal;
                } else if (escaped == '\n' || escaped == '\r') {
                    // A line continued: "\r\n" and "\n\r" count as one line end.
                    const char next = i_ < text_.size() ? text_[i_] : '\0';
                    if ((next == '\n' || next == '\r') && next != escaped)
                        ++i_;
                }
                // Any other escaped character is dropped.
                chopLimit_ = result_.size();
            } else if (c == '"') {
                ++i_;
                quoted_ = true;
                inQuotes_ = !inQuotes_;
                if (!inQuotes_)
                    return State::SkipBlanks;
            } else if (c == ',' && !inQuotes_) {
                if (!quoted_)
                    ChopBlanks();
                isList_ = true;
                AppendItem(list_, ValueOfText(result_));
                result_.clear();
                quoted_ = false;
                ++i_;
                return State::SkipBlanks;
            } else {
                std::size_t end = i_ + 1;
                while (end < text_.size() && text_[end] != '\\' && text_[end] != '"' &&
                       text_[end] != ',')
                    ++end;
                decoder_.Append(text_.substr(i_, end - i_), result_);
                i_ = end;
            }
        }
        if (!quoted_)
            ChopBlanks();
        return State::End;
    }

    // One more digit of a "\x" or octal escape (none: the escape ends); the number wraps at 16
    // bits, as Qt's does.
    State Number(int bitsPerDigit, int digit)
    {
        if (i_ >= text_.size()) {
            result_ += number_;
            return State::End;
        }
        if (digit < 0) {
            result_ += number_;
            return State::Plain;
        }
        number_ = static_cast<char16_t>((number_ << bitsPerDigit) + digit);
        ++i_;
        return bitsPerDigit == 4 ? State::Hex : State::Octal;
    }

    std::string_view text_;
    std::size_t i_ = 0;
    std::u16string result_;
    std::string& list_;
    std::size_t chopLimit_ = 0;
    char16_t number_ = 0;
    bool isList_ = false;
    bool inQuotes_ = false;
    bool quoted_ = false;
    PieceDecoder decoder_;
};

// The number of arguments QSettings finds in "@Rect(1 2 3 4)" and its kin: each blank ends one,
// and so does each ')'.
int ArgumentCount(std::u16string_view text, std::size_t open)
{
    return static_cast<int>(std::count_if(text.begin() + static_cast<std::ptrdiff_t>(open) + 1,
                                          text.end(),
                                          [](char16_t c) { return c == u' ' || c == u')'; }));
}

ReadValue OfOther(std::u16string_view text)
{
    return {IniValue::Kind::Other, Utf16ToUtf8(text)};
}

ReadValue OfText(std::u16string_view text)
{
    return {IniValue::Kind::Text, Utf16ToUtf8(text)};
}

ReadValue ValueOfText(std::u16string_view text)
{
    if (!text.empty() && text.front() == u'@') {
        if (text.back() == u')') {
            if (StartsWith(text, kByteArrayPrefix)) {
                ReadValue bytes{IniValue::Kind::Bytes, {}};
                for (const char16_t c : text.substr(kByteArrayPrefix.size(),
                                                    text.size() - kByteArrayPrefix.size() - 1))
                    bytes.text += c <= 0xFF ? static_cast<char>(c) : '?';
                return bytes;
            }
            if (StartsWith(text, kStringPrefix))
                return OfText(
                    text.substr(kStringPrefix.size(), text.size() - kStringPrefix.size() - 1));
            if (StartsWith(text, kVariantPrefix) || StartsWith(text, kDateTimePrefix) ||
                text == kInvalid ||
                (StartsWith(text, kRectPrefix) &&
                 ArgumentCount(text, kRectPrefix.size() - 1) == kRectArgs) ||
                (StartsWith(text, kSizePrefix) &&
                 ArgumentCount(text, kSizePrefix.size() - 1) == kPairArgs) ||
                (StartsWith(text, kPointPrefix) &&
                 ArgumentCount(text, kPointPrefix.size() - 1) == kPairArgs))
                return OfOther(text);
        }
        if (text.size() >= 2 && text[1] == u'@')
            return OfText(text.substr(1));
    }
    return OfText(text);
}

// The reverse: the text a value (not a list) is written as, before escaping.
std::u16string TextOfValue(IniValue::Kind kind, std::string_view value)
{
    switch (kind) {
    case IniValue::Kind::Bytes: {
        std::u16string text(kByteArrayPrefix);
        for (const char byte : value)
            text += static_cast<char16_t>(static_cast<unsigned char>(byte));
        text += u')';
        return text;
    }
    case IniValue::Kind::Other:
        return Utf8ToUtf16(value);
    case IniValue::Kind::List:
        // Lists are written item by item (FormatIniValue); none holds another.
        return std::u16string(kInvalid);
    case IniValue::Kind::Text:
        break;
    }
    std::u16string text = Utf8ToUtf16(value);
    if (text.find(u'\0') != std::u16string::npos)
        return std::u16string(kStringPrefix) + text + u')';
    if (!text.empty() && text.front() == u'@')
        text.insert(text.begin(), u'@');
    return text;
}

// Appends text escaped as QSettings writes it: C-style escapes for control characters, quotes
// around a text with ',', ';' or '=' or with blanks at either end, UTF-8 for the rest; raw data
// (bytes, and the data of other kinds) keeps to ASCII with "\x" escapes.
//
// Where QSettings would write a U+FEFF as the first character of a value that is not an escape,
// the program escapes it: reading drops a byte order mark there, so QSettings loses it from its
// own files. plainYet: whether the value has such a character already.
void AppendEscaped(std::u16string_view text, std::string& out, bool& plainYet)
{
    const bool utf8 = !(StartsWith(text, kByteArrayPrefix) || StartsWith(text, kVariantPrefix) ||
                        StartsWith(text, kDateTimePrefix));
    const std::size_t start = out.size();
    bool needsQuotes = false;
    // A digit after a "\x" or "\0" escape would be read as part of it.
    bool escapeHexDigit = false;
    const auto escapeNumber = [&out](char16_t c) {
        out += "\\x";
        AppendShortHex(out, c);
    };
    for (std::size_t i = 0; i < text.size();) {
        const char16_t c = text[i];
        needsQuotes = needsQuotes || c == u';' || c == u',' || c == u'=';
        if (escapeHexDigit && IsHexDigit(c)) {
            escapeNumber(c);
            ++i;
            continue;
        }
        escapeHexDigit = false;
        if (c == u'\0') {
            out += "\\0";
            escapeHexDigit = true;
        } else if (c < kEscapeLetters.size() && kEscapeLetters[c] != 0) {
            out += '\\';
            out += kEscapeLetters[c];
        } else if (c <= 0x1F || (c >= 0x7F && !utf8) ||
                   (c == kByteOrderMarkCharacter && !plainYet)) {
            escapeNumber(c);
            escapeHexDigit = true;
        } else if (utf8) {
            plainYet = true;
            AppendUtf8CodePoint(out, NextUtf16CodePoint(text, i));
            continue;
        } else {
            plainYet = true;
            out += static_cast<char>(c);
        }
        ++i;
    }
    if (needsQuotes || (out.size() > start && (out[start] == ' ' || out.back() == ' '))) {
        out.insert(out.begin() + static_cast<std::ptrdiff_t>(start), '"');
        out += '"';
    }
}

} // namespace

IniValue::IniValue(Kind kind, std::string data) : kind_(kind), data_(std::move(data)) {}

IniValue IniValue::OfText(std::string text)
{
    return IniValue(Kind::Text, std::move(text));
}

IniValue IniValue::OfBytes(std::span<const std::uint8_t> bytes)
{
    return IniValue(Kind::Bytes, std::string(bytes.begin(), bytes.end()));
}

IniValue IniValue::OfBytes(std::string_view bytes)
{
    return IniValue(Kind::Bytes, std::string(bytes));
}

IniListItems::IniListItems(const IniValue& value)
{
    if (value.kind() == IniValue::Kind::List)
        rest_ = value.text();
}

bool IniListItems::Next(IniListItem& item)
{
    constexpr unsigned kDigitBits = 7;
    constexpr unsigned char kMore = 0x80;
    if (rest_.empty())
        return false;
    item.kind = static_cast<IniValue::Kind>(rest_.front());
    std::size_t size = 0;
    std::size_t at = 1;
    for (unsigned shift = 0;; shift += kDigitBits) {
        const auto digit = static_cast<unsigned char>(rest_[at++]);
        size |= static_cast<std::size_t>(digit & (kMore - 1)) << shift;
        if ((digit & kMore) == 0)
            break;
    }
    item.text = rest_.substr(at, size);
    rest_.remove_prefix(at + size);
    return true;
}

IniValue ParseIniValue(std::string_view text)
{
    std::u16string single;
    std::string list;
    if (ValueReader(text, list).Read(single))
        return IniValue(IniValue::Kind::List, std::move(list));
    ReadValue value = ValueOfText(single);
    return IniValue(value.kind, std::move(value.text));
}

std::string FormatIniValue(const IniValue& value)
{
    std::string out;
    bool plainYet = false;
    if (value.kind() != IniValue::Kind::List) {
        AppendEscaped(TextOfValue(value.kind(), value.text()), out, plainYet);
        return out;
    }
    IniListItems items(value);
    IniListItem item;
    for (bool first = true; items.Next(item); first = false) {
        if (!first)
            out += kIniListSeparator;
        AppendEscaped(TextOfValue(item.kind, item.text), out, plainYet);
    }
    return out;
}

} // namespace lumo

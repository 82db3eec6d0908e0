#include "platform/inifile.h"

#include <array>
#include <vector>

namespace lumo {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kGeneral = "general";
constexpr std::string_view kEscapedGeneral = "%general";
constexpr std::string_view kGeneralHeader = "[General]";
constexpr std::string_view kEscapedGeneralHeader = "[%General]";

// Blanks that a line may begin with.
bool IsLineBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// What ends a line or changes how the rest of it is read.
constexpr std::array<bool, 256> kSpecial = [] {
    std::array<bool, 256> special{};
    for (const char c : std::string_view("\n\r\";=\\"))
        special[static_cast<unsigned char>(c)] = true;
    return special;
}();

bool IsSpecial(char c)
{
    return kSpecial[static_cast<unsigned char>(c)];
}

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

bool EqualsIgnoringCase(std::string_view text, std::string_view lower)
{
    if (text.size() != lower.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c =
            text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
        if (c != lower[i])
            return false;
    }
    return true;
}

struct Line
{
    std::size_t start = 0;
    std::size_t length = 0;
    std::size_t equals = std::string_view::npos; // the '=' that ends the key
};

// The lines of a file or of a section's part of it. A line ends at a line break outside quotes
// (a '\' before the break continues it) or at a ';' outside quotes, which starts a comment; a
// line that begins with ';' is a comment as a whole.
class LineReader
{
public:
    explicit LineReader(std::string_view data, std::size_t start = 0) : data_(data), pos_(start) {}

    bool Next(Line& line)
    {
        const std::size_t size = data_.size();
        bool inQuotes = false;
        line.equals = std::string_view::npos;
        std::size_t start = pos_;
        while (start < size && IsLineBlank(data_[start]))
            ++start;
        std::size_t i = start;
        while (i < size) {
            while (i < size && !IsSpecial(data_[i]))
                ++i;
            if (i == size)
                break;
            const char c = data_[i++];
            if (c == '=') {
                if (!inQuotes && line.equals == std::string_view::npos)
                    line.equals = i - 1;
            } else if (c == '\n' || c == '\r') {
                if (i == start + 1) {
                    ++start;
                } else if (!inQuotes) {
                    --i;
                    break;
                }
            } else if (c == '\\') {
                if (i < size) {
                    const char escaped = data_[i++];
                    const char next = i < size ? data_[i] : '\0';
                    if ((escaped == '\n' && next == '\r') || (escaped == '\r' && next == '\n'))
                        ++i;
                }
            } else if (c == '"') {
                inQuotes = !inQuotes;
            } else if (i == start + 1) {
                // A comment line.
                while (i < size && data_[i] != '\n' && data_[i] != '\r')
                    ++i;
                while (i < size && IsLineBlank(data_[i]))
                    ++i;
                start = i;
            } else if (!inQuotes) {
                --i;
                break;
            }
        }
        pos_ = i;
        line.start = start;
        line.length = i - start;
        return line.length > 0;
    }

private:
    std::string_view data_;
    std::size_t pos_;
};

// The key prefix of the section that a "[...]" line opens: "" for the top, else its path and '/'.
std::string SectionPrefix(std::string_view line)
{
    const std::size_t close = line.find(']');
    const std::string_view name =
        Trimmed(close == std::string_view::npos ? line.substr(1) : line.substr(1, close - 1));
    if (EqualsIgnoringCase(name, kGeneral))
        return {};
    std::string prefix =
        EqualsIgnoringCase(name, kEscapedGeneral) ? std::string(name.substr(1)) : ParseIniKey(name);
    prefix += '/';
    return prefix;
}

// The lines that hold a key, of text from its start.
void AddKeyLines(std::string_view text, std::vector<Line>& lines)
{
    LineReader reader(text);
    Line line;
    while (reader.Next(line)) {
        if (line.equals != std::string_view::npos)
            lines.push_back(line);
    }
}

} // namespace

IniValues ParseIniFile(std::string_view contents)
{
    // The key lines of each section, of all its parts where it is named more than once; the
    // sections are then read in their order, so a key that two of them hold takes the later
    // one's value, as in QSettings.
    std::map<std::string, std::vector<Line>, IniKeyLess> sections;
    // Lines are found past a byte order mark, but QSettings reads the top section's part anew
    // from the first byte, the mark included (so the key of a first line may begin with it).
    const bool marked = contents.starts_with(kByteOrderMark);
    bool top = true;
    std::vector<Line>* lines = &sections[std::string()];
    LineReader reader(contents, marked ? kByteOrderMark.size() : 0);
    Line line;
    while (reader.Next(line)) {
        if (contents[line.start] == '[') {
            if (top && marked)
                AddKeyLines(contents.substr(0, line.start), *lines);
            top = false;
            lines = &sections[SectionPrefix(contents.substr(line.start, line.length))];
        } else if (line.equals != std::string_view::npos && !(top && marked)) {
            lines->push_back(line);
        }
    }
    if (top && marked)
        AddKeyLines(contents, *lines);

    IniValues values;
    for (const auto& [prefix, keyLines] : sections) {
        for (const Line& keyLine : keyLines) {
            const std::string_view key =
                Trimmed(contents.substr(keyLine.start, keyLine.equals - keyLine.start));
            const std::string_view value = contents.substr(
                keyLine.equals + 1, keyLine.start + keyLine.length - keyLine.equals - 1);
            // A file in order (as written) adds each key at the end.
            values.insert_or_assign(values.end(), prefix + ParseIniKey(key), ParseIniValue(value));
        }
    }
    return values;
}

bool IsStableIniKey(std::string_view key)
{
    const std::string_view section = key.substr(0, key.find('/'));
    return !key.empty() && key.front() != '/' && key.back() != '/' &&
           key.find("//") == std::string_view::npos &&
           (section == "General" || !EqualsIgnoringCase(section, kGeneral));
}

std::string FormatIniFile(const IniValues& values)
{
    // By section, then by the key below it; the last of two keys that come to the same line
    // wins, as in QSettings.
    std::map<std::string_view, std::map<std::string_view, const IniValue*, IniKeyLess>, IniKeyLess>
        sections;
    for (const auto& [key, value] : values) {
        const std::string_view path = key;
        const std::size_t slash = path.find('/');
        if (slash == std::string_view::npos)
            sections[std::string_view()][path] = &value;
        else
            sections[path.substr(0, slash)][path.substr(slash + 1)] = &value;
    }
    std::string out;
    for (const auto& [section, keys] : sections) {
        if (!out.empty())
            out += '\n';
        const std::string name = FormatIniKey(section);
        if (name.empty()) {
            out += kGeneralHeader;
        } else if (EqualsIgnoringCase(name, kGeneral)) {
            out += kEscapedGeneralHeader;
        } else {
            out += '[';
            out += name;
            out += ']';
        }
        out += '\n';
        for (const auto& [key, value] : keys) {
            out += FormatIniKey(key);
            out += '=';
            out += FormatIniValue(*value);
            out += '\n';
        }
    }
    return out;
}

} // namespace lumo

/*
 * Cuts the content at each newline and puts one line at a time through the same checks: length,
 * blank or comment, identifier, then text. A line that passes goes into the pack's map, one that
 * fails goes to AddBadLine, and parsing carries on either way. Nothing in the pack is cleared
 * first, so results of an earlier call stay, while line numbers start again at 1.
 */
#include "res/languagepackreader.h"

#include <charconv>

namespace lumo {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kWhitespace = " \t\n\v\f\r";
constexpr char kCommentMark = '#';
constexpr char kSeparator = '=';

std::string_view Trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(kWhitespace);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kWhitespace) - first + 1);
}

// The identifier before the separator: decimal digits, a "+" allowed before them.
bool ReadIdentifier(std::string_view text, std::uint32_t& id)
{
    text = Trimmed(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return false;
    // The number must fill the whole text: "12a" stops early at the "a", and "-5", "++5" or a
    // value beyond 32 bits is an error.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    return error == std::errc() && end == text.data() + text.size();
}

// False when the text is longer than kMaxLanguagePackText.
bool Unescape(std::string_view text, std::string& out)
{
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Tested before each append, so a text that ends exactly at the limit still passes.
        if (out.size() == kMaxLanguagePackText)
            return false;
        const char c = text[i];
        // A backslash that ends the text has nothing to escape and is kept.
        if (c != '\\' || i + 1 == text.size()) {
            out += c;
            continue;
        }
        const char next = text[++i];
        switch (next) {
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case '\\':
            out += '\\';
            break;
        default:
            // An unknown escape such as "\q" keeps both characters, and the test at the loop's top
            // left room for only one.
            if (out.size() + 2 > kMaxLanguagePackText)
                return false;
            out += '\\';
            out += next;
            break;
        }
    }
    return true;
}

void AddBadLine(LanguagePack& pack, std::size_t lineNumber)
{
    // Eight bad lines leave five numbers here and a count of eight.
    if (pack.badLines.size() < kReportedBadLines)
        pack.badLines.push_back(lineNumber);
    ++pack.badLineCount;
}

} // namespace

void ParseLanguagePack(std::string_view content, LanguagePack& pack)
{
    std::string_view rest = content;
    if (rest.starts_with(kByteOrderMark))
        rest.remove_prefix(kByteOrderMark.size());
    std::size_t lineNumber = 0;
    std::string text;
    while (!rest.empty()) {
        ++lineNumber;
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        if (line.size() > kMaxLanguagePackLine) {
            AddBadLine(pack, lineNumber);
            continue;
        }
        const std::string_view trimmed = Trimmed(line);
        if (trimmed.empty() || trimmed.front() == kCommentMark)
            continue;
        // The first separator splits the line, so "7=a=b" gives 7 the text "a=b". The untrimmed
        // line is used, which keeps blanks around the text.
        const std::size_t separator = line.find(kSeparator);
        std::uint32_t id = 0;
        if (separator == std::string_view::npos || !ReadIdentifier(line.substr(0, separator), id) ||
            !Unescape(line.substr(separator + 1), text)) {
            AddBadLine(pack, lineNumber);
            continue;
        }
        pack.texts[id] = text;
    }
}

} // namespace lumo

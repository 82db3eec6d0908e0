#pragma once
// The lines of a language pack: "identifier=text" in UTF-8, each replacing one text of the
// string table. Lines starting with "#" and empty lines are skipped; "\n", "\t" and "\\" in a
// text stand for a line break, a tab and a backslash; a later line for the same identifier
// wins.
//
// A pack is a file anyone can drop beside the program, so a damaged one must not cost the
// start-up much: lines and texts have a bounded length, and of the bad lines only the first
// few are kept by number, the rest only counted.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace lumo {

// A larger pack file is not read at all: the program's whole string table is a small part of it.
inline constexpr std::size_t kMaxLanguagePackBytes = 16 * 1024 * 1024;
// Longer lines are bad lines, whatever they hold (bytes, without the line end).
inline constexpr std::size_t kMaxLanguagePackLine = 16 * 1024;
// A line whose text is longer once its escapes are read is a bad line (bytes of UTF-8).
inline constexpr std::size_t kMaxLanguagePackText = 4 * 1024;
// How many bad lines are kept by number.
inline constexpr std::size_t kReportedBadLines = 5;

struct LanguagePack
{
    std::map<std::uint32_t, std::string> texts;
    // The first bad lines (neither a text, a comment nor empty), counted from 1, at most
    // kReportedBadLines of them.
    std::vector<std::size_t> badLines;
    // All bad lines.
    std::size_t badLineCount = 0;
};

// Adds the texts and bad lines of content (a whole pack; a leading byte-order mark is
// skipped) to pack.
void ParseLanguagePack(std::string_view content, LanguagePack& pack);

} // namespace lumo

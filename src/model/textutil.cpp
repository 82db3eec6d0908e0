/*
 * Small text helpers that join paths, search and split lists, and format numbers for display. The
 * range functions call the single-value ones for each side, which in turn share WithUnit, so a
 * change to the dash or the unit spacing reaches all of them.
 */
#include "model/textutil.h"

#include "platform/numtext.h"

namespace lumo {
namespace {

std::string WithUnit(std::string text, std::string_view unit)
{
    if (!unit.empty()) {
        text += ' ';
        text += unit;
    }
    return text;
}

} // namespace

std::string JoinDirectory(std::string_view directory, std::string_view name)
{
    std::string path(directory);
    if (!path.empty() && path.back() != '/')
        path += '/';
    path += name;
    return path;
}

std::string MakePath(std::string_view directory, std::string_view name, std::string_view extension)
{
    std::string path = JoinDirectory(directory, name);
    if (!extension.empty()) {
        path += '.';
        path += extension;
    }
    return path;
}

int FindStringInList(const std::vector<std::string>& list, std::string_view text)
{
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i] == text)
            return static_cast<int>(i);
    }
    return -1;
}

bool SplitPairs(std::string_view text, std::vector<std::string>& names,
                std::vector<std::string>& values)
{
    bool anyPair = false;
    std::size_t start = 0;
    // Each pass takes one item up to its line feed and adds exactly one name and one value, so
    // equal indexes stay paired. "A\r1\nB\n" gives the names "A" and "B" with the values "\r1" and
    // "-1", and returns true.
    for (std::size_t end = text.find('\n'); end != std::string_view::npos;
         end = text.find('\n', start)) {
        const std::string_view item = text.substr(start, end - start);
        const std::size_t cr = item.rfind('\r');
        if (cr == std::string_view::npos || cr == 0) {
            names.emplace_back(item);
            values.emplace_back("-1");
        } else {
            names.emplace_back(item.substr(0, cr));
            values.emplace_back(item.substr(cr));
            anyPair = true;
        }
        start = end + 1;
    }
    return anyPair;
}

std::string FormatUnsigned(std::uint32_t value, std::string_view unit)
{
    // Zero returns before the unit is added, so the dash stands alone.
    if (value == 0)
        return "-";
    return WithUnit(FormatUInt(value), unit);
}

std::string FormatMs(std::uint32_t milliseconds, std::string_view unit)
{
    if (milliseconds == 0)
        return "-";
    // Dividing by 1000.0 keeps the fraction: 1500 with the unit "s" gives "1.5 s".
    return WithUnit(FormatDouble(milliseconds / 1000.0, 1), unit);
}

std::string FormatUnsignedRange(std::uint32_t min, std::uint32_t max, std::string_view unit)
{
    return FormatUnsigned(min, unit) + " / " + FormatUnsigned(max, unit);
}

std::string FormatMsRange(std::uint32_t min, std::uint32_t max, std::string_view unit)
{
    // Each side is formatted on its own: 0 and 1500 with "s" give "- / 1.5 s".
    return FormatMs(min, unit) + " / " + FormatMs(max, unit);
}

} // namespace lumo

/*
 * Reads and writes the grid's sizes, replacing unusable stored values on the way in. SetDefaults
 * comes first, since Load falls back on its values, and LoadColumn in turn falls back on the
 * column width that Load read. Save is static and writes what it is given, leaving the members as
 * they were.
 */
#include "editing/editgridsizes.h"

#include <algorithm>

#include "platform/profile.h"

namespace lumo {
namespace {

constexpr char kHeaderHeightName[] = "HeaderHeight";
constexpr char kRowHeightName[] = "RowHeight";
constexpr char kColumnWidthName[] = "ColumnWidth";

int ReadSize(Profile& profile, const std::string& section, const char* name, int defaultValue,
             int min, int max)
{
    int value = profile.GetInt(section, name, defaultValue);
    // An out-of-range value is replaced, not clamped: with a default of 32, a stored height of
    // 2000 becomes 32 rather than 1024.
    if (value < min || value > max)
        value = defaultValue;
    profile.WriteInt(section, name, value);
    return value;
}

} // namespace

void CEditGridSizes::SetDefaults(int headerHeight, int rowHeight, int columnWidth)
{
    // The lower bounds are the default constants, not kMinHeight: a row height of 20 is raised to
    // 32 here, although a stored 20 is accepted by Load.
    m_defaultHeaderHeight = std::clamp(headerHeight, kDefaultHeaderHeight, kMaxHeight);
    m_defaultRowHeight = std::clamp(rowHeight, kDefaultRowHeight, kMaxHeight);
    m_defaultColumnWidth = std::clamp(columnWidth, kDefaultColumnWidth, kMaxWidth);
    m_headerHeight = m_defaultHeaderHeight;
    m_rowHeight = m_defaultRowHeight;
    m_columnWidth = m_defaultColumnWidth;
}

void CEditGridSizes::Load(Profile& profile, std::string_view prefix)
{
    const std::string section = MainSection(prefix);
    m_headerHeight = ReadSize(profile, section, kHeaderHeightName, m_defaultHeaderHeight,
                              kMinHeight, kMaxHeight);
    m_rowHeight =
        ReadSize(profile, section, kRowHeightName, m_defaultRowHeight, kMinHeight, kMaxHeight);
    m_columnWidth =
        ReadSize(profile, section, kColumnWidthName, m_defaultColumnWidth, 1, kMaxWidth);
}

CEditGridSizes::Column CEditGridSizes::LoadColumn(const Profile& profile, std::string_view prefix,
                                                  int col) const
{
    const int stored = profile.GetInt(ColumnSection(prefix), ColumnName(col), m_columnWidth);
    Column column;
    column.width = m_columnWidth;
    // Testing both limits first also keeps the negation below from overflowing.
    if (stored == 0 || stored > kMaxWidth || stored < -kMaxWidth)
        return column;
    if (stored > 0) {
        column.width = stored;
        return column;
    }
    // A negative value marks a hidden column: -128 gives width 0 and keptWidth 128.
    column.width = 0;
    column.keptWidth = -stored;
    return column;
}

void CEditGridSizes::Save(Profile& profile, std::string_view prefix, int headerHeight,
                          int rowHeight, const std::vector<int>& widths)
{
    const std::string section = MainSection(prefix);
    profile.WriteInt(section, kHeaderHeightName, headerHeight);
    profile.WriteInt(section, kRowHeightName, rowHeight);
    const std::string columns = ColumnSection(prefix);
    for (std::size_t c = 0; c < widths.size(); ++c)
        profile.WriteInt(columns, ColumnName(static_cast<int>(c)), widths[c]);
}

std::string CEditGridSizes::MainSection(std::string_view prefix)
{
    return std::string(prefix) + "EditGrid";
}

std::string CEditGridSizes::ColumnSection(std::string_view prefix)
{
    return std::string(prefix) + "EditGrid\\ColumnWidths";
}

std::string CEditGridSizes::ColumnName(int col)
{
    // Names count from 1, so column 0 is stored as "Channel 1".
    return "Channel " + std::to_string(col + 1);
}

} // namespace lumo

#pragma once
// Which sections of the attribute grid are expanded and which attribute rows are shown, as one
// main window remembers them in the profile, and the grid rows that follow from that for one
// device type. Each grid keeps its own copy, so two windows never share their choices.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editing/editgridtables.h"

namespace lumo {

class Profile;

// The descriptor of one grid row; the cells of the row carry its index as their parameter.
struct EditGridRowInfo
{
    bool isSection = false;
    std::size_t section = 0;
    std::size_t row = 0; // the row's position in its section's table (attribute rows only)
};

class CEditGridLayout
{
public:
    // The most rows a section table may have: "Show Attribute" items are numbered by it.
    static constexpr std::size_t kMaxSectionRows = 20;

    CEditGridLayout();

    // Builds the rows for a device of deviceType. With a profile, each section's expanded flag
    // and the shown flag of each row of an expanded section that exists for the type are read
    // under prefix (the window's profile section) and written back as 1 or 0, so every value
    // exists after the first run. Without a profile everything is expanded and shown.
    void Load(Profile* profile, std::string_view prefix, unsigned deviceType);

    const std::vector<EditGridRowInfo>& Rows() const { return m_rows; }
    // The row's attribute: the section caption for a section row.
    std::uint32_t AttributeId(const EditGridRowInfo& info) const;
    const EditGridRow* RowDef(const EditGridRowInfo& info) const;
    bool IsExpanded(std::size_t section) const;
    // The rows of a section's table marked hidden, in table order.
    std::vector<std::size_t> HiddenRows(std::size_t section) const;

    // The profile section that holds a section's show values.
    static std::string SectionKey(std::string_view prefix, std::size_t section);
    static void WriteSectionExpanded(Profile& profile, std::string_view prefix, std::size_t section,
                                     bool expanded);
    // Writes the row's show value, shared by every row of the table with the same value name.
    static void WriteRowShown(Profile& profile, std::string_view prefix, std::size_t section,
                              std::size_t row, bool shown);

private:
    std::array<bool, kEditGridSectionCount> m_expanded{};
    std::array<std::array<bool, kMaxSectionRows>, kEditGridSectionCount> m_shown{};
    std::vector<EditGridRowInfo> m_rows;
};

} // namespace lumo

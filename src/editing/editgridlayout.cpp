/*
 * Turns the stored show flags into the flat list of grid rows. Load walks the section table in
 * order, passes each flag through ReadShow and appends a heading row, then the rows that are
 * shown; the lookups afterwards work on that list and on the flag arrays. The static writers touch
 * the profile alone, so a new choice appears in Rows() after the next Load.
 */
#include "editing/editgridlayout.h"

#include "platform/profile.h"

namespace lumo {
namespace {

std::string ShowName(const char* valueName)
{
    return std::string(kShowPrefix) + valueName;
}

// Reads a show value and stores it back in its canonical form.
bool ReadShow(Profile& profile, const std::string& section, const char* valueName)
{
    const std::string name = ShowName(valueName);
    // An absent value reads as 1, so new rows start visible. Any non-zero value counts as shown: a
    // stored 5 is written back as 1.
    const bool shown = profile.GetInt(section, name, 1) != 0;
    profile.WriteInt(section, name, shown ? 1 : 0);
    return shown;
}

} // namespace

CEditGridLayout::CEditGridLayout()
{
    // Load without a profile leaves these flags untouched, so starting from true is what shows
    // everything in that case.
    m_expanded.fill(true);
    for (auto& rows : m_shown)
        rows.fill(true);
}

void CEditGridLayout::Load(Profile* profile, std::string_view prefix, unsigned deviceType)
{
    m_rows.clear();
    for (std::size_t s = 0; s < kEditGridSectionCount; ++s) {
        const EditGridSection& section = GetEditGridSection(s);
        const std::string key = SectionKey(prefix, s);
        if (profile)
            m_expanded[s] = ReadShow(*profile, key, section.valueName);
        m_rows.push_back({true, s, 0});
        // A collapsed section adds just its heading; the flags of its rows are neither read nor
        // written and keep their last values.
        if (!m_expanded[s])
            continue;
        for (std::size_t r = 0; r < section.rows.size() && r < kMaxSectionRows; ++r) {
            const EditGridRow& row = section.rows[r];
            if (!EditGridRowExists(row.id, deviceType))
                continue;
            if (profile)
                m_shown[s][r] = ReadShow(*profile, key, row.valueName);
            if (m_shown[s][r])
                m_rows.push_back({false, s, r});
        }
    }
}

std::uint32_t CEditGridLayout::AttributeId(const EditGridRowInfo& info) const
{
    if (info.isSection)
        return GetEditGridSection(info.section).captionId;
    const EditGridRow* row = RowDef(info);
    return row ? row->id : 0;
}

const EditGridRow* CEditGridLayout::RowDef(const EditGridRowInfo& info) const
{
    // The range test must come first, because GetEditGridSection throws for an index past the end.
    if (info.isSection || info.section >= kEditGridSectionCount)
        return nullptr;
    const auto rows = GetEditGridSection(info.section).rows;
    return info.row < rows.size() ? &rows[info.row] : nullptr;
}

bool CEditGridLayout::IsExpanded(std::size_t section) const
{
    return section < kEditGridSectionCount && m_expanded[section];
}

std::vector<std::size_t> CEditGridLayout::HiddenRows(std::size_t section) const
{
    std::vector<std::size_t> hidden;
    if (section >= kEditGridSectionCount)
        return hidden;
    const auto rows = GetEditGridSection(section).rows;
    for (std::size_t r = 0; r < rows.size() && r < kMaxSectionRows; ++r) {
        if (!m_shown[section][r])
            hidden.push_back(r);
    }
    return hidden;
}

std::string CEditGridLayout::SectionKey(std::string_view prefix, std::size_t section)
{
    // No separator is added, so a non-empty prefix has to end with its own backslash.
    return std::string(prefix) + GetEditGridSection(section).registryKey;
}

void CEditGridLayout::WriteSectionExpanded(Profile& profile, std::string_view prefix,
                                           std::size_t section, bool expanded)
{
    profile.WriteInt(SectionKey(prefix, section), ShowName(GetEditGridSection(section).valueName),
                     expanded ? 1 : 0);
}

void CEditGridLayout::WriteRowShown(Profile& profile, std::string_view prefix, std::size_t section,
                                    std::size_t row, bool shown)
{
    // A row past the table is ignored, whereas a bad section index throws.
    const auto rows = GetEditGridSection(section).rows;
    if (row >= rows.size())
        return;
    profile.WriteInt(SectionKey(prefix, section), ShowName(rows[row].valueName), shown ? 1 : 0);
}

} // namespace lumo

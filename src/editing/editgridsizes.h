#pragma once
// The attribute grid's sizes as a main window stores them: the heading and row heights, the
// default channel column width and each channel column's width ("EditGrid" and
// "EditGrid\ColumnWidths" below the window's profile section). A hidden column is stored as
// minus the width it gets back when shown.
#include <string>
#include <string_view>
#include <vector>

namespace lumo {

class Profile;

class CEditGridSizes
{
public:
    static constexpr int kDefaultHeaderHeight = 32;
    static constexpr int kDefaultRowHeight = 32;
    static constexpr int kDefaultColumnWidth = 128;
    static constexpr int kMinHeight = 16;
    static constexpr int kMaxHeight = 1024;
    static constexpr int kMaxWidth = 4096;

    // A stored column: its width, or 0 with the width to restore when it is hidden.
    struct Column
    {
        int width = kDefaultColumnWidth;
        int keptWidth = 0;
        bool hidden() const { return width == 0; }
    };

    // The defaults for a profile that has no sizes yet (at least the constants above).
    void SetDefaults(int headerHeight, int rowHeight, int columnWidth);

    int HeaderHeight() const { return m_headerHeight; }
    int RowHeight() const { return m_rowHeight; }
    int ColumnWidth() const { return m_columnWidth; }

    // Reads the three sizes and writes them back. A stored value out of its range (a damaged
    // or hand-edited profile) reads as the default and is written back as that.
    void Load(Profile& profile, std::string_view prefix);
    // Column col (from 0) as stored, with ColumnWidth() as default. A stored 0, or a width
    // out of range, gives the default width, so no column is lost for good.
    Column LoadColumn(const Profile& profile, std::string_view prefix, int col) const;

    // widths: per column its width, or, for a hidden column, minus its kept width.
    static void Save(Profile& profile, std::string_view prefix, int headerHeight, int rowHeight,
                     const std::vector<int>& widths);

    static std::string MainSection(std::string_view prefix);
    static std::string ColumnSection(std::string_view prefix);
    static std::string ColumnName(int col);

private:
    int m_defaultHeaderHeight = kDefaultHeaderHeight;
    int m_defaultRowHeight = kDefaultRowHeight;
    int m_defaultColumnWidth = kDefaultColumnWidth;
    int m_headerHeight = kDefaultHeaderHeight;
    int m_rowHeight = kDefaultRowHeight;
    int m_columnWidth = kDefaultColumnWidth;
};

} // namespace lumo

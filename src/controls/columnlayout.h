#pragma once
// Where and how a list keeps its column widths and column order in the application profile:
// two binary values, the widths as 2 bytes per column (high byte first) in column order and the
// order as one 32-bit little-endian integer per display position, naming the column shown
// there.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lumo {

class Profile;

class ColumnLayout
{
public:
    static constexpr std::string_view kDefaultWidthsName = "DefaultColumnWidths";
    static constexpr std::string_view kDefaultOrderName = "DefaultColumnOrder";
    static constexpr std::string_view kWidthsSuffix = "ColumnWidths";
    static constexpr std::string_view kOrderSuffix = "ColumnOrder";
    static constexpr int kMaxStoredWidth = 0xFFFF;

    struct Stored
    {
        std::vector<int> widths;
        std::vector<int> order;
    };

    void SetProfile(Profile* profile) { m_profile = profile; }
    Profile* GetProfile() const { return m_profile; }
    // "" is the application key itself.
    void SetSection(std::string_view section) { m_section = section; }
    // The value names become prefix + "ColumnWidths" and prefix + "ColumnOrder".
    void SetPrefix(std::string_view prefix);
    const std::string& Section() const { return m_section; }
    const std::string& WidthsName() const { return m_widthsName; }
    const std::string& OrderName() const { return m_orderName; }

    // Both values; false without a profile, without columns or when a write fails.
    bool Write(std::span<const int> widths, std::span<const int> order) const;
    // What is stored; a missing value reads as no entries.
    Stored Read() const;

    static std::vector<std::uint8_t> EncodeWidths(std::span<const int> widths);
    static std::vector<int> DecodeWidths(std::span<const std::uint8_t> bytes);
    static std::vector<std::uint8_t> EncodeOrder(std::span<const int> order);
    static std::vector<int> DecodeOrder(std::span<const std::uint8_t> bytes);
    // The display order of columnCount columns: the stored order, completed with the identity
    // for columns it does not reach, when that is a permutation of the columns; else the
    // identity.
    static std::vector<int> ResolveOrder(std::span<const int> stored, int columnCount);

private:
    Profile* m_profile = nullptr;
    std::string m_section;
    std::string m_widthsName{kDefaultWidthsName};
    std::string m_orderName{kDefaultOrderName};
};

} // namespace lumo

#pragma once
// The input of the settings fuzzer: the profile values that the program reads back into window
// placements, attribute grid sizes and layouts, list column layouts and stored logins, each
// written as one record, and the screens that window placements are fitted to.
//
//   screens: 16 bytes, one screen's left, top, width and height (32-bit little-endian), put
//            after a primary screen of 1920 x 1040 pixels
//   records, to the end: slot (1 byte, an index into SettingsSlots modulo its size),
//            kind (1 byte: 0 integer, 1 text, 2 binary; modulo 3) and the value: an integer
//            as 4 bytes little-endian, a text or binary value as a 1-byte length and as many
//            bytes (fewer when the input ends first)
//
// The whole input is also read as a settings file (platform/inifile.h), with the same screens.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "controls/columnlayout.h"
#include "editing/editgridsizes.h"
#include "editing/editgridtables.h"
#include "model/storedlogin.h"

namespace lumo::fuzzsettings {

// The window's profile section, as the first main window has it.
inline constexpr char kWindowPrefix[] = "Windows\\";
inline constexpr char kPlacementSection[] = "Windows\\MainWnd";
// A list that keeps its columns under its own section with its own value names.
inline constexpr char kListSection[] = "Windows\\DlgAuth";
inline constexpr char kListPrefix[] = "Auth";
// The device whose stored login is read besides the application default.
inline constexpr std::uint32_t kDevice = 0x7F000001;
inline constexpr int kGridColumns = 8;
inline constexpr std::size_t kScreenBytes = 16;

enum Kind : std::uint8_t
{
    kInt,
    kText,
    kBinary,
    kKindCount
};

struct Slot
{
    std::string section;
    std::string name;
};

inline std::vector<Slot> SettingsSlots()
{
    std::vector<Slot> slots;
    for (const char* name : {"flags", "showCmd", "x1", "y1", "x2", "y2"})
        slots.push_back({kPlacementSection, name});
    const std::string grid = CEditGridSizes::MainSection(kWindowPrefix);
    for (const char* name : {"HeaderHeight", "RowHeight", "ColumnWidth"})
        slots.push_back({grid, name});
    for (int col = 0; col < kGridColumns; ++col)
        slots.push_back(
            {CEditGridSizes::ColumnSection(kWindowPrefix), CEditGridSizes::ColumnName(col)});
    for (std::size_t index = 0; index < kEditGridSectionCount; ++index) {
        const EditGridSection& section = GetEditGridSection(index);
        const std::string key = std::string(kWindowPrefix) + section.registryKey;
        slots.push_back({key, std::string(kShowPrefix) + section.valueName});
        for (const EditGridRow& row : section.rows)
            slots.push_back({key, std::string(kShowPrefix) + row.valueName});
    }
    slots.push_back({"", std::string(ColumnLayout::kDefaultWidthsName)});
    slots.push_back({"", std::string(ColumnLayout::kDefaultOrderName)});
    slots.push_back({kListSection, std::string(kListPrefix).append(ColumnLayout::kWidthsSuffix)});
    slots.push_back({kListSection, std::string(kListPrefix).append(ColumnLayout::kOrderSuffix)});
    slots.push_back({StoredLoginSection(0), kStoredLoginValueName});
    slots.push_back({StoredLoginSection(kDevice), kStoredLoginValueName});
    return slots;
}

inline void AppendInt(std::vector<std::uint8_t>& out, std::int32_t value)
{
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(bits >> shift));
}

} // namespace lumo::fuzzsettings

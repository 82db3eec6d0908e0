#pragma once
// The attribute grid's fixed shape: five sections with their attribute rows, the profile keys
// and value names that remember what a main window shows, and the change group that refreshes
// each section.
#include <cstddef>
#include <cstdint>
#include <span>

namespace lumo {

struct EditGridRow
{
    std::uint32_t id;      // the attribute identifier, also the caption's string identifier
    const char* valueName; // "Show" + this names the row's show value
};

struct EditGridSection
{
    std::uint32_t captionId;
    std::span<const EditGridRow> rows;
    const char* registryKey; // below the window's profile section
    const char* valueName;
    std::uint16_t group; // the DeviceChangeGroup that refreshes the section
};

enum EditGridSectionIndex : std::size_t
{
    kConfigurationSection,
    kStatusSection,
    kVoipSection,
    kNetworkSection,
    kErrorsSection,
    kEditGridSectionCount
};

inline constexpr char kShowPrefix[] = "Show";
// Only devices of this type have the keypanel polling rows.
inline constexpr unsigned kKeypanelPollingDeviceType = 2;

const EditGridSection& GetEditGridSection(std::size_t index);
// Whether the row is part of the grid for a device of that type.
bool EditGridRowExists(std::uint32_t attributeId, unsigned deviceType);

} // namespace lumo

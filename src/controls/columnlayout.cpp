/*
 * Turns column widths and display order into bytes for the profile and back. Write encodes both
 * lists under the section and names set before, and Read decodes whatever it finds there. Neither
 * checks that the two lists fit each other or the columns in use. ResolveOrder is the separate
 * step that checks an order against a column count.
 */
#include "controls/columnlayout.h"

#include <algorithm>
#include <numeric>

#include "platform/profile.h"

namespace lumo {
namespace {

constexpr int kBitsPerByte = 8;
constexpr std::uint32_t kByteMask = 0xFF;
constexpr std::size_t kWidthBytes = 2;
constexpr std::size_t kOrderBytes = 4;

} // namespace

void ColumnLayout::SetPrefix(std::string_view prefix)
{
    m_widthsName = std::string(prefix).append(kWidthsSuffix);
    m_orderName = std::string(prefix).append(kOrderSuffix);
}

bool ColumnLayout::Write(std::span<const int> widths, std::span<const int> order) const
{
    if (!m_profile || widths.empty()) {
        return false;
    }
    // Both writes are tried before the results are combined, so a failed write of the widths does
    // not keep the order from being stored.
    const bool widthsWritten =
        m_profile->WriteBinary(m_section, m_widthsName, EncodeWidths(widths));
    const bool orderWritten = m_profile->WriteBinary(m_section, m_orderName, EncodeOrder(order));
    return widthsWritten && orderWritten;
}

ColumnLayout::Stored ColumnLayout::Read() const
{
    Stored stored;
    if (!m_profile) {
        return stored;
    }
    std::vector<std::uint8_t> bytes;
    if (m_profile->GetBinary(m_section, m_widthsName, bytes)) {
        stored.widths = DecodeWidths(bytes);
    }
    // The buffer may still hold the widths' bytes, which must not be carried into the read of the
    // order.
    bytes.clear();
    if (m_profile->GetBinary(m_section, m_orderName, bytes)) {
        stored.order = DecodeOrder(bytes);
    }
    return stored;
}

std::vector<std::uint8_t> ColumnLayout::EncodeWidths(std::span<const int> widths)
{
    std::vector<std::uint8_t> bytes;
    bytes.reserve(widths.size() * kWidthBytes);
    for (const int width : widths) {
        // Two bytes hold 0 to 65535, so a width outside that range is clamped instead of wrapping.
        // A width of 300 becomes the bytes 1 and 44.
        const auto value = static_cast<std::uint32_t>(std::clamp(width, 0, kMaxStoredWidth));
        bytes.push_back(static_cast<std::uint8_t>(value >> kBitsPerByte));
        bytes.push_back(static_cast<std::uint8_t>(value & kByteMask));
    }
    return bytes;
}

std::vector<int> ColumnLayout::DecodeWidths(std::span<const std::uint8_t> bytes)
{
    std::vector<int> widths;
    // An odd last byte is dropped: five bytes give two widths.
    for (std::size_t i = 0; i + kWidthBytes <= bytes.size(); i += kWidthBytes) {
        widths.push_back((bytes[i] << kBitsPerByte) | bytes[i + 1]);
    }
    return widths;
}

std::vector<std::uint8_t> ColumnLayout::EncodeOrder(std::span<const int> order)
{
    std::vector<std::uint8_t> bytes;
    bytes.reserve(order.size() * kOrderBytes);
    for (const int column : order) {
        // A negative column keeps its bit pattern: -1 becomes four bytes of 255 and decodes to -1,
        // which ResolveOrder then rejects.
        const auto value = static_cast<std::uint32_t>(column);
        for (std::size_t b = 0; b < kOrderBytes; ++b) {
            bytes.push_back(static_cast<std::uint8_t>((value >> (b * kBitsPerByte)) & kByteMask));
        }
    }
    return bytes;
}

std::vector<int> ColumnLayout::DecodeOrder(std::span<const std::uint8_t> bytes)
{
    std::vector<int> order;
    for (std::size_t i = 0; i + kOrderBytes <= bytes.size(); i += kOrderBytes) {
        std::uint32_t value = 0;
        for (std::size_t b = 0; b < kOrderBytes; ++b) {
            value |= static_cast<std::uint32_t>(bytes[i + b]) << (b * kBitsPerByte);
        }
        order.push_back(static_cast<int>(value));
    }
    return order;
}

std::vector<int> ColumnLayout::ResolveOrder(std::span<const int> stored, int columnCount)
{
    std::vector<int> identity(static_cast<std::size_t>(std::max(columnCount, 0)));
    std::iota(identity.begin(), identity.end(), 0);
    std::vector<int> order = identity;
    // Stored entries replace the front of the identity, and those beyond the column count are
    // ignored. For three columns {1, 0} gives {1, 0, 2}, but {2} gives {2, 1, 2}, whose repeated 2
    // brings back the identity.
    const std::size_t used = std::min(stored.size(), order.size());
    std::copy_n(stored.begin(), used, order.begin());
    std::vector<bool> seen(order.size(), false);
    for (const int column : order) {
        // The range tests must come first, because column indexes seen.
        if (column < 0 || column >= columnCount || seen[static_cast<std::size_t>(column)]) {
            return identity;
        }
        seen[static_cast<std::size_t>(column)] = true;
    }
    return order;
}

} // namespace lumo

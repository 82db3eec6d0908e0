/*
 * Packs flags into zeroed bytes and puts each read and write of a bit through the same range
 * check, so the storage is not indexed past its end. The filling constructors size the storage
 * first and then set bits one by one, so a repeated index does no harm.
 */
#include "controls/bitarray.h"

#include <algorithm>

namespace lumo {
namespace {

constexpr int kBitsPerByte = 8;

std::size_t BytesFor(int size)
{
    // In 64 bits: the largest size must not overflow when rounded up.
    return size > 0 ? static_cast<std::size_t>((static_cast<std::int64_t>(size) + 7) / 8) : 0;
}

} // namespace

CBitArray::CBitArray(int size, std::initializer_list<int> indices)
    : CBitArray(size, static_cast<int>(indices.size()), indices.begin())
{
}

CBitArray::CBitArray(int size, int count, const int* indices)
{
    SetSize(size);
    // A null list leaves every bit clear, whatever count says.
    for (int i = 0; indices != nullptr && i < count; ++i)
        SetBit(indices[i], true);
}

void CBitArray::SetSize(int size)
{
    size = std::max(size, 0);
    if (size != m_size) {
        m_bits.assign(BytesFor(size), 0);
        m_size = size;
        return;
    }
    std::fill(m_bits.begin(), m_bits.end(), std::uint8_t{0});
}

void CBitArray::SetBit(int index, bool value)
{
    if (!Holds(index))
        return;
    // Index 10 gives mask 4 in byte 1.
    const auto mask = static_cast<std::uint8_t>(1u << (index % kBitsPerByte));
    std::uint8_t& byte = m_bits[static_cast<std::size_t>(index / kBitsPerByte)];
    byte = value ? static_cast<std::uint8_t>(byte | mask) : static_cast<std::uint8_t>(byte & ~mask);
}

bool CBitArray::GetBit(int index) const
{
    if (!Holds(index))
        return false;
    return (m_bits[static_cast<std::size_t>(index / kBitsPerByte)] >> (index % kBitsPerByte)) & 1u;
}

} // namespace lumo

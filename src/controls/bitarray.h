#pragma once
// A fixed number of bits: bit i lives in byte i / 8 at bit i % 8 (lowest first). A size of 0
// or less holds nothing; an index outside the size reads as 0 and is not written.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace lumo {

class CBitArray
{
public:
    CBitArray() = default;
    // The bits of the listed indices that lie inside the size are set.
    explicit CBitArray(int size, std::initializer_list<int> indices = {});
    CBitArray(int size, int count, const int* indices);

    // All bits cleared, the storage kept when the size stays.
    void SetSize(int size);
    int GetSize() const { return m_size; }
    std::size_t GetByteCount() const { return m_bits.size(); }

    void SetBit(int index, bool value);
    bool GetBit(int index) const;

private:
    bool Holds(int index) const { return index >= 0 && index < m_size; }

    std::vector<std::uint8_t> m_bits;
    int m_size = 0;
};

} // namespace lumo

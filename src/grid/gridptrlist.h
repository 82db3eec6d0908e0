#pragma once
// A growable list of pointers with a parameter and 16 bytes of user data per entry. The
// control keeps its cell types in such a list; indexes stay valid for the life of the list,
// so an index is what cells and callers hold.
#include <cstdint>
#include <vector>

namespace lumo {

class CGridPtrList
{
public:
    static constexpr int kGrowBy = 10;
    static constexpr int kUserDataSize = 16;

    CGridPtrList() = default;
    CGridPtrList(const CGridPtrList&) = delete;
    CGridPtrList& operator=(const CGridPtrList&) = delete;

    // Stores the pointer in the first free entry; returns its index, or -1 when the list
    // cannot grow. userData, when given, points to kUserDataSize bytes.
    int AddPointer(void* pointer, std::int32_t param, const void* userData = nullptr);
    void* GetPointer(int index) const;
    std::int32_t GetParam(int index) const;
    // 0 stored, 1 index out of range, 2 the entry is free.
    int UpdateParam(int index, std::int32_t param);
    // The entry's user data, or null for an index out of range or a free entry.
    const std::uint8_t* GetUserData(int index) const;

    int GetMaxCount() const { return static_cast<int>(m_entries.size()); }
    int GetCount() const { return m_count; }
    void EmptyList();

private:
    struct Entry
    {
        std::int32_t inUse = 0;
        void* pointer = nullptr;
        std::int32_t param = 0;
        std::uint8_t userData[kUserDataSize] = {};
    };

    const Entry* Used(int index) const;

    std::vector<Entry> m_entries;
    int m_count = 0;
};

} // namespace lumo

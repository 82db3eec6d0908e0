/*
 * Stores entries in a vector that grows by ten and fills the lowest free slot, so a returned index
 * names the same entry until the list is emptied. The stored pointers are neither dereferenced nor
 * deleted here; their owner has to free them.
 */
#include "grid/gridptrlist.h"

#include <cstring>
#include <new>
#include <stdexcept>

namespace lumo {

int CGridPtrList::AddPointer(void* pointer, std::int32_t param, const void* userData)
{
    // Every slot is taken: with 10 of 10 used the vector grows to 20 and the search below returns
    // index 10.
    if (m_count >= GetMaxCount()) {
        try {
            m_entries.resize(m_entries.size() + kGrowBy);
        } catch (const std::bad_alloc&) {
            return -1;
        } catch (const std::length_error&) {
            return -1;
        }
    }
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        Entry& e = m_entries[i];
        if (e.inUse)
            continue;
        e.inUse = 1;
        e.pointer = pointer;
        e.param = param;
        if (userData)
            std::memcpy(e.userData, userData, kUserDataSize);
        else
            std::memset(e.userData, 0, kUserDataSize);
        ++m_count;
        return static_cast<int>(i);
    }
    return -1;
}

const CGridPtrList::Entry* CGridPtrList::Used(int index) const
{
    if (index < 0 || index >= GetMaxCount())
        return nullptr;
    const Entry& e = m_entries[static_cast<std::size_t>(index)];
    return e.inUse ? &e : nullptr;
}

void* CGridPtrList::GetPointer(int index) const
{
    const Entry* e = Used(index);
    return e ? e->pointer : nullptr;
}

// Free slots keep the default 0, so no in-use test is needed here.
std::int32_t CGridPtrList::GetParam(int index) const
{
    if (index < 0 || index >= GetMaxCount())
        return 0;
    return m_entries[static_cast<std::size_t>(index)].param;
}

int CGridPtrList::UpdateParam(int index, std::int32_t param)
{
    if (index < 0 || index >= GetMaxCount())
        return 1;
    Entry& e = m_entries[static_cast<std::size_t>(index)];
    if (!e.inUse)
        return 2;
    e.param = param;
    return 0;
}

// The address points into the vector, so EmptyList or an AddPointer that grows it leaves it
// dangling.
const std::uint8_t* CGridPtrList::GetUserData(int index) const
{
    const Entry* e = Used(index);
    return e ? e->userData : nullptr;
}

void CGridPtrList::EmptyList()
{
    m_entries.clear();
    m_entries.shrink_to_fit();
    m_count = 0;
}

} // namespace lumo

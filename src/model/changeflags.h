#pragma once
// A group of change flags: pointers to the flag words of one record and to the groups of the
// records it contains, so a whole device can be cleared or tested at once.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace lumo {

class CChangeFlags
{
public:
    CChangeFlags() = default;
    // The registered pointers point into the record that owns the group, so a copy starts
    // empty (its record registers its own fields) and assignment keeps the target's lists.
    CChangeFlags(const CChangeFlags&) {}
    CChangeFlags& operator=(const CChangeFlags&) { return *this; }
    ~CChangeFlags() = default;

    // A record registers its flags and children when it is made: with their counts given
    // first, each list takes one allocation instead of one per doubling.
    void Reserve(std::size_t flags, std::size_t children = 0);
    void AddFlag(std::uint32_t* flag);
    void AddChild(CChangeFlags* group);

    // Writes value into every flag, then into every child, in registration order.
    void SetAll(std::uint32_t value);
    bool IsAnyChanged() const;

private:
    std::vector<std::uint32_t*> flags_;
    std::vector<CChangeFlags*> children_;
};

} // namespace lumo

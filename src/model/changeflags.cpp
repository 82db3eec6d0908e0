/*
 * Clears or tests a tree of groups: SetAll and IsAnyChanged handle a group's own flag words, then
 * recurse into its children. Groups hold bare pointers, so registered words and child groups must
 * stay alive and in place while the group is used.
 */
#include "model/changeflags.h"

namespace lumo {

void CChangeFlags::Reserve(std::size_t flags, std::size_t children)
{
    flags_.reserve(flags);
    children_.reserve(children);
}

void CChangeFlags::AddFlag(std::uint32_t* flag)
{
    if (flag != nullptr)
        flags_.push_back(flag);
}

void CChangeFlags::AddChild(CChangeFlags* group)
{
    // A group registered in itself would make SetAll recurse without end.
    if (group != nullptr && group != this)
        children_.push_back(group);
}

void CChangeFlags::SetAll(std::uint32_t value)
{
    for (std::uint32_t* flag : flags_)
        *flag = value;
    for (CChangeFlags* child : children_)
        child->SetAll(value);
}

bool CChangeFlags::IsAnyChanged() const
{
    for (const std::uint32_t* flag : flags_) {
        if (*flag != 0)
            return true;
    }
    for (const CChangeFlags* child : children_) {
        if (child->IsAnyChanged())
            return true;
    }
    return false;
}

} // namespace lumo

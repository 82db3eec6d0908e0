#pragma once
// The rules every field accessor of the device records follows. A change flag is a 32-bit
// word holding 0 or 1, stored right behind the value it guards.
//
//   bool SetX(v, mark)        { return SetConfigField(x_, xChanged_, v, mark); }
//   bool SetX(v)              { return SetStatusField(x_, v); }            // status values
//   bool IsXChanged() const   { return xChanged_ != 0; }
//   void SetXChanged(bool f)  { SetFlag(xChanged_, f); }
//   bool SetX(i, v, mark)     { return SetIndexedConfigField(x_, xChanged_, i, v, mark); }
//   T GetX(i) const           { return GetIndexed(x_, i); }
//   bool IsXChanged(i) const  { return IsIndexedFlagSet(xChanged_, i); }
//   void SetXChanged(i, f)    { SetIndexedFlag(xChanged_, i, f); }
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <type_traits>

namespace lumo {

inline void SetFlag(std::uint32_t& flag, bool changed)
{
    flag = changed ? 1u : 0u;
}

// A polled value (mark false) never overwrites a pending user change; an equal value changes
// nothing, not even the flag; a user edit (mark true) sets the flag. True when stored.
template <typename T, typename V>
bool SetConfigField(T& field, std::uint32_t& flag, const V& value, bool mark)
{
    if (!mark && flag != 0)
        return false;
    if (field == value)
        return false;
    field = value;
    if (mark)
        flag = 1;
    return true;
}

// Status values reported by the device: stored when different.
template <typename T, typename V> bool SetStatusField(T& field, const V& value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

// Fields and flags are arrays of the same bound (std::array or built-in); an index at or past
// the bound is refused and changes nothing.
template <typename Fields, typename Flags, typename V>
bool SetIndexedConfigField(Fields& fields, Flags& flags, std::size_t index, const V& value,
                           bool mark)
{
    if (index >= std::size(fields) || index >= std::size(flags))
        return false;
    return SetConfigField(fields[index], flags[index], value, mark);
}

template <typename Fields, typename V>
bool SetIndexedStatusField(Fields& fields, std::size_t index, const V& value)
{
    if (index >= std::size(fields))
        return false;
    return SetStatusField(fields[index], value);
}

// The stored value, or a value-initialised one (0, empty text) past the bound.
template <typename Fields> auto GetIndexed(const Fields& fields, std::size_t index)
{
    using T = std::remove_cvref_t<decltype(fields[0])>;
    if (index >= std::size(fields))
        return T{};
    return T(fields[index]);
}

template <typename Flags> bool IsIndexedFlagSet(const Flags& flags, std::size_t index)
{
    return index < std::size(flags) && flags[index] != 0;
}

template <typename Flags> void SetIndexedFlag(Flags& flags, std::size_t index, bool changed)
{
    if (index < std::size(flags))
        SetFlag(flags[index], changed);
}

} // namespace lumo

// The four accessors of one configuration value kept as group.member with its flag beside it
// (group.member##Changed); the records declare theirs with it.
#define LUMO_CONFIG_ACCESSORS(Type, Name, group, member)                                           \
    Type Get##Name() const                                                                         \
    {                                                                                              \
        return group.member;                                                                       \
    }                                                                                              \
    bool Set##Name(const Type& value, bool mark)                                                   \
    {                                                                                              \
        return SetConfigField(group.member, group.member##Changed, value, mark);                   \
    }                                                                                              \
    bool Is##Name##Changed() const                                                                 \
    {                                                                                              \
        return group.member##Changed != 0;                                                         \
    }                                                                                              \
    void Set##Name##Changed(bool changed)                                                          \
    {                                                                                              \
        SetFlag(group.member##Changed, changed);                                                   \
    }

// The two accessors of one status value kept as group.member: the device reports it, so it
// has no change flag.
#define LUMO_STATUS_ACCESSORS(Type, Name, group, member)                                           \
    Type Get##Name() const                                                                         \
    {                                                                                              \
        return group.member;                                                                       \
    }                                                                                              \
    bool Set##Name(Type value)                                                                     \
    {                                                                                              \
        return SetStatusField(group.member, value);                                                \
    }

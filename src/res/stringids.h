#pragma once
// Named string-table identifiers (IDS_...), made from the strings_*.inc tables so that every
// identifier is declared with its number exactly once.
#include <cstdint>

namespace lumo {

#define LUMO_STRING(name, id, text) inline constexpr std::uint32_t name = id;
#include "all_strings.inc"
#undef LUMO_STRING

} // namespace lumo

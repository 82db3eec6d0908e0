#pragma once
// Menu and tool-bar command identifiers shared by the main window and the editing views. The
// values are the program's own and travel in menus, tool bars and posted commands.
#include <cstdint>

namespace lumo {

inline constexpr std::uint32_t ID_EDIT_COPY = 57634;
inline constexpr std::uint32_t ID_EDIT_PASTE = 57637;

} // namespace lumo

#pragma once
// Commands that the application object itself handles, whichever main window they come from.
#include <cstdint>

namespace lumo {

inline constexpr std::uint32_t ID_FILE_NEW = 57600;
inline constexpr std::uint32_t ID_FILE_NEW_FRAME = 57613;
inline constexpr std::uint32_t ID_APP_ABOUT = 57664;
inline constexpr std::uint32_t ID_APP_EXIT = 57665;
inline constexpr std::uint32_t ID_HELP_FINDER = 57667;

} // namespace lumo

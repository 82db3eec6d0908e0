#pragma once
// Menu, accelerator and tool-bar command identifiers of the main window, shared with the
// editing views (which post some of them to their main window). The values are the program's
// own and travel in menus, tool bars and posted commands.
#include <cstdint>

namespace lumo {

// File.
inline constexpr std::uint32_t ID_FILE_NEW = 57600;
inline constexpr std::uint32_t ID_FILE_OPEN = 57601;
inline constexpr std::uint32_t ID_FILE_PRINT_SETUP = 57606;
inline constexpr std::uint32_t ID_FILE_PRINT_PREVIEW = 57609;
inline constexpr std::uint32_t ID_FILE_LOAD = 32775;
inline constexpr std::uint32_t ID_FILE_SEND = 32776;
inline constexpr std::uint32_t ID_FILE_SAVE = 32812;
inline constexpr std::uint32_t ID_APP_EXIT = 57665;

// LUMO.
inline constexpr std::uint32_t ID_LUMO_CONNECT = 32771;
inline constexpr std::uint32_t ID_LUMO_DISCONNECT = 32772;
inline constexpr std::uint32_t ID_LUMO_ADD = 32773;
inline constexpr std::uint32_t ID_LUMO_REMOVE = 32774;
inline constexpr std::uint32_t ID_LUMO_CHANGE_USER = 32789;
inline constexpr std::uint32_t ID_LUMO_DOWNLOAD_FIRMWARE = 32790;
inline constexpr std::uint32_t ID_LUMO_MANAGE_LOGINS = 32855;

// Changes.
inline constexpr std::uint32_t ID_CHANGES_SEND = 32777;
inline constexpr std::uint32_t ID_CHANGES_ABORT = 32778;
inline constexpr std::uint32_t ID_CHANGES_SEND_ALL = 32792;
inline constexpr std::uint32_t ID_CHANGES_ABORT_ALL = 32793;
inline constexpr std::uint32_t ID_EDIT_UNDO = 57643;
inline constexpr std::uint32_t ID_EDIT_REDO = 57644;

// Edit.
inline constexpr std::uint32_t ID_EDIT_COPY = 57634;
inline constexpr std::uint32_t ID_EDIT_PASTE = 57637;
inline constexpr std::uint32_t ID_EDIT_PASTE_SPECIAL = 57639;
inline constexpr std::uint32_t ID_EDIT_PREFERENCES = 32779;

// View.
inline constexpr std::uint32_t ID_VIEW_TOOLBAR = 59392;
inline constexpr std::uint32_t ID_VIEW_STATUS_BAR = 59393;
inline constexpr std::uint32_t ID_VIEW_FIT_CATALOG = 32780;
inline constexpr std::uint32_t ID_VIEW_DEVICE_CATALOG = 32781;
inline constexpr std::uint32_t ID_VIEW_BACK = 32782;
inline constexpr std::uint32_t ID_VIEW_FORWARD = 32783;
inline constexpr std::uint32_t ID_VIEW_REFRESH = 32784;
inline constexpr std::uint32_t ID_NEXT_PANE = 32786;
inline constexpr std::uint32_t ID_PREV_PANE = 32787;

// The "Expand %s" and "Collapse %s" items of the grid's section headings and of the form
// pages' menus.
inline constexpr std::uint32_t ID_EXPAND_SECTION = 32826;
inline constexpr std::uint32_t ID_COLLAPSE_SECTION = 32827;

// Window.
inline constexpr std::uint32_t ID_FILE_NEW_FRAME = 57613;
inline constexpr std::uint32_t ID_WINDOW_CLOSE = 32851;

// Help.
inline constexpr std::uint32_t ID_HELP_RELEASE_NOTES = 32785;
inline constexpr std::uint32_t ID_APP_ABOUT = 57664;
inline constexpr std::uint32_t ID_HELP_FINDER = 57667;
inline constexpr std::uint32_t ID_CONTEXT_HELP = 57669;
inline constexpr std::uint32_t ID_HELP = 57670;

} // namespace lumo

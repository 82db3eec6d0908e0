#pragma once
// The main window's command table: every command with its menu text, accelerators and icon,
// the menus in order, and the tool bar's 35 entries. The prompt and tool tip of a command are
// the string with the command's own identifier. Which command may run is CMainFrame's rule.
#include <cstdint>
#include <span>

namespace lumo {

struct CommandEntry
{
    std::uint32_t id;
    std::uint32_t textId;     // the menu text (also of tool-bar-only commands); 0: none
    const char* accelerators; // QKeySequence text, alternatives separated by "; "
    const char* icon;         // freedesktop icon name, or null
    bool checkable = false;
};

struct MenuEntry
{
    std::uint32_t titleId;
    std::span<const std::uint32_t> items; // kSeparator between groups
};

inline constexpr std::uint32_t kSeparator = 0;
inline constexpr std::size_t kToolBarEntryCount = 35;

std::span<const CommandEntry> CommandTable();
// Null for an identifier the table does not name.
const CommandEntry* FindCommand(std::uint32_t id);
std::span<const MenuEntry> MainMenus();
// The tool bar from left to right, kSeparator for each gap.
std::span<const std::uint32_t> ToolBarEntries();

} // namespace lumo

#pragma once
// The main window's command table: every command with its menu text, accelerators, icon and
// the rule that enables it, the menus in order, and the tool bar's 35 entries. The prompt and
// tool tip of a command are the string with the command's own identifier.
//
// The enable rules read nothing but CommandInputs, the few facts of the window's current
// device, the device list, the login, the history and the attribute clipboard that the window
// reads at once under the device-list lock. A rule that needs more of a device makes the inputs
// carry it; since the window compares the inputs after device changes, a new rule's command
// never keeps a stale state.
#include <array>
#include <cstdint>
#include <span>

namespace lumo {

struct CommandInputs
{
    bool hasDevice = false;     // a current device
    bool addressed = false;     // a current device whose address is not 0
    bool devicePending = false; // the current device has pending changes
    bool canUndo = false;       // the current device has an undo step
    bool canRedo = false;       // ... a redo step
    bool anyPending = false;    // some listed device has pending changes
    bool loggedIn = false;      // the window's login
    bool mayWrite = false;      // its rights include Write or Admin
    bool hasNode = false;       // a current catalog node
    bool canGoBack = false;     // the histories are not empty
    bool canGoForward = false;
    bool clipboardFilled = false; // the attribute clipboard holds a device

    friend bool operator==(const CommandInputs&, const CommandInputs&) = default;
};

// Every input, for whoever walks them all. The inputs stay plain flags, all of them listed:
// a field of another kind (a pointer to the device, say) would not pass the assertion.
inline constexpr std::array kCommandInputFields{
    &CommandInputs::hasDevice, &CommandInputs::addressed,    &CommandInputs::devicePending,
    &CommandInputs::canUndo,   &CommandInputs::canRedo,      &CommandInputs::anyPending,
    &CommandInputs::loggedIn,  &CommandInputs::mayWrite,     &CommandInputs::hasNode,
    &CommandInputs::canGoBack, &CommandInputs::canGoForward, &CommandInputs::clipboardFilled,
};
static_assert(sizeof(CommandInputs) == kCommandInputFields.size() * sizeof(bool),
              "every command input is a flag listed in kCommandInputFields");

// Whether a command may run, from the inputs alone.
using EnableRule = bool (*)(const CommandInputs& inputs);

struct CommandEntry
{
    std::uint32_t id;
    std::uint32_t textId;     // the menu text (also of tool-bar-only commands); 0: none
    const char* accelerators; // QKeySequence text, alternatives separated by "; "
    const char* icon;         // freedesktop icon name, or null
    EnableRule enabled;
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
// The rule of the table's command; the framework's file and print commands that reach the
// window are enabled, any other identifier is not.
bool IsCommandEnabled(const CommandInputs& inputs, std::uint32_t id);
std::span<const MenuEntry> MainMenus();
// The tool bar from left to right, kSeparator for each gap.
std::span<const std::uint32_t> ToolBarEntries();

} // namespace lumo

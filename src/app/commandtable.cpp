/*
 * Describes the main window's commands in constant tables: one row per command with its text,
 * shortcuts, icon and enable rule, and lists of ids that lay out the menus and the toolbar. The id
 * ties the two together, and every command id in those lists has a row that FindCommand can
 * return. IsCommandEnabled looks up the row and runs its rule on the CommandInputs it is given.
 * The rules read nothing else, so an answer is only as fresh as the inputs the caller filled in.
 * Nothing here changes at run time.
 */
#include "app/commandtable.h"

#include <algorithm>
#include <array>

#include "editing/commandids.h"
#include "res/stringids.h"

namespace lumo {
namespace {

// The rules of the table's last column.
constexpr EnableRule kAlways = [](const CommandInputs&) { return true; };
// The rules capture nothing, which lets them be constants and the whole table be constexpr;
// whatever a rule needs to know must come in through CommandInputs.
constexpr EnableRule kHasDevice = [](const CommandInputs& in) { return in.hasDevice; };
constexpr EnableRule kAddressed = [](const CommandInputs& in) { return in.addressed; };
constexpr EnableRule kLoggedIn = [](const CommandInputs& in) { return in.loggedIn; };
constexpr EnableRule kCanConnect = [](const CommandInputs& in) {
    return !in.loggedIn && in.addressed;
};
// Connect and Disconnect are never enabled together, but both can be off: with loggedIn true and
// addressed false neither applies, while Send File, which asks for loggedIn alone, stays enabled.
constexpr EnableRule kCanDisconnect = [](const CommandInputs& in) {
    return in.loggedIn && in.addressed;
};
// Weaker than kHasDevice: with a node but no device, Manage Logins is enabled and Remove is not.
constexpr EnableRule kHasNode = [](const CommandInputs& in) { return in.hasNode; };
// Governs Send and Abort, while kAnyPending governs the two "All" commands. With devicePending
// false and anyPending true, only the "All" pair is enabled.
constexpr EnableRule kDevicePending = [](const CommandInputs& in) { return in.devicePending; };
constexpr EnableRule kAnyPending = [](const CommandInputs& in) { return in.anyPending; };
constexpr EnableRule kCanUndo = [](const CommandInputs& in) { return in.canUndo; };
constexpr EnableRule kCanRedo = [](const CommandInputs& in) { return in.canRedo; };
// Shared by Paste and Paste Special; a filled clipboard is not enough without a device and the
// right to write to it.
constexpr EnableRule kCanPaste = [](const CommandInputs& in) {
    return in.clipboardFilled && in.hasDevice && in.mayWrite;
};
constexpr EnableRule kCanGoBack = [](const CommandInputs& in) { return in.canGoBack; };
constexpr EnableRule kCanGoForward = [](const CommandInputs& in) { return in.canGoForward; };

// The framework's own file commands (New, the print commands) that may reach the window.
constexpr bool IsFrameworkFileCommand(std::uint32_t id)
{
    // The print commands are matched as an inclusive range, so this relies on their ids being
    // consecutive, and any id placed between the two ends would be accepted too.
    return id == ID_FILE_NEW || (id >= ID_FILE_PRINT_SETUP && id <= ID_FILE_PRINT_PREVIEW);
}

// Ids must be unique, since the lookup stops at the first match and a second row with the same id
// would never be found. A text id of 0 marks a command without menu text, such as ID_NEXT_PANE,
// which has only its F6 shortcut. Alternative shortcuts share one string, separated by "; ".
constexpr std::array kCommands{
    CommandEntry{ID_FILE_OPEN, IDS_MENU_OPEN, "Ctrl+O", "document-open", kAlways},
    CommandEntry{ID_FILE_LOAD, IDS_MENU_LOAD, "Ctrl+L", "document-import", kAlways},
    CommandEntry{ID_FILE_SEND, IDS_MENU_SEND_FILE, "F12", "document-send", kLoggedIn},
    CommandEntry{ID_FILE_SAVE, IDS_MENU_SAVE, "Ctrl+S", "document-save", kAlways},
    CommandEntry{ID_APP_EXIT, IDS_MENU_EXIT, "Alt+F4", "application-exit", kAlways},
    CommandEntry{ID_LUMO_CONNECT, IDS_MENU_CONNECT, "Ctrl+G", "network-connect", kCanConnect},
    CommandEntry{ID_LUMO_DISCONNECT, IDS_MENU_DISCONNECT, "Ctrl+D", "network-disconnect",
                 kCanDisconnect},
    CommandEntry{ID_LUMO_CHANGE_USER, IDS_MENU_CHANGE_USER, "Ctrl+U", nullptr, kAddressed},
    CommandEntry{ID_LUMO_MANAGE_LOGINS, IDS_MENU_MANAGE_LOGINS, "", nullptr, kHasNode},
    CommandEntry{ID_LUMO_ADD, IDS_MENU_ADD, "Ctrl+A", nullptr, kAlways},
    CommandEntry{ID_LUMO_REMOVE, IDS_MENU_REMOVE, "", nullptr, kHasDevice},
    CommandEntry{ID_LUMO_DOWNLOAD_FIRMWARE, IDS_MENU_DOWNLOAD_FIRMWARE, "Ctrl+Shift+D", nullptr,
                 kAlways},
    CommandEntry{ID_CHANGES_SEND, IDS_MENU_SEND, "F10", "mail-send", kDevicePending},
    CommandEntry{ID_CHANGES_ABORT, IDS_MENU_ABORT, "", "process-stop", kDevicePending},
    CommandEntry{ID_CHANGES_SEND_ALL, IDS_MENU_SEND_ALL, "Shift+F10", "mail-send-receive",
                 kAnyPending},
    CommandEntry{ID_CHANGES_ABORT_ALL, IDS_MENU_ABORT_ALL, "", "edit-clear-all", kAnyPending},
    CommandEntry{ID_EDIT_UNDO, IDS_MENU_UNDO, "Ctrl+Z; Alt+Backspace", "edit-undo", kCanUndo},
    CommandEntry{ID_EDIT_REDO, IDS_MENU_REDO, "Ctrl+Shift+Z; Alt+Shift+Backspace", "edit-redo",
                 kCanRedo},
    CommandEntry{ID_EDIT_COPY, IDS_MENU_COPY, "Ctrl+C; Ctrl+Ins", "edit-copy", kHasDevice},
    CommandEntry{ID_EDIT_PASTE, IDS_MENU_PASTE, "Ctrl+V; Shift+Ins", "edit-paste", kCanPaste},
    CommandEntry{ID_EDIT_PASTE_SPECIAL, IDS_MENU_PASTE_SPECIAL, "Alt+V", nullptr, kCanPaste},
    CommandEntry{ID_EDIT_PREFERENCES, IDS_MENU_PREFERENCES, "Alt+Return", "preferences-system",
                 kAlways},
    CommandEntry{ID_VIEW_TOOLBAR, IDS_MENU_TOOLBAR, "", nullptr, kAlways, true},
    CommandEntry{ID_VIEW_STATUS_BAR, IDS_MENU_STATUS_BAR, "", nullptr, kAlways, true},
    CommandEntry{ID_VIEW_DEVICE_CATALOG, IDS_MENU_DEVICE_CATALOG, "Ctrl+T", "view-list-tree",
                 kAlways, true},
    CommandEntry{ID_VIEW_FIT_CATALOG, 0, "", nullptr, kAlways},
    CommandEntry{ID_VIEW_BACK, IDS_MENU_GO_BACK, "Ctrl+Left", "go-previous", kCanGoBack},
    CommandEntry{ID_VIEW_FORWARD, IDS_MENU_GO_FORWARD, "Ctrl+Right", "go-next", kCanGoForward},
    CommandEntry{ID_VIEW_REFRESH, IDS_MENU_REFRESH, "Ctrl+Space; F5", "view-refresh", kAlways},
    CommandEntry{ID_NEXT_PANE, 0, "F6", nullptr, kAlways},
    CommandEntry{ID_PREV_PANE, 0, "Shift+F6", nullptr, kAlways},
    CommandEntry{ID_FILE_NEW_FRAME, IDS_MENU_NEW_WINDOW, "", "window-new", kAlways},
    CommandEntry{ID_WINDOW_CLOSE, IDS_MENU_CLOSE_WINDOW, "", nullptr, kAlways},
    CommandEntry{ID_HELP_FINDER, IDS_MENU_HELP_TOPICS, "", "help-contents", kAlways},
    CommandEntry{ID_HELP_RELEASE_NOTES, IDS_MENU_RELEASE_NOTES, "", "help-faq", kAlways},
    CommandEntry{ID_APP_ABOUT, IDS_MENU_ABOUT, "", "help-about", kAlways},
    CommandEntry{ID_HELP, 0, "F1", nullptr, kAlways},
    CommandEntry{ID_CONTEXT_HELP, IDS_MENU_WHATS_THIS, "Shift+F1", "help-whatsthis", kAlways},
};

// Change the written size together with the list, here and in the lists below: too many entries do
// not compile, but too few do, and leave zeros at the end.
constexpr std::array<std::uint32_t, 6> kFileMenu{ID_FILE_OPEN, ID_FILE_LOAD, ID_FILE_SEND,
                                                 ID_FILE_SAVE, kSeparator,   ID_APP_EXIT};
constexpr std::array<std::uint32_t, 9> kLumoMenu{
    ID_LUMO_CONNECT,     ID_LUMO_DISCONNECT,    kSeparator,
    ID_LUMO_CHANGE_USER, ID_LUMO_MANAGE_LOGINS, kSeparator,
    ID_LUMO_ADD,         ID_LUMO_REMOVE,        ID_LUMO_DOWNLOAD_FIRMWARE};
constexpr std::array<std::uint32_t, 7> kChangesMenu{
    ID_CHANGES_SEND, ID_CHANGES_ABORT, ID_CHANGES_SEND_ALL, ID_CHANGES_ABORT_ALL,
    kSeparator,      ID_EDIT_UNDO,     ID_EDIT_REDO};
constexpr std::array<std::uint32_t, 5> kEditMenu{ID_EDIT_COPY, ID_EDIT_PASTE, ID_EDIT_PASTE_SPECIAL,
                                                 kSeparator, ID_EDIT_PREFERENCES};
constexpr std::array<std::uint32_t, 8> kViewMenu{
    ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR, ID_VIEW_DEVICE_CATALOG, kSeparator, ID_VIEW_BACK,
    ID_VIEW_FORWARD, kSeparator,         ID_VIEW_REFRESH};
constexpr std::array<std::uint32_t, 2> kWindowMenu{ID_FILE_NEW_FRAME, ID_WINDOW_CLOSE};
constexpr std::array<std::uint32_t, 4> kHelpMenu{ID_HELP_FINDER, ID_HELP_RELEASE_NOTES, kSeparator,
                                                 ID_APP_ABOUT};

// The order here is the order in which MainMenus() hands out the menus; a new id list has no
// effect until it gets an entry in this array.
const std::array kMenus{
    MenuEntry{IDS_MENU_FILE, kFileMenu},       MenuEntry{IDS_MENU_LUMO, kLumoMenu},
    MenuEntry{IDS_MENU_CHANGES, kChangesMenu}, MenuEntry{IDS_MENU_EDIT, kEditMenu},
    MenuEntry{IDS_MENU_VIEW, kViewMenu},       MenuEntry{IDS_MENU_WINDOW, kWindowMenu},
    MenuEntry{IDS_MENU_HELP, kHelpMenu},
};

// Separators count towards kToolBarEntryCount, so adding a button with its own separator raises
// that constant by two.
constexpr std::array<std::uint32_t, kToolBarEntryCount> kToolBar{
    ID_FILE_OPEN,
    kSeparator,
    ID_FILE_LOAD,
    ID_FILE_SEND,
    kSeparator,
    ID_FILE_SAVE,
    kSeparator,
    ID_LUMO_CONNECT,
    ID_LUMO_DISCONNECT,
    kSeparator,
    ID_CHANGES_SEND,
    ID_CHANGES_ABORT,
    kSeparator,
    ID_CHANGES_SEND_ALL,
    ID_CHANGES_ABORT_ALL,
    kSeparator,
    ID_EDIT_UNDO,
    ID_EDIT_REDO,
    kSeparator,
    ID_EDIT_COPY,
    ID_EDIT_PASTE,
    kSeparator,
    ID_EDIT_PREFERENCES,
    kSeparator,
    ID_VIEW_DEVICE_CATALOG,
    kSeparator,
    ID_VIEW_REFRESH,
    ID_VIEW_BACK,
    ID_VIEW_FORWARD,
    kSeparator,
    ID_HELP_FINDER,
    ID_CONTEXT_HELP,
    ID_HELP_RELEASE_NOTES,
    kSeparator,
    ID_APP_ABOUT,
};

} // namespace

// Returns a view of static data, not a copy, so the span may be kept for as long as the program
// runs.
std::span<const CommandEntry> CommandTable()
{
    return kCommands;
}

// A linear search, null when the id has no row; ID_FILE_NEW, for example, gives null although
// IsCommandEnabled accepts it. The pointer leads into the constant table, so the caller must not
// free it.
const CommandEntry* FindCommand(std::uint32_t id)
{
    const auto found = std::find_if(kCommands.begin(), kCommands.end(),
                                    [id](const CommandEntry& entry) { return entry.id == id; });
    return found == kCommands.end() ? nullptr : &*found;
}

bool IsCommandEnabled(const CommandInputs& inputs, std::uint32_t id)
{
    const CommandEntry* entry = FindCommand(id);
    // A row's rule has the last word. Only ids without a row reach the framework check, so
    // ID_FILE_NEW is enabled whatever the inputs say, and an unknown id is disabled.
    return entry ? entry->enabled(inputs) : IsFrameworkFileCommand(id);
}

std::span<const MenuEntry> MainMenus()
{
    return kMenus;
}

// The ids come in display order with kSeparator among them, so a caller has to tell separators
// apart before looking up a row.
std::span<const std::uint32_t> ToolBarEntries()
{
    return kToolBar;
}

} // namespace lumo

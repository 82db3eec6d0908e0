/*
 * Fixes the number of each message as an explicit offset from one base, so adding or dropping an
 * entry does not shift the others. Sender and receiver must be built with the same numbers.
 */
#pragma once
// The program's application messages, numbered from the application message base as the
// windows and workers exchange them through a MessageSink.
#include <cstdint>

namespace lumo {

using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;

// The same value as in Windows, where the range for an application's own messages starts here.
constexpr std::uint32_t WM_APP = 0x8000;

// Unscoped with a 32-bit base, so an enumerator passes as a std::uint32_t message number without a
// cast. The last one, for example, is 0x8000 + 38 = 0x8026.
enum Uwm : std::uint32_t
{
    UWM_DISCOVERY_SOCKET = WM_APP + 0,
    // Offset 1 is unassigned.
    UWM_SESSION_STATUS = WM_APP + 2,
    UWM_INFO_RECORD = WM_APP + 3,
    UWM_DEVICE_REFRESH = WM_APP + 4,
    UWM_TRANSFER_ACTIVITY = WM_APP + 5,
    UWM_DEVICE_CHANGED = WM_APP + 6,
    UWM_ENGINE_PROGRESS = WM_APP + 7,
    UWM_CONTROL_ERROR = WM_APP + 8,
    UWM_FIT_COLUMN = WM_APP + 9,
    UWM_GET_SORT_TYPE = WM_APP + 10,
    UWM_DOWNLOAD_FINISHING = WM_APP + 11,
    UWM_DOWNLOAD_DONE = WM_APP + 12,
    UWM_DOWNLOAD_FAILED = WM_APP + 13,
    UWM_SEND_ACTIVATING = WM_APP + 14,
    UWM_SEND_COMPLETE = WM_APP + 15,
    UWM_SEND_FAILED = WM_APP + 16,
    UWM_TEAR_DOWN_CHANNELS = WM_APP + 17,
    UWM_CLEAR_STATISTICS = WM_APP + 18,
    UWM_GRID_REFRESH = WM_APP + 19,
    UWM_SHOW_DEVICE = WM_APP + 20,
    UWM_REBOOT_DEVICE = WM_APP + 21,
    UWM_REMOVE_DEVICE = WM_APP + 22,
    UWM_DOWNLOAD_FIRMWARE = WM_APP + 23,
    UWM_CLEAR_PT_COUNTERS = WM_APP + 24,
    UWM_PAGE_CONTEXT_MENU = WM_APP + 25,
    UWM_EXPAND_SECTION = WM_APP + 26,
    UWM_CONTROL_FOCUS = WM_APP + 27,
    UWM_LOGGED_IN = WM_APP + 28,
    UWM_LOGGED_OUT = WM_APP + 29,
    UWM_DEVICE_REMOVED = WM_APP + 30,
    UWM_DEVICE_ADDED = WM_APP + 31,
    UWM_MANAGE_LOGINS = WM_APP + 32,
    UWM_GRID_CHECK_CHANGED = WM_APP + 33,
    UWM_EDIT_UPDATE = WM_APP + 34,
    UWM_EDIT_KILLFOCUS = WM_APP + 35,
    UWM_EDIT_CHANGED = WM_APP + 36,
    UWM_PREFS_CHANGED = WM_APP + 37,
    UWM_GET_HELP_ID = WM_APP + 38,
};

} // namespace lumo

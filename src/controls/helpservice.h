#pragma once
// The application's one help entry point. Every help gesture of the dialogs, pages, sheets and
// file pickers ends here as (help context, command). The application installs the handler
// that shows help; until then (and in tests) the requests are only recorded. User-interface
// thread only.
#include <cstdint>
#include <functional>
#include <vector>

namespace lumo {

// Help commands.
inline constexpr std::uint32_t HELP_CONTEXT = 1;      // the topic of a dialog or page
inline constexpr std::uint32_t HELP_CONTEXTPOPUP = 8; // a control's explanation in a popup
// Added to a dialog's or page's template id to make its help id.
inline constexpr std::uint32_t HID_BASE_RESOURCE = 0x20000;
// Added to a command's identifier to make the help id of its menu item or tool bar button.
inline constexpr std::uint32_t HID_BASE_COMMAND = 0x10000;
// A help hit-test that found no control.
inline constexpr std::uint32_t kNoHelpContext = 0xFFFFFFFFu;

struct HelpRequest
{
    std::uint32_t helpId = 0;
    std::uint32_t command = 0;

    bool operator==(const HelpRequest&) const = default;
};

using AppHelpHandler = std::function<void(std::uint32_t helpId, std::uint32_t command)>;

void AppWinHelp(std::uint32_t helpId, std::uint32_t command = HELP_CONTEXT);
// An empty handler puts the recording one back.
void SetAppHelpHandler(AppHelpHandler handler);
// What the recording handler received, oldest first.
const std::vector<HelpRequest>& RecordedHelpRequests();
void ClearRecordedHelpRequests();

// The context-help mode (the title-bar "?" or What's This): on while the user picks what to
// explain. Ending it is deferred to the event loop, because the mode's own event filter may be
// the caller.
bool AppHelpMode();
void EndAppHelpMode();

} // namespace lumo

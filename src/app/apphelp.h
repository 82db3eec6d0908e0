#pragma once
// The application's filter of help requests: with "PopupHelpID" on every request first shows
// its identifier and style; only with "LaunchHelp" on does a request reach the help pages.
#include <cstdint>

#include <QMessageBox>
#include <QString>

namespace lumo {

inline constexpr std::uint32_t kHelpCommandHelpOnHelp = 4;
inline constexpr std::uint32_t kHelpCommandFinder = 11;
inline constexpr std::uint32_t kHelpStyleContext = 1;
inline constexpr std::uint32_t kHelpStylePopup = 8;

struct HelpDecision
{
    bool showId = false;   // show the identifier popup first
    bool launch = false;   // hand the request to the help pages
    bool contents = false; // the help's contents rather than one topic
    std::uint32_t style = 0;
};

// A dialog's or page's own topic (0x20000 to 0x2FFFF) is shown as a topic, anything else as
// a popup.
std::uint32_t HelpStyleFor(std::uint32_t helpId);
HelpDecision FilterHelpRequest(std::uint32_t helpId, std::uint32_t command, bool popupHelpId,
                               bool launchHelp);
// "Help ID: %lx - Style: %u" filled in; a language pack's text cannot break it.
QString HelpIdMessage(std::uint32_t helpId, std::uint32_t style);
// What the user is told when no help is installed for a request the filter launched: the help
// topics, a window's topic (HELP_CONTEXT) or an item's explanation.
QString NoHelpMessage(std::uint32_t helpId, const HelpDecision& decision);
// Tells the user about a help request in one box: text, and detail below it (may be empty).
// Gestures never pile boxes up: a notice while one is still open replaces its text.
void ShowHelpNotice(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                    const QString& detail);
// Opens the installed help ("help/index.html" beside the program or in the data directories)
// at the topic; false when no help is installed.
bool ShowHelpPages(const QString& programDirectory, std::uint32_t helpId, bool contents);

} // namespace lumo

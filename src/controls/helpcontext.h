#pragma once
// Help context arithmetic shared by the dialog, page and sheet bases. A control's context has
// bit 31 set, the dialog's help id in bits 16 to 30 and the control id in bits 0 to 15; the
// HID_BASE_RESOURCE bit of a help id falls off the top.
#include <cstdint>
#include <functional>

class QEvent;
class QPoint;
class QWidget;

namespace lumo {

constexpr std::uint32_t ControlHelpContext(std::uint32_t dialogHelpId, int controlId)
{
    return ((dialogHelpId | 0x8000u) << 16) + (static_cast<std::uint32_t>(controlId) & 0xFFFFu);
}

// The control of host under pos (host coordinates) that help explains: the deepest visible
// widget there, or its nearest ancestor below host that has a control id. Labels (IDC_STATIC)
// and places without a control give nullptr.
QWidget* HelpControlAt(const QWidget* host, const QPoint& pos);
// The same for the control with the keyboard focus in host.
QWidget* FocusedHelpControl(const QWidget* host);

// A control's explanation: the popup request for context (nothing for kNoHelpContext); the
// context-help mode ends either way.
void RequestControlHelp(std::uint32_t context);
// Answers a What's This query (accepted where there is help) or click (RequestControlHelp) at
// the event's point; false when event is neither.
bool AnswerWhatsThis(QEvent* event, const std::function<std::uint32_t(const QPoint&)>& hitTest);

} // namespace lumo

#pragma once
// Where a control's notices (UWM_CONTROL_FOCUS, UWM_EDIT_UPDATE, UWM_CONTROL_ERROR ...) go: the
// nearest ancestor marked as a notice target (every help dialog and help page marks itself),
// else the control's window. Group boxes and other containers in between do not count, so a
// page hears its controls wherever its layout puts them.
#include <cstdint>

#include "platform/uwm.h"

class QFocusEvent;
class QWidget;

namespace lumo {

void MarkNoticeTarget(QWidget* host);
QWidget* NoticeTarget(const QWidget* control);
// Posts (message, wParam, lParam) as a MessageEvent to the control's notice target.
void PostNotice(const QWidget* control, std::uint32_t message, WPARAM wParam, LPARAM lParam);

// A control's notice carries the control as wParam. The host maps it back only to a control
// that is still one of its descendants, so a notice that outlived its control is harmless.
WPARAM NoticeParam(const QWidget* control);
// UWM_CONTROL_FOCUS (the control, 0) for a focus gain; a popup closing (the combo's own
// list) gives the focus back without a new notice.
void NoticeFocus(const QWidget* control, const QFocusEvent& event);
QWidget* NoticedControl(const QWidget* host, WPARAM wParam);

} // namespace lumo

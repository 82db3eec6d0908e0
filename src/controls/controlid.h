#pragma once
// Dialog control identifiers live on as the widget's object name "ctl<id>", where help
// contexts, the pages' logic and tests look for them.
#include <QString>

class QWidget;

namespace lumo {

// A label's identifier: counts as no control for help.
inline constexpr int IDC_STATIC = 0xFFFF;

QString ControlName(int id);
void SetControlId(QWidget* control, int id);
// The identifier, or 0 when the widget has none.
int ControlId(const QWidget* control);
// The descendant of parent with the identifier, or nullptr.
QWidget* FindControl(const QWidget* parent, int id);

} // namespace lumo

#pragma once
// The edit field for an IPv4 address in dotted form. Typing takes only digits, "." and the
// editing keys. A paste, by the paste keys or with the middle button (the desktop's selection),
// takes one whole address or nothing, by the rule of every address field (pasterule.h). No
// drops, no context menu. Leaving the field checks the text with the model's parser and reports
// an invalid one to the notice target as UWM_CONTROL_ERROR (its control id, -1). F3 asks the
// main window to show the device of the address (UWM_SHOW_DEVICE).
#include "controls/editex.h"

namespace lumo {

class CIPEdit : public CEditEx
{
    Q_OBJECT

public:
    explicit CIPEdit(QWidget* parent = nullptr);
    ~CIPEdit() override;

    // An empty text is 0.0.0.0; any other text must be four decimal octets.
    bool IsValid() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool PassesFilter(const QKeyEvent& event) const;
};

} // namespace lumo

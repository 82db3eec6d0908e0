#pragma once
// The edit field for an IPv4 address in dotted form. Typing takes only digits, "." and the
// editing keys. A paste, by the paste keys or with the middle button (the desktop's selection),
// takes one whole address or nothing: the pasted text, trimmed of blanks around it, must parse
// with the model's parser as an address, and then replaces the field's whole text as one step
// that undo takes back and counts as typing; any other paste leaves the field as it was and
// gives the desktop's beep. No drops, no context menu. Leaving the field checks the text with
// the model's parser and reports an invalid one to the notice target as UWM_CONTROL_ERROR (its
// control id, -1). F3 asks the main window to show the device of the address
// (UWM_SHOW_DEVICE).
#include <optional>

#include <QClipboard>
#include <QString>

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
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // What a paste from that clipboard brings; nothing where the desktop has no such clipboard
    // (a selection to paste with the middle button is X11's).
    virtual std::optional<QString> ClipboardText(QClipboard::Mode mode) const;

private:
    bool PassesFilter(const QKeyEvent& event) const;
    void Paste(QClipboard::Mode mode);
};

} // namespace lumo

#pragma once
// A field that holds what the user types until it commits it (on leaving the field, or on
// Enter). A window asks the field that has the focus to commit before it runs a command, so
// that the command works on what the field shows, and the field never goes on showing a value
// that the device does not hold.
namespace lumo {

class ITypingField
{
public:
    virtual ~ITypingField() = default;

    // Commits typing that is not committed yet, as leaving the field would. False when the
    // field refused the text and the user goes on typing (the field has said why).
    virtual bool CommitTyping() = 0;
};

} // namespace lumo

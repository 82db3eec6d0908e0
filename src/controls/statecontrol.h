#pragma once
// What the pages ask of every value control alike (edit fields, combo boxes, buttons and
// statics): state B. For combo boxes, buttons and statics it is the read-only look; for an
// edit field it is "the user is typing", which a refresh must not overwrite.

namespace lumo {

class StateControl
{
public:
    virtual ~StateControl() = default;
    virtual bool GetStateB() const = 0;
};

} // namespace lumo

#pragma once
// A pane of a main window that passes the focus it is given on to one of its controls. The ring
// of panes (F6, and Tab past a pane's last control) gives the focus through this straight to
// that control, so a screen reader never hears of the pane itself first.
#include <Qt>

namespace lumo {

class IPaneFocus
{
public:
    virtual void FocusPane(Qt::FocusReason reason) = 0;

protected:
    ~IPaneFocus() = default;
};

} // namespace lumo

#pragma once
// A static text that shows whether its value is a pending change (light yellow) or read-only
// (the button face), its text in a colour that reads on that; otherwise it looks like any
// label.
#include <QLabel>

#include "controls/statebackground.h"
#include "platform/colorref.h"

namespace lumo {

class CStaticEx : public QLabel
{
    Q_OBJECT

public:
    explicit CStaticEx(QWidget* parent = nullptr);
    explicit CStaticEx(const QString& text, QWidget* parent = nullptr);

    // Each redraws the control only when the flag changes. Plain wins over changed.
    void SetPlain(bool plain);
    void SetChanged(bool changed);
    bool IsPlain() const { return plain_; }
    bool IsChanged() const { return changed_; }

    // The background the flags ask for; false for the standard look.
    bool GetBackground(COLORREF& color) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Refresh();

    bool changed_ = false;
    bool plain_ = false;
    // The label fills its background itself; the palette carries only the text colour.
    StateBackground background_{{}, {QPalette::WindowText}};
};

} // namespace lumo

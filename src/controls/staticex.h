#pragma once
// A static text that shows whether its value is a pending change (light yellow) or read-only
// (the button face); otherwise it looks like any label.
#include <QLabel>

#include "controls/statecontrol.h"
#include "platform/colorref.h"

namespace lumo {

class CStaticEx : public QLabel, public StateControl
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
    // State B of a static: the read-only look.
    bool GetStateB() const override { return plain_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool changed_ = false;
    bool plain_ = false;
};

} // namespace lumo

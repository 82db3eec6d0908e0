#pragma once
// The common part of the colour-state buttons (CButtonEx, CCheckBox, CRadioButton): state A
// (changed) and state B (read-only look) colour the background around the button, A winning
// over B; setting either always redraws. The button tells its notice target when it gets the
// focus.
#include <QFocusEvent>
#include <QPainter>

#include "controls/noticetarget.h"
#include "controls/sharedcolors.h"
#include "controls/statebackground.h"
#include "controls/statecontrol.h"

namespace lumo {

template <class Base> class CStateButton : public Base, public StateControl
{
public:
    explicit CStateButton(QWidget* parent = nullptr) : Base(parent) {}
    explicit CStateButton(const QString& text, QWidget* parent = nullptr) : Base(text, parent) {}

    void SetStateA(bool changed)
    {
        m_changed = changed;
        this->update();
    }
    void SetStateB(bool readOnly)
    {
        m_readOnly = readOnly;
        this->update();
    }
    bool GetStateA() const { return m_changed; }
    bool GetStateB() const override { return m_readOnly; }

protected:
    void focusInEvent(QFocusEvent* event) override
    {
        Base::focusInEvent(event);
        NoticeFocus(this, *event);
    }

    // Only the background around the button and its text takes the colour.
    void paintEvent(QPaintEvent* event) override
    {
        if (const auto color = ButtonStateColor(m_changed, m_readOnly)) {
            QPainter painter(this);
            painter.fillRect(this->rect(), ToQColor(*color));
        }
        Base::paintEvent(event);
    }

private:
    bool m_changed = false;
    bool m_readOnly = false;
};

} // namespace lumo

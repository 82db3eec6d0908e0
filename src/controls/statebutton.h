#pragma once
// The common part of the colour-state buttons (CButtonEx, CCheckBox, CRadioButton): state A
// (changed) and state B (read-only look) colour the background around the button, A winning
// over B, and its label takes a colour that reads on it; setting either always redraws. The button
// tells its notice target when it gets the focus.
#include <QFocusEvent>
#include <QPainter>

#include "controls/noticetarget.h"
#include "controls/sharedcolors.h"
#include "controls/statebackground.h"

namespace lumo {

template <class Base> class CStateButton : public Base
{
public:
    explicit CStateButton(QWidget* parent = nullptr) : Base(parent) {}
    explicit CStateButton(const QString& text, QWidget* parent = nullptr) : Base(text, parent) {}

    void SetStateA(bool changed)
    {
        m_changed = changed;
        Refresh();
    }
    void SetStateB(bool readOnly)
    {
        m_readOnly = readOnly;
        Refresh();
    }
    bool GetStateA() const { return m_changed; }
    // State B.
    bool IsReadOnlyLook() const { return m_readOnly; }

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
    void Refresh()
    {
        m_background.Apply(*this, ButtonStateColor(m_changed, m_readOnly));
        this->update();
    }

    bool m_changed = false;
    bool m_readOnly = false;
    // The button fills its background itself; the palette carries only the label's colour.
    StateBackground m_background{{}, {QPalette::WindowText, QPalette::ButtonText}};
};

} // namespace lumo

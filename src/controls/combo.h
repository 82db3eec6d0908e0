#pragma once
// A combo box with state A (changed) and state B (read-only look), read-only winning; a state
// redraws only when it changes. It tells its notice target when it gets the focus, and a
// wheel turned over it while closed scrolls the page instead of changing the value.
#include <cstdint>

#include <QComboBox>

#include "controls/statebackground.h"

namespace lumo {

class CCombo : public QComboBox
{
    Q_OBJECT

public:
    explicit CCombo(QWidget* parent = nullptr);
    ~CCombo() override;

    void SetStateA(bool changed);
    void SetStateB(bool readOnly);
    bool GetStateA() const { return m_changed; }
    // State B.
    bool IsReadOnlyLook() const { return m_readOnly; }

    // The first item whose data equals data, -1 when none. An item without data has 0.
    int FindItemData(std::uint32_t data) const;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void Refresh();

    bool m_changed = false;
    bool m_readOnly = false;
    StateBackground m_background{{QPalette::Button, QPalette::Base},
                                 {QPalette::ButtonText, QPalette::Text}};
};

} // namespace lumo

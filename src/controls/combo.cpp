#include "controls/combo.h"

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QWheelEvent>

#include "controls/accessiblenames.h"
#include "controls/noticetarget.h"

namespace lumo {

CCombo::CCombo(QWidget* parent) : QComboBox(parent)
{
    // Before the first item: a screen reader's view of the box is made as the value changes.
    InstallAccessibleNames();
    // A wheel passing over a closed combo must not take the focus either.
    setFocusPolicy(Qt::StrongFocus);
}

CCombo::~CCombo() = default;

void CCombo::SetStateA(bool changed)
{
    if (changed == m_changed)
        return;
    m_changed = changed;
    Refresh();
}

void CCombo::SetStateB(bool readOnly)
{
    if (readOnly == m_readOnly)
        return;
    m_readOnly = readOnly;
    Refresh();
}

void CCombo::Refresh()
{
    m_background.Apply(*this, ComboStateColor(m_changed, m_readOnly));
    update();
}

int CCombo::FindItemData(std::uint32_t data) const
{
    for (int i = 0; i < count(); ++i)
        if (itemData(i).toUInt() == data)
            return i;
    return -1;
}

void CCombo::focusInEvent(QFocusEvent* event)
{
    QComboBox::focusInEvent(event);
    NoticeFocus(this, *event);
}

void CCombo::wheelEvent(QWheelEvent* event)
{
    if (view()->isVisible()) {
        QComboBox::wheelEvent(event);
        return;
    }
    // The page under the combo scrolls; the value stays.
    event->ignore();
}

} // namespace lumo

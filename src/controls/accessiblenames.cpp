#include "controls/accessiblenames.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "controls/valuelabel.h"

namespace lumo {
namespace {

constexpr QChar kMnemonic = u'&';

// A combo box as the desktop tells one to a screen reader (Qt's own and GTK's alike): its value
// as its name, as it reads (without the blank the lists draw before each entry, and what is
// typed when it can be typed in), and its label through the labelled-by relation of the label
// whose buddy it is; so the reader says "Baud Rate: combo box 9600". A box that shows nothing
// has no name: its label there would be heard as its value. Its children are the popup's list
// and, when it can be typed in, its field, as Qt's own.
class CAccessibleCombo final : public QAccessibleWidget
{
public:
    explicit CAccessibleCombo(QComboBox* combo) : QAccessibleWidget(combo, QAccessible::ComboBox)
    {
        // A reader keeps the name it was told until it is told another: as the value changes,
        // chosen, typed or set by the program.
        QObject::connect(combo, &QComboBox::currentTextChanged, combo, [combo] {
            QAccessibleEvent renamed(combo, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&renamed);
        });
    }

    QString text(QAccessible::Text kind) const override
    {
        switch (kind) {
        case QAccessible::Name:
        case QAccessible::Value:
            return Combo()->currentText().trimmed();
        default:
            return QAccessibleWidget::text(kind);
        }
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        state.expanded = PopupShown();
        state.collapsed = !state.expanded;
        state.editable = Combo()->isEditable();
        return state;
    }

    int childCount() const override { return Field() ? 2 : 1; }

    QAccessibleInterface* child(int index) const override
    {
        if (index == 0)
            return QAccessible::queryAccessibleInterface(Combo()->view());
        if (index == 1 && Field())
            return QAccessible::queryAccessibleInterface(Field());
        return nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (child == nullptr)
            return -1;
        if (child->object() == Combo()->view())
            return 0;
        if (Field() && child->object() == Field())
            return 1;
        return -1;
    }

    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QStringList actionNames() const override
    {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& actionName) override
    {
        if (actionName != showMenuAction() && actionName != pressAction()) {
            QAccessibleWidget::doAction(actionName);
            return;
        }
        if (PopupShown())
            Combo()->hidePopup();
        else
            Combo()->showPopup();
    }

private:
    QComboBox* Combo() const { return static_cast<QComboBox*>(widget()); }
    QLineEdit* Field() const { return Combo()->isEditable() ? Combo()->lineEdit() : nullptr; }
    bool PopupShown() const
    {
        const QWidget* popup = Combo()->view() ? Combo()->view()->window() : nullptr;
        return popup && popup != Combo()->window() && popup->isVisible();
    }
};

// A label that shows a value, as a reader reading the window hears it: the value as its name,
// as it reads, none while it shows none; its caption through the relation.
class CAccessibleValueLabel final : public QAccessibleWidget
{
public:
    explicit CAccessibleValueLabel(QLabel* label)
        : QAccessibleWidget(label, QAccessible::StaticText)
    {
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name)
            return static_cast<const QLabel*>(widget())->text().trimmed();
        return QAccessibleWidget::text(kind);
    }
};

// Answers for the control's own class, before Qt's factory answers for QComboBox or QLabel.
QAccessibleInterface* MakeAccessibleControl(const QString& className, QObject* object)
{
    if (className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    if (auto* value = qobject_cast<CValueLabel*>(object))
        return new CAccessibleValueLabel(value);
    if (auto* combo = qobject_cast<QComboBox*>(object))
        return new CAccessibleCombo(combo);
    return nullptr;
}

// Told by its caption, which names it for a reader: a combo box is told its value and a label
// the value it shows, the caption reaching either through the labelled-by relation.
bool TakesCaptionAsName(const QWidget* buddy)
{
    return qobject_cast<const QComboBox*>(buddy) == nullptr &&
           qobject_cast<const QLabel*>(buddy) == nullptr;
}

// The one list or table of the group, none when it holds more (a list's header and the other
// parts of a list count as that list).
bool StandsAloneIn(const QGroupBox* group, const QAbstractItemView* view)
{
    for (const QAbstractItemView* other : group->findChildren<QAbstractItemView*>()) {
        if (other != view && !view->isAncestorOf(other))
            return false;
    }
    return true;
}

} // namespace

QString LabelName(const QString& text)
{
    QString name;
    name.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != kMnemonic) {
            name += text[i];
        } else if (i + 1 < text.size() && text[i + 1] == kMnemonic) {
            name += kMnemonic;
            ++i;
        }
    }
    return name.trimmed();
}

void NameControlsForScreenReaders(QWidget* root)
{
    InstallAccessibleNames();
    for (const QLabel* label : root->findChildren<QLabel*>()) {
        QWidget* buddy = label->buddy();
        if (buddy != nullptr && TakesCaptionAsName(buddy) && buddy->accessibleName().isEmpty())
            buddy->setAccessibleName(LabelName(label->text()));
    }
    for (QWidget* control : root->findChildren<QWidget*>()) {
        if (!control->accessibleName().isEmpty())
            continue;
        if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            // A text that reads as it stands goes on naming its button, whatever it becomes.
            if (button->text().trimmed() != button->text())
                button->setAccessibleName(LabelName(button->text()));
        } else if (auto* view = qobject_cast<QAbstractItemView*>(control)) {
            const auto* group = qobject_cast<const QGroupBox*>(view->parentWidget());
            if (group != nullptr && StandsAloneIn(group, view))
                view->setAccessibleName(LabelName(group->title()));
        }
    }
}

void InstallAccessibleNames()
{
    static const bool installed = [] {
        QAccessible::installFactory(&MakeAccessibleControl);
        return true;
    }();
    static_cast<void>(installed);
}

} // namespace lumo

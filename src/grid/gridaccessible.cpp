#include "grid/gridaccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include "grid/gridarea.h"

namespace lumo {
namespace {

class CAccessibleGridArea final : public QAccessibleWidget
{
public:
    explicit CAccessibleGridArea(QWidget* area) : QAccessibleWidget(area) {}

    QString text(QAccessible::Text kind) const override
    {
        const QString own = QAccessibleWidget::text(kind);
        if (kind != QAccessible::Name || !own.isEmpty() || widget()->parentWidget() == nullptr)
            return own;
        return AccessibleGridName(widget()->parentWidget());
    }
};

QAccessibleInterface* MakeAccessibleGridArea(const QString&, QObject* object)
{
    auto* area = qobject_cast<CGridArea*>(object);
    return area != nullptr ? new CAccessibleGridArea(area) : nullptr;
}

} // namespace

QString AccessibleGridName(QWidget* grid)
{
    const QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(grid);
    return accessible != nullptr ? accessible->text(QAccessible::Name) : QString();
}

void InstallGridAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(&MakeAccessibleGridArea);
        return true;
    }();
    static_cast<void>(installed);
}

} // namespace lumo

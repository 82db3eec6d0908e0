/*
 * Supplies Qt with accessible views for the two parts of a grid. A factory registered once with Qt
 * is offered each object and makes a view for a cell area or a tab strip. The area's view borrows
 * its name from the parent widget and its description from the tab control.
 */
#include "grid/gridaccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include "grid/gridarea.h"
#include "grid/gridctrl.h"
#include "grid/gridtab.h"

namespace lumo {
namespace {

class CAccessibleGridArea final : public QAccessibleWidget
{
public:
    explicit CAccessibleGridArea(QWidget* area) : QAccessibleWidget(area) {}

    QString text(QAccessible::Text kind) const override
    {
        const QString own = QAccessibleWidget::text(kind);
        QWidget* grid = widget()->parentWidget();
        // Text set on the area itself wins; the parent is asked only when there is none.
        if (!own.isEmpty() || grid == nullptr)
            return own;
        if (kind == QAccessible::Name)
            return AccessibleGridName(grid);
        // The sheet shown, as the tab strip is named.
        if (const auto* control = qobject_cast<CGridCtrl*>(grid);
            kind == QAccessible::Description && control != nullptr && control->GetTab())
            return control->GetTab()->accessibleName();
        return own;
    }
};

// The sheet tab strip is a row of tabs, named after the current one.
class CAccessibleGridTab final : public QAccessibleWidget
{
public:
    explicit CAccessibleGridTab(QWidget* strip) : QAccessibleWidget(strip, QAccessible::PageTabList)
    {
    }
};

QAccessibleInterface* MakeAccessibleGridPart(const QString&, QObject* object)
{
    if (auto* area = qobject_cast<CGridArea*>(object))
        return new CAccessibleGridArea(area);
    if (auto* strip = qobject_cast<CGridTab*>(object))
        return new CAccessibleGridTab(strip);
    // A null result lets Qt try its other factories.
    return nullptr;
}

} // namespace

QString AccessibleGridName(QWidget* grid)
{
    const QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(grid);
    return accessible != nullptr ? accessible->text(QAccessible::Name) : QString();
}

void InstallGridAccessibility()
{
    // The static initialiser runs on the first call only, so further calls do not register the
    // factory twice.
    static const bool installed = [] {
        QAccessible::installFactory(&MakeAccessibleGridPart);
        return true;
    }();
    static_cast<void>(installed);
}

} // namespace lumo

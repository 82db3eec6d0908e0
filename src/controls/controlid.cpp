/*
 * Keeps a control's number in its object name and finds the control again by that name, with no
 * table beside it.
 */
#include "controls/controlid.h"

#include <QWidget>

namespace lumo {
namespace {

const QLatin1String kPrefix("ctl");

} // namespace

QString ControlName(int id)
{
    return kPrefix + QString::number(id);
}

void SetControlId(QWidget* control, int id)
{
    control->setObjectName(ControlName(id));
}

int ControlId(const QWidget* control)
{
    if (control == nullptr)
        return 0;
    const QString name = control->objectName();
    if (!name.startsWith(kPrefix))
        return 0;
    // A name such as "ctlOk" has the prefix but no number, so it reads as 0.
    bool ok = false;
    const int id = name.mid(kPrefix.size()).toInt(&ok);
    return ok ? id : 0;
}

QWidget* FindControl(const QWidget* parent, int id)
{
    return parent != nullptr ? parent->findChild<QWidget*>(ControlName(id)) : nullptr;
}

} // namespace lumo

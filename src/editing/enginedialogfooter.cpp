/*
 * Appends a check box and a row of buttons to layout and returns pointers to the three widgets.
 * The dialog is their parent and deletes them, so the caller must not. No signals are connected
 * here.
 */
#include "editing/enginedialogfooter.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>

#include "controls/controlid.h"
#include "controls/loadqstring.h"
#include "res/stringids.h"

namespace lumo {

EngineDialogFooter AddEngineDialogFooter(QWidget* dialog, QBoxLayout* layout,
                                         std::uint32_t autoCloseTextId, bool autoClose,
                                         std::uint32_t actionTextId, int actionId)
{
    EngineDialogFooter footer;
    footer.autoClose = new QCheckBox(LoadQString(autoCloseTextId), dialog);
    SetControlId(footer.autoClose, EngineDialogFooter::IDC_AUTO_CLOSE);
    footer.autoClose->setChecked(autoClose);
    layout->addWidget(footer.autoClose);

    auto* buttons = new QHBoxLayout();
    layout->addLayout(buttons);
    // The stretch takes the spare width, which pushes both buttons to the right.
    buttons->addStretch(1);
    footer.action = new QPushButton(LoadQString(actionTextId), dialog);
    SetControlId(footer.action, actionId);
    // Makes Enter trigger this button unless another auto-default button has the focus.
    footer.action->setDefault(true);
    footer.cancel = new QPushButton(LoadQString(IDS_CANCEL), dialog);
    SetControlId(footer.cancel, EngineDialogFooter::IDC_CANCEL);
    buttons->addWidget(footer.action);
    buttons->addWidget(footer.cancel);
    return footer;
}

} // namespace lumo

#pragma once
// The foot both engine dialogs (send changes, firmware download) share: the auto-close check
// box, then the action button (the default) and Cancel at the right.
#include <cstdint>

class QBoxLayout;
class QCheckBox;
class QPushButton;
class QWidget;

namespace lumo {

struct EngineDialogFooter
{
    static constexpr int IDC_AUTO_CLOSE = 1208;
    static constexpr int IDC_CANCEL = 2;

    QCheckBox* autoClose = nullptr;
    QPushButton* action = nullptr;
    QPushButton* cancel = nullptr;
};

EngineDialogFooter AddEngineDialogFooter(QWidget* dialog, QBoxLayout* layout,
                                         std::uint32_t autoCloseTextId, bool autoClose,
                                         std::uint32_t actionTextId, int actionId);

} // namespace lumo

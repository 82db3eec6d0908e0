#pragma once
// A dialog holding a placeholder for a small check-box grid and recording every message its
// controls post to it; helpers to make devices and to press keys and click in a grid.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "controls/controlid.h"
#include "controls/helpdialog.h"
#include "grid/gridarea.h"
#include "grid/gridcheckbox.h"
#include "grid/gridctrl.h"
#include "model/devicetypes.h"
#include "model/lumdevice.h"
#include "qtplatform/qtmessagesink.h"
#include "support/listeddevice.h"
#include "support/recordingsink.h"

namespace lumo::test {

class RecordingDialog : public CHelpDialog
{
public:
    RecordingDialog(std::uint32_t templateId, int placeholderId) : CHelpDialog(templateId)
    {
        auto* placeholder = new QWidget;
        SetControlId(placeholder, placeholderId);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(placeholder);
        resize(kWidth, kHeight);
    }

    std::vector<PostedMessage> Messages(std::uint32_t message) const
    {
        std::vector<PostedMessage> found;
        for (const PostedMessage& m : messages)
            if (m.message == message)
                found.push_back(m);
        return found;
    }

    std::vector<PostedMessage> messages;

protected:
    bool event(QEvent* event) override
    {
        const bool handled =
            DispatchMessageEvent(event, [this](std::uint32_t m, WPARAM w, LPARAM l) {
                messages.push_back({m, w, l});
            });
        return handled || CHelpDialog::event(event);
    }

private:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 400;
};

inline std::unique_ptr<CLUMDevice> MakeDevice(unsigned type, std::uint32_t address,
                                              const std::string& description = {})
{
    std::unique_ptr<CLUMDevice> device = MakeEquippedDevice(type, address);
    device->SetDescription(description, false);
    return device;
}

inline void SendKey(QWidget* w, int key, const QString& text = QString(),
                    Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent down(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(w, &down);
    QKeyEvent up(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(w, &up);
    QApplication::processEvents();
}

// A key pressed where the keyboard focus is, as the keyboard gives it; the modifiers it is
// pressed with are let go afterwards (the application keeps those of the last key press).
inline void PressAtFocus(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                         const QString& text = QString())
{
    if (QWidget* focus = QApplication::focusWidget())
        SendKey(focus, key, text, modifiers);
    QWidget idle;
    QKeyEvent up(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier);
    QApplication::sendEvent(&idle, &up);
}

// Presses Tab until the target has the focus: false when a round of the window's stops does
// not reach it.
inline bool TabTo(const QWidget* target)
{
    constexpr int kMostStops = 30;
    for (int stop = 0; stop < kMostStops && QApplication::focusWidget() != target; ++stop)
        PressAtFocus(Qt::Key_Tab);
    return QApplication::focusWidget() == target;
}

// The name a screen reader is told the widget by.
inline QString HeardName(QWidget* widget)
{
    const QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

// A left click at the middle of the cell's check box.
inline void ClickCheckBox(CGridCtrl& grid, int col, long row)
{
    GridRect rect;
    grid.GetCellRect(col, row, &rect);
    CGridCell cell;
    grid.GetCell(col, row, &cell);
    const int side = CGridCheckBoxType::BoxSide(rect.Height());
    const GridRect box = CGridCheckBoxType::GetBoxRect(
        rect, cell.GetAlignment(), cell.GetCellTypeEx(), (rect.Height() - side) / 2, side);
    const QPointF at((box.left + box.right) / 2.0, (box.top + box.bottom) / 2.0);
    QWidget* area = grid.GetArea();
    QMouseEvent press(QEvent::MouseButtonPress, at, area->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, area->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(area, &release);
    QApplication::processEvents();
}

} // namespace lumo::test

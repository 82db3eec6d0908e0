#pragma once
// Shared by the send-changes and download dialog tests: waiting on the event loop, answering a
// modal window that a handler opens, listed devices on fake devices, and a scratch directory.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include "comm/send_testutil.h"
#include "model/lumdevice.h"
#include "model/lumdevicelist.h"
#include "platform/autolock.h"
#include "support/eventwait.h"
#include "support/listeddevice.h"
#include "support/scratchdirectory.h"

namespace lumo::test {

inline constexpr int kWaitMs = kEventWaitMs;

// Calls answer with the next modal window that opens (looked for from the event loop).
inline void WhenModal(std::function<void(QWidget*)> answer)
{
    auto* timer = new QTimer();
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, answer] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            answer(modal);
        }
    });
    timer->start();
}

// Presses the message box's button; the text of the box goes to *text when given.
inline void AnswerMessageBox(QMessageBox::StandardButton button, QString* text = nullptr)
{
    WhenModal([button, text](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        if (text)
            *text = box->text();
        box->button(button)->click();
    });
}

// A listed device at address of the given type with its login.
inline CLUMDevice* AddListedDevice(std::uint32_t address, std::uint8_t type, const char* user,
                                   const char* password)
{
    std::unique_ptr<CLUMDevice> device = MakeSendDevice(address, type);
    device->SetFirmwareVersion("1.0.0");
    device->SetDescription("Device " + std::to_string(address & 0xFF), false);
    CLoginEntry* login = device->GetLogin();
    login->SetUser(user, false);
    login->SetPassword(password, false);
    return ListDevice(std::move(device));
}

} // namespace lumo::test

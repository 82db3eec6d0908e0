/*
 * Fills a table of callable entries, each of which builds a modal dialog on the stack, runs it and
 * returns once it is closed. The entries reach the device list, profile and settings by casting
 * the parent widget to IFrameContext, so a caller passes the frame itself and not one of its child
 * widgets. One mutable table serves the whole process: callers may overwrite single entries, and
 * ResetFrameDialogs refills them all.
 */
#include "app/framedialogs.h"

#include "editing/dlgdevicelogin.h"
#include "editing/dlgdownload.h"
#include "editing/dlgmanagepasswords.h"
#include "editing/dlgsendchanges.h"
#include "editing/framecontext.h"
#include "model/devicelogin.h"

namespace lumo {
namespace {

void CenterOver(QWidget& dialog, const QWidget* owner)
{
    if (!owner)
        return;
    // The size has to be settled before the centre is taken from it. With the owner's frame
    // centred on (500, 400), a dialog of 200 by 100 has its own centre at (99, 49) and moves to
    // (401, 351).
    dialog.adjustSize();
    dialog.move(owner->window()->frameGeometry().center() - dialog.rect().center());
}

FrameDialogs ProgramDialogs()
{
    FrameDialogs dialogs;
    dialogs.changeUser = [](QWidget* parent, CDeviceLogin& login, std::uint32_t address,
                            std::string_view valueName, const QString& notice) {
        // The cast gives null for a null parent or one that is no frame. This dialog then runs
        // without a profile, while the other entries return without opening anything.
        auto* frame = dynamic_cast<IFrameContext*>(parent);
        CDlgDeviceLogin dialog(&login, address, valueName, frame ? &frame->GetProfile() : nullptr,
                               parent);
        dialog.SetNotice(notice);
        return dialog.exec() == QDialog::Accepted;
    };
    dialogs.manageLogins = [](QWidget* parent, CLUMDeviceList& devices,
                              std::string_view valueName) {
        auto* frame = dynamic_cast<IFrameContext*>(parent);
        if (!frame)
            return;
        CDlgManagePasswords dialog(&devices, frame->GetDeviceList(), valueName, frame->GetProfile(),
                                   frame->GetSettings(), parent);
        dialog.exec();
    };
    // Both have no parent: Send Changes runs while every main window is disabled, which would
    // disable a child dialog too. They open over the window that asked.
    dialogs.sendChanges = [](QWidget* parent, std::uint32_t address) {
        auto* frame = dynamic_cast<IFrameContext*>(parent);
        if (!frame)
            return;
        CDlgSendChanges dialog(address, frame->GetDeviceList(), frame->GetProfile(),
                               frame->GetSettings());
        CenterOver(dialog, parent);
        dialog.exec();
    };
    dialogs.downloadFirmware = [](QWidget* parent, std::uint32_t address) {
        auto* frame = dynamic_cast<IFrameContext*>(parent);
        if (!frame)
            return;
        CDlgDownload dialog(address, frame->GetDeviceList(), frame->GetProfile(),
                            frame->GetSettings());
        CenterOver(dialog, parent);
        dialog.exec();
    };
    return dialogs;
}

} // namespace

FrameDialogs& GetFrameDialogs()
{
    static FrameDialogs dialogs = ProgramDialogs();
    return dialogs;
}

void ResetFrameDialogs()
{
    // Assigns into the existing table, so references obtained earlier stay valid.
    GetFrameDialogs() = ProgramDialogs();
}

} // namespace lumo

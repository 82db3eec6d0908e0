// The whole program as a person uses it, in one run: started with settings and directories of
// its own; three fake devices of three types added by address; one connected; a value edited
// on a page and two channels in the attribute grid; Undo and Redo; Send All to two devices of
// which one refuses; firmware to a third; a setup file saved from one device and loaded into
// another; a second window; Exit, first kept and then confirmed. Each step looks at what the
// person sees (titles, status texts, colours of changed values, pending marks) and at what the
// fake devices received.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidgetItem>

#include <gtest/gtest.h>

#include "app/activitystatusbar.h"
#include "app/catalog/devicecatalog.h"
#include "app/catalog/lumonode.h"
#include "app/catalogtreeview.h"
#include "app/formpages.h"
#include "app/lumeditapp.h"
#include "app/lumeditapp_fixture.h"
#include "app/lumeditformview.h"
#include "app/lumeditgridview.h"
#include "app/mainframe.h"
#include "app/modalscript.h"
#include "app/ppadddevice.h"
#include "app/ppfinddevices.h"
#include "app/psadddevices.h"
#include "comm/framelist.h"
#include "comm/lumsessionbase.h"
#include "comm/udpprotocol.h"
#include "controls/controlid.h"
#include "controls/editex.h"
#include "controls/historycombo.h"
#include "controls/loadqstring.h"
#include "controls/quicklist.h"
#include "controls/sharedcolors.h"
#include "e2e/userinput.h"
#include "editing/clipboard.h"
#include "editing/commandids.h"
#include "editing/dlgdev.h"
#include "editing/dlgdownload.h"
#include "editing/dlgsendchanges.h"
#include "editing/editgrid.h"
#include "grid/gridarea.h"
#include "grid/gridcell.h"
#include "model/devicetypes.h"
#include "model/ipaddress.h"
#include "model/lumdevice.h"
#include "model/lumdevicelist.h"
#include "model/lumsettings.h"
#include "platform/autolock.h"
#include "qtplatform/settingsprofile.h"
#include "res/stringids.h"
#include "sim/simfirmwareimage.h"
#include "sim/simstation.h"
#include "support/leasedservers.h"
#include "support/xdgsandbox.h"

namespace lumo::e2e {
namespace {

using testing_frame::ModalScript;
using testing_frame::Settle;

// The three fake devices: an 8-channel unit, the 16-channel unit and the keypanel.
constexpr std::uint8_t kTypes[] = {0, 4, 1};
// The size without the CRC, which makes the upload two bytes longer.
constexpr std::size_t kImageSize = 64 * 1024;

// Counts over everything the device has recorded so far, not since the last call, so callers
// compare with a minimum or a count taken before.
std::size_t RequestsOf(const sim::SimDevice& device, std::uint16_t command)
{
    std::size_t count = 0;
    for (const sim::SimReceived& received : device.Received())
        count += received.request.command == command ? 1 : 0;
    return count;
}

// A copy of the listed device at address, taken under the device-list lock.
std::optional<CLUMDevice> Listed(std::uint32_t address)
{
    // The lock is held until the copy is made, since the pointer is into the shared list. Callers
    // can then examine the copy without a lock; an address that is not listed gives nullopt.
    CAutoLock lock(GlobalDeviceList().GetLock());
    const CLUMDevice* device = GlobalDeviceList().FindByKey(address);
    return device ? std::optional<CLUMDevice>(*device) : std::nullopt;
}

// Owns the fake stations, the sandbox and the program, and has one method per step of the journey.
// Steps name a device by its index in kTypes. A fatal assertion leaves only the function it stands
// in, so the callers wrap the steps in ASSERT_NO_FATAL_FAILURE to stop the journey at the first
// broken one.
class JourneyTest : public LumeditAppTest
{
protected:
    void SetUp() override
    {
        LumeditAppTest::SetUp();
        xdg_ = std::make_unique<test::XdgSandbox>(root.path());
        // Add Devices searches while it is open: on this machine's loopback only.
        SetDiscoveryBroadcastAddress(test::kLoopbackBroadcast);
        // Station i gets type kTypes[i]; the steps rely on the two having the same order.
        for (const std::uint8_t type : kTypes)
            ASSERT_TRUE(stations_.Start(
                std::make_unique<sim::SimStation>(sim::MakeProgramLoginState(type))));
    }
    void TearDown() override
    {
        {
            // A journey cut short may leave a question open at shut-down: it is cancelled.
            ModalScript unanswered;
            // The program goes first, while its devices can still answer a logout and the script
            // above can still answer a question.
            app_.reset();
        }
        LumeditAppTest::TearDown();
        // The device list is global and outlives the program object, so it is emptied here, or the
        // next test would start with these devices.
        GlobalDeviceList().DeleteAll();
        stations_.Clear();
        // This address is a global setting as well and has to be put back for the tests that
        // follow.
        SetDiscoveryBroadcastAddress(kBroadcastAddress);
        xdg_.reset();
    }

    sim::SimStation& Station(std::size_t index) { return stations_.At(index); }
    std::uint32_t Address(std::size_t index) { return Station(index).Address(); }
    CLumeditApp& App() { return *app_; }
    // Looked up anew on each call, because windows come and go. The result is null when the main
    // window is of another class.
    CMainFrame* First() { return dynamic_cast<CMainFrame*>(app_->GetMainWindow()); }

    // --- the steps -----------------------------------------------------------------------

    void StartTheProgram()
    {
        app_ = std::make_unique<CLumeditApp>(environment);
        // The steps below need the window that InitInstance creates, so a failure ends the journey
        // here.
        ASSERT_TRUE(app_->InitInstance());
        CMainFrame* frame = First();
        ASSERT_NE(frame, nullptr);
        EXPECT_TRUE(frame->isVisible());
        EXPECT_EQ(frame->windowTitle(), QStringLiteral("LUMOedit"));
        EXPECT_EQ(frame->GetCurrentDevice(), nullptr) << "an empty catalog shows no device";
        // With no device shown the pane falls back to the zero address.
        EXPECT_EQ(frame->GetStatusBar()->GetDevicePaneState().address, QStringLiteral("0.0.0.0"));
        const QDir data(environment.userDataDirectory);
        for (const char* folder : {"CATALOG", "SETUPS", "FIRMWARE"})
            EXPECT_TRUE(data.exists(QString::fromLatin1(folder))) << folder;
    }

    // Add Devices, the Add page: the address typed, Find, the device's answer shown, OK.
    void AddByAddress(std::size_t index)
    {
        const std::uint32_t address = Address(index);
        const QString typed = QString::fromStdString(FormatIPAddress(address));
        QString shownType;
        // The script has to be set up before the command: the dialog is modal, so TriggerCommand
        // returns only after the script has answered and closed it.
        ModalScript script;
        script.Then<CPSAddDevices>([&](CPSAddDevices* sheet) {
            ASSERT_TRUE(sheet->SetActivePage(CPPAddDevice::kPageIndex));
            CPPAddDevice* page = sheet->GetAddPage();
            // TypeText names no widget and goes to the one with the focus, so the focus must
            // really be there first.
            ASSERT_TRUE(GiveFocus(FindControl(page, CPPAddDevice::IDC_ADDRESS)));
            TypeText(typed);
            Click(qobject_cast<QPushButton*>(FindControl(page, CPPAddDevice::IDC_FIND)));
            // The answer arrives over the network some time after the click; the type and address
            // are read only once the description has been filled in.
            ASSERT_TRUE(WaitFor(
                [&] { return !page->GetInfoText(CPPBasePage::IDC_INFO_DESCRIPTION).isEmpty(); }));
            shownType = page->GetInfoText(CPPBasePage::IDC_INFO_TYPE).trimmed();
            EXPECT_EQ(page->GetInfoText(CPPBasePage::IDC_INFO_ADDRESS).trimmed(), typed);
            Click(sheet->GetOkButton());
        });
        ASSERT_TRUE(TriggerCommand(First(), ID_LUMO_ADD));
        EXPECT_TRUE(script.AllAnswered());
        // Filled in by the script while the sheet was open. Had the script not run, the text would
        // be empty and fail here.
        EXPECT_EQ(shownType.toStdString(), GetDeviceTypeName(kTypes[index]));
        ASSERT_NE(ItemOf(First(), address), nullptr) << "listed in the catalog";
        const std::optional<CLUMDevice> listed = Listed(address);
        ASSERT_TRUE(listed);
        EXPECT_EQ(listed->GetType(), kTypes[index]);
    }

    // Clicks the device's label in the window's catalog tree.
    void ClickInTree(CMainFrame* frame, std::uint32_t address)
    {
        CLumeditTreeView* tree = frame->GetTreeView();
        QTreeWidgetItem* item = ItemOf(frame, address);
        ASSERT_NE(item, nullptr);
        // The item's rectangle is in viewport coordinates, so the item has to be scrolled into
        // view before it can be hit.
        tree->scrollToItem(item);
        const QRect rect = tree->visualItemRect(item);
        // The point lies half an icon plus 2 pixels from the left edge of the item, which is 10
        // pixels for an icon 16 wide, and halfway down the row.
        Click(tree->viewport(),
              QPoint(rect.left() + tree->iconSize().width() / 2 + 2, rect.center().y()));
        ASSERT_TRUE(WaitFor([&] {
            // The window hands out a pointer to a device in the shared list, so the address is
            // read under the list's lock.
            CAutoLock lock(GlobalDeviceList().GetLock());
            const CLUMDevice* device = frame->GetCurrentDevice();
            return device && device->GetIPAddress() == address;
        }));
    }

    void ConnectTo(std::size_t index)
    {
        CMainFrame* frame = First();
        sim::SimDevice& device = Station(index).Device();
        // Choosing the device is all it takes: no connect command follows, and the login is
        // expected to come by itself.
        ASSERT_NO_FATAL_FAILURE(ClickInTree(frame, Address(index)));
        ASSERT_TRUE(WaitFor([&] { return frame->IsLoggedIn(); })) << "AutoConnect is on";
        // At least one and not exactly one, since a device visited earlier in the journey has
        // logins on record already.
        EXPECT_GE(RequestsOf(device, kCmdLogin), 1u);
        // Polled: the page shows what the device reports.
        CDlgDev* page = DevicePage(frame);
        ASSERT_NE(page, nullptr);
        // Taken from the device at this moment and not from a constant, so the step can be
        // repeated for a device that was connected before.
        const QString name = QString::fromStdString(device.GetState().description);
        // The description arrives with the device's answers, which may come later than the login,
        // so it is waited for.
        ASSERT_TRUE(WaitFor([&] { return PageText(page, CDlgDev::IDC_DESCRIPTION) == name; }));
        EXPECT_TRUE(WaitFor([&] {
            return PageText(page, CDlgDev::IDC_STATUS).startsWith(QStringLiteral("CONNECTED"));
        }));
        const CActivityStatusBar::DevicePaneState pane =
            frame->GetStatusBar()->GetDevicePaneState();
        EXPECT_EQ(pane.address.toStdString(), FormatIPAddress(Address(index)));
        // Holds only for a device without unsent changes, so this step has to come before the
        // edits of the same device.
        EXPECT_FALSE(pane.pending);
        EXPECT_EQ(frame->windowTitle(), QStringLiteral("LUMOedit"));
    }

    // The description on the Device Information page, typed and committed with Enter.
    void EditDescriptionOnPage(std::size_t index, const QString& text)
    {
        CMainFrame* frame = First();
        CDlgDev* page = DevicePage(frame);
        ASSERT_NE(page, nullptr);
        CEditEx* field = PageField(page, CDlgDev::IDC_DESCRIPTION);
        ASSERT_TRUE(GiveFocus(field));
        ReplaceText(text);
        PressKey(Qt::Key_Return);
        // The edit is finished when the listed device carries the change mark; everything below
        // reads the state after that.
        ASSERT_TRUE(WaitFor([&] {
            const std::optional<CLUMDevice> device = Listed(Address(index));
            return device && device->IsDescriptionChanged();
        }));
        EXPECT_EQ(Listed(Address(index))->GetDescription(), text.toStdString());
        EXPECT_TRUE(field->GetStateA());
        EXPECT_EQ(field->palette().color(QPalette::Base), ToQColor(kChangedColor))
            << "a changed value shows in the changed colour";
        EXPECT_TRUE(WaitFor([&] { return frame->GetStatusBar()->GetDevicePaneState().pending; }));
        EXPECT_TRUE(Station(index).Send().Frames().empty()) << "nothing sent before Send";
        // The device still has the state it was created with, so this step fits only a device that
        // has not been sent anything yet.
        EXPECT_EQ(Station(index).Device().GetState().description,
                  sim::MakeProgramLoginState(kTypes[index]).description);
    }

    // The description of channels 1 and 2 in the attribute grid: the first cell clicked, the
    // second Shift-clicked, the text typed into the editor the first key opens, Enter.
    void EditTwoChannelsInGrid(std::size_t index, const QString& text)
    {
        CEditGrid* grid = First()->GetGridView()->GetGrid();
        ASSERT_NE(grid, nullptr);
        // The row is found by its attribute, which keeps the step independent of the order of the
        // rows.
        const long row = RowOf(grid, IDS_CHANNEL_DESCRIPTION);
        ASSERT_GE(row, 0);
        ASSERT_NO_FATAL_FAILURE(ClickCell(grid, 0, row));
        // The first click sets one end of the selection and this one extends it, so the typed text
        // applies to columns 0 and 1, which are channels 1 and 2.
        ASSERT_NO_FATAL_FAILURE(ClickCell(grid, 1, row, Qt::ShiftModifier));
        ASSERT_EQ(QApplication::focusWidget(), grid->GetArea())
            << "the click gave the grid the keyboard";
        TypeText(text);
        // No command opened the editor: the first typed character must have done so, without being
        // lost.
        ASSERT_TRUE(grid->IsEditing());
        PressKey(Qt::Key_Return);
        ASSERT_TRUE(WaitFor([&] { return !grid->IsEditing(); }));
        ASSERT_TRUE(WaitFor([&] {
            const std::optional<CLUMDevice> device = Listed(Address(index));
            return device && device->GetChannel(1)->IsDescriptionChanged();
        }));
        // One copy for the checks that follow, so that they see both channels at the same moment.
        const CLUMDevice device = *Listed(Address(index));
        for (std::size_t channel : {0u, 1u}) {
            EXPECT_EQ(device.GetChannel(channel)->GetDescription(), text.toStdString()) << channel;
            EXPECT_TRUE(device.GetChannel(channel)->IsDescriptionChanged()) << channel;
        }
        // The third channel was outside the selection and must not have taken the text.
        EXPECT_FALSE(device.GetChannel(2)->IsDescriptionChanged());
        // "110" stands for the first two channel cells in the changed colour and the third without
        // it.
        EXPECT_TRUE(WaitFor([&] { return ChannelCellsChanged(grid, row) == "110"; }))
            << ChannelCellsChanged(grid, row);
        EXPECT_EQ(grid->QuickGetText(1, row), text);
        EXPECT_TRUE(Station(index).Send().Frames().empty()) << "nothing sent before Send";
    }

    // Edit > Undo takes back the grid's edit of both channels as one step and leaves the
    // page's; Edit > Redo brings it back.
    void UndoAndRedo(std::size_t index, const QString& pageText, const QString& gridText)
    {
        CMainFrame* frame = First();
        CEditGrid* grid = frame->GetGridView()->GetGrid();
        const long row = RowOf(grid, IDS_CHANNEL_DESCRIPTION);
        // Nothing has been sent so far, so the state the device was created with is what Undo has
        // to bring back.
        const sim::SimDeviceState before = sim::MakeProgramLoginState(kTypes[index]);
        EXPECT_FALSE(CommandEnabled(frame, ID_EDIT_REDO));
        // The grid's edit came last and is therefore the first to be undone; the page's edit lies
        // below it in the history.
        ASSERT_TRUE(TriggerCommand(frame, ID_EDIT_UNDO));
        ASSERT_TRUE(WaitFor([&] { return ChannelCellsChanged(grid, row) == "000"; }))
            << ChannelCellsChanged(grid, row);
        // Copied again after each command, since a copy taken earlier would not show what Undo or
        // Redo did.
        CLUMDevice device = *Listed(Address(index));
        for (std::size_t channel : {0u, 1u}) {
            EXPECT_FALSE(device.GetChannel(channel)->IsDescriptionChanged()) << channel;
            EXPECT_EQ(device.GetChannel(channel)->GetDescription(),
                      before.channels[channel].description);
        }
        EXPECT_EQ(device.GetDescription(), pageText.toStdString()) << "the page's edit stays";
        EXPECT_TRUE(device.IsDescriptionChanged());
        EXPECT_TRUE(PageField(DevicePage(frame), CDlgDev::IDC_DESCRIPTION)->GetStateA());
        // The device stays pending after the Undo, because the page's description is still unsent.
        EXPECT_TRUE(frame->GetStatusBar()->GetDevicePaneState().pending);
        EXPECT_TRUE(CommandEnabled(frame, ID_EDIT_REDO));

        ASSERT_TRUE(TriggerCommand(frame, ID_EDIT_REDO));
        ASSERT_TRUE(WaitFor([&] { return ChannelCellsChanged(grid, row) == "110"; }))
            << ChannelCellsChanged(grid, row);
        device = *Listed(Address(index));
        for (std::size_t channel : {0u, 1u})
            EXPECT_EQ(device.GetChannel(channel)->GetDescription(), gridText.toStdString());
        EXPECT_EQ(grid->QuickGetText(0, row), gridText);
        // Redo has nothing left once the single undone step is back.
        EXPECT_FALSE(CommandEnabled(frame, ID_EDIT_REDO));
    }

    // Send All with the failing device answering NAK: the good device takes every change and
    // its pending marks clear; the failing one keeps all of its own.
    void SendAllWithOneFailing(std::size_t good, std::size_t failing, const QString& pageText,
                               const QString& gridText)
    {
        CMainFrame* frame = First();
        // The fault has to be in place before the dialog sends. It is limited to the failing
        // station, so the other one answers as usual.
        Station(failing).Send().AddFault(sim::SimSendFault::Status, sim::kAnyType, -1, 5);
        const std::string failingBefore = Station(failing).Device().GetState().description;
        std::map<std::uint32_t, QString> statuses;
        bool windowDisabled = false;
        ModalScript script;
        script.Then<CDlgSendChanges>([&](CDlgSendChanges* dialog) {
            // Noted from inside the dialog, because the window is enabled again by the time
            // TriggerCommand returns.
            windowDisabled = !frame->isEnabled();
            ASSERT_EQ(dialog->GetEntries().size(), 2u) << "both devices with changes are listed";
            // The box is cleared if it was ticked, so that the dialog stays open until its status
            // texts have been read.
            if (dialog->GetAutoCloseCheck()->isChecked())
                Click(dialog->GetAutoCloseCheck());
            Click(dialog->GetSendButton());
            // Both conditions are needed: the sending has ended, and the button has changed from
            // cancelling to closing.
            ASSERT_TRUE(WaitFor([dialog] {
                return !dialog->IsSending() &&
                       dialog->GetCancelButton()->text() == LoadQString(IDS_DONE_BUTTON);
            }));
            // The texts are copied while the dialog exists and filed by address, so the checks
            // below do not depend on the order of the rows.
            for (std::size_t row = 0; row < dialog->GetEntries().size(); ++row)
                statuses[dialog->GetEntries()[row]->GetDevice().GetIPAddress()] =
                    dialog->GetStatusText(static_cast<long>(row));
            Click(dialog->GetCancelButton());
        });
        ASSERT_TRUE(TriggerCommand(frame, ID_CHANGES_SEND_ALL));
        EXPECT_TRUE(script.AllAnswered());
        EXPECT_TRUE(windowDisabled) << "the main window waits while the dialog sends";
        EXPECT_TRUE(frame->isEnabled());
        EXPECT_EQ(statuses[Address(good)], LoadQString(IDS_COMPLETE));
        // Only the beginning is fixed; the rest of the text gives the reason.
        EXPECT_TRUE(statuses[Address(failing)].startsWith(QStringLiteral("Failed: ")))
            << statuses[Address(failing)].toStdString();

        // What the devices hold now.
        const sim::SimDeviceState sent = Station(good).Device().GetState();
        EXPECT_EQ(sent.description, pageText.toStdString());
        EXPECT_EQ(sent.channels[0].description, gridText.toStdString());
        EXPECT_EQ(sent.channels[1].description, gridText.toStdString());
        // The page's description and the two channel descriptions arrive together, three values in
        // one commit.
        EXPECT_EQ(Station(good).Send().Commits(), 1u);
        EXPECT_EQ(Station(failing).Send().Commits(), 0u);
        // Compared with the text read before the send: a refused device must not have taken over
        // part of the changes.
        EXPECT_EQ(Station(failing).Device().GetState().description, failingBefore);

        // The pending marks: cleared only where the device confirmed.
        const std::optional<CLUMDevice> goodNow = Listed(Address(good));
        // The marks are read from the list again, as the send changes the devices there and not a
        // copy held by the test.
        EXPECT_FALSE(goodNow->IsAnyChanged());
        EXPECT_EQ(goodNow->GetDescription(), pageText.toStdString());
        const std::optional<CLUMDevice> failingNow = Listed(Address(failing));
        EXPECT_TRUE(failingNow->IsDescriptionChanged());
        EXPECT_TRUE(frame->GetStatusBar()->GetDevicePaneState().pending)
            << "the window shows the failing device, still with its changes";
        EXPECT_TRUE(PageField(DevicePage(frame), CDlgDev::IDC_DESCRIPTION)->GetStateA());
        // Without this the station would go on refusing in the steps that follow.
        Station(failing).Send().ClearFaults();
    }

    // Download Firmware for the shown device: its type and row chosen, the image typed, Begin.
    void DownloadFirmware(std::size_t index)
    {
        CMainFrame* frame = First();
        // The image goes into a folder named after the device type, below the program's firmware
        // directory.
        const QString folder =
            QDir(QString::fromStdString(AppSettings().GetFirmwareFilesDirectory()))
                .filePath(QString::fromStdString(GetDeviceTypeName(kTypes[index])));
        // mkpath also succeeds when the folder exists already, so the step does not depend on who
        // made it.
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString image = QDir(folder).filePath(QStringLiteral("journey.bib"));
        ASSERT_TRUE(
            sim::WriteFirmwareFile(image.toStdString(), sim::MakeFirmwareImage(kImageSize)));
        QString status;
        ModalScript script;
        script.Then<CDlgDownload>([&](CDlgDownload* dialog) {
            EXPECT_EQ(dialog->GetDeviceType(), kTypes[index]);
            CQuickList* list = dialog->GetDeviceList();
            // The device is looked up in the dialog and then turned into its displayed position,
            // because selection and cell text go by the rows as shown.
            const int row = list->GetDisplayPosition(dialog->FindDevice(Address(index)));
            ASSERT_GE(row, 0);
            EXPECT_TRUE(list->IsRowSelected(row)) << "opened for the shown device";
            EXPECT_EQ(list->GetSelectedCount(), 1);
            ASSERT_TRUE(GiveFocus(dialog->GetFileCombo()->lineEdit()));
            TypeText(image);
            ASSERT_EQ(dialog->GetFileCombo()->currentText(), image);
            // A disabled button would ignore the click and leave the wait below to run out, so
            // this is checked first.
            ASSERT_TRUE(dialog->GetBeginButton()->isEnabled());
            Click(dialog->GetBeginButton());
            ASSERT_TRUE(WaitFor([dialog] {
                return !dialog->IsRunning() &&
                       dialog->GetCancelButton()->text() == LoadQString(IDS_DONE_BUTTON);
            }));
            // The text is fetched through the dialog's own callback: row and column go in and the
            // text comes back in the same structure.
            QuickListCellInfo cell;
            cell.row = row;
            cell.column = CDlgDownload::kColumnStatus;
            dialog->OnGetCellInfo(*list, cell);
            // Copied out before the click below closes the dialog.
            status = cell.text;
            Click(dialog->GetCancelButton());
        });
        ASSERT_TRUE(TriggerCommand(frame, ID_LUMO_DOWNLOAD_FIRMWARE));
        EXPECT_TRUE(script.AllAnswered());
        EXPECT_EQ(status, LoadQString(IDS_COMPLETE));
        const std::vector<sim::SimFirmwareUpload> uploads = Station(index).Firmware().Uploads();
        ASSERT_EQ(uploads.size(), 1u);
        EXPECT_TRUE(uploads[0].crcOk);
        // 64 * 1024 + 2 makes 65538 bytes.
        EXPECT_EQ(uploads[0].image.size(), kImageSize + 2) << "the image and its CRC";
        // The image must have reached the chosen device alone, so the other stations are checked
        // for uploads too.
        for (std::size_t other = 0; other < std::size(kTypes); ++other) {
            if (other != index) {
                EXPECT_TRUE(Station(other).Firmware().Uploads().empty()) << other;
            }
        }
    }

    // File > Save of one device into its folder, File > Load of that file into another: the
    // file's values become the other device's pending changes, sent nowhere.
    void SaveAndLoadIntoAnother(std::size_t from, std::size_t into, const QString& pageText,
                                const QString& gridText)
    {
        CMainFrame* frame = First();
        // Save works on the shown device, so the source has to be chosen first.
        ASSERT_NO_FATAL_FAILURE(ClickInTree(frame, Address(from)));
        // The folder is named after the device's address key; the save dialog is expected to open
        // there by itself.
        const QString folder =
            QDir(QString::fromStdString(AppSettings().GetDeviceFilesDirectory()))
                .filePath(QString::fromStdString(FormatAddressKey(Address(from))));
        const QString file = QDir(folder).filePath(QStringLiteral("journey.lmn"));
        {
            // The block ends this script before the next one is made, so each script's list of
            // seen dialogs holds one entry.
            ModalScript script;
            script.Choose(file);
            ASSERT_TRUE(TriggerCommand(frame, ID_FILE_SAVE));
            EXPECT_TRUE(script.AllAnswered());
            ASSERT_EQ(script.Seen().size(), 1u);
            EXPECT_EQ(script.Seen()[0].title, LoadQString(IDS_SETUP_SAVE_TITLE));
            EXPECT_EQ(script.Seen()[0].directory, folder) << "it opens in the device's folder";
        }
        ASSERT_TRUE(QFileInfo::exists(file));
        EXPECT_EQ(frame->windowTitle(), QStringLiteral("LUMOedit"));

        // From here on the window shows the target device, which is the one that Load fills.
        ASSERT_NO_FATAL_FAILURE(ConnectTo(into));
        // A baseline taken after connecting, so that the load can be shown to send nothing
        // whatever was sent earlier.
        const std::size_t framesBefore = Station(into).Send().Frames().size();
        // The title with the file name may be gone again before a wait could catch it, so the
        // changes of the title are recorded as they happen.
        std::vector<QString> titles;
        const QMetaObject::Connection watch =
            QObject::connect(frame, &QWidget::windowTitleChanged,
                             [&titles](const QString& title) { titles.push_back(title); });
        {
            ModalScript script;
            script.Choose(file);
            ASSERT_TRUE(TriggerCommand(frame, ID_FILE_LOAD));
            EXPECT_TRUE(script.AllAnswered()) << "nothing pending: no question first";
            ASSERT_EQ(script.Seen().size(), 1u);
            EXPECT_EQ(script.Seen()[0].title, LoadQString(IDS_SETUP_LOAD_TITLE));
        }
        // The title names the file until the next refresh of the connected device.
        EXPECT_TRUE(
            WaitFor([frame] { return frame->windowTitle() == QStringLiteral("LUMOedit"); }));
        // The handler refers to a local vector while the window lives on, so it has to be
        // disconnected before this method returns.
        QObject::disconnect(watch);
        ASSERT_FALSE(titles.empty());
        // The first recorded title must be the one with the file name; later ones come from
        // refreshes.
        EXPECT_EQ(titles.front().toStdString(),
                  QStringLiteral("LUMOedit - [%1]").arg(file).toStdString());
        const std::optional<CLUMDevice> loaded = Listed(Address(into));
        ASSERT_TRUE(loaded);
        // The file was saved from a device with another address, which must not replace the
        // target's own.
        EXPECT_EQ(loaded->GetIPAddress(), Address(into)) << "still itself";
        EXPECT_EQ(loaded->GetDescription(), pageText.toStdString());
        EXPECT_TRUE(loaded->IsDescriptionChanged());
        EXPECT_EQ(loaded->GetChannel(0)->GetDescription(), gridText.toStdString());
        EXPECT_TRUE(loaded->GetChannel(0)->IsDescriptionChanged());
        CDlgDev* page = DevicePage(frame);
        EXPECT_TRUE(WaitFor([&] { return PageText(page, CDlgDev::IDC_DESCRIPTION) == pageText; }));
        EXPECT_TRUE(PageField(page, CDlgDev::IDC_DESCRIPTION)->GetStateA());
        EXPECT_TRUE(frame->GetStatusBar()->GetDevicePaneState().pending);
        CEditGrid* grid = frame->GetGridView()->GetGrid();
        const long row = RowOf(grid, IDS_CHANNEL_DESCRIPTION);
        EXPECT_TRUE(WaitFor([&] { return ChannelCellsChanged(grid, row).starts_with("1"); }))
            << ChannelCellsChanged(grid, row);
        EXPECT_EQ(Station(into).Send().Frames().size(), framesBefore) << "loaded, not sent";

        // Ctrl+Z in the grid takes the whole load back as one step.
        ASSERT_TRUE(GiveFocus(grid->GetArea()));
        // The shortcut goes to the widget with the focus, which is why the grid was given the
        // keyboard just before.
        PressKey(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_TRUE(WaitFor([&] {
            const std::optional<CLUMDevice> device = Listed(Address(into));
            return device && !device->IsAnyChanged();
        }));
        // With the load undone, the listed device must again agree with what the fake device
        // really holds.
        EXPECT_EQ(Listed(Address(into))->GetDescription(),
                  Station(into).Device().GetState().description);
        EXPECT_TRUE(WaitFor([&] { return !frame->GetStatusBar()->GetDevicePaneState().pending; }));
        EXPECT_FALSE(PageField(page, CDlgDev::IDC_DESCRIPTION)->GetStateA());
        EXPECT_TRUE(WaitFor([&] { return ChannelCellsChanged(grid, row).starts_with("0"); }));
    }

    // File > New Window, then File > Exit: the question about the changes still pending, No
    // keeps the program, Yes ends it; every window logs out and the catalog stays on disk.
    void SecondWindowAndShutDown(std::size_t shownInFirst, std::size_t shownInSecond,
                                 const QString& pendingText)
    {
        CMainFrame* first = First();
        ASSERT_TRUE(TriggerCommand(first, ID_FILE_NEW_FRAME));
        ASSERT_EQ(App().GetFrameCount(), 2u);
        CMainFrame* second = nullptr;
        // With two windows open, the one that is not the first must be the new one.
        for (MessageSink* sink : App().Frames().GetFrames()) {
            if (sink != first)
                second = dynamic_cast<CMainFrame*>(sink);
        }
        ASSERT_NE(second, nullptr);
        EXPECT_TRUE(second->isVisible());
        EXPECT_EQ(second->windowTitle(), QStringLiteral("LUMOedit"));
        for (std::size_t index = 0; index < std::size(kTypes); ++index)
            EXPECT_NE(ItemOf(second, Address(index)), nullptr) << "the same catalog " << index;
        // Clicked directly and not through ConnectTo, which works on the first window and expects
        // a device without pending changes.
        ASSERT_NO_FATAL_FAILURE(ClickInTree(second, Address(shownInSecond)));
        ASSERT_TRUE(WaitFor([second] { return second->IsLoggedIn(); }));
        // The change the device refused is still pending, and this window shows it so.
        CDlgDev* page = DevicePage(second);
        EXPECT_TRUE(WaitFor([&] {
            return PageText(page, CDlgDev::IDC_DESCRIPTION) == pendingText;
        })) << PageText(page, CDlgDev::IDC_DESCRIPTION).toStdString();
        // The colour is checked in addition to the text, since the text alone would not tell a
        // pending change from a confirmed one.
        EXPECT_EQ(PageField(page, CDlgDev::IDC_DESCRIPTION)->palette().color(QPalette::Base),
                  ToQColor(kChangedColor));
        EXPECT_TRUE(second->GetStatusBar()->GetDevicePaneState().pending);

        // Earlier steps may have caused logouts too, so the counts are taken now and compared
        // after the exit.
        std::vector<std::uint32_t> logoutsBefore;
        for (std::size_t index = 0; index < std::size(kTypes); ++index)
            logoutsBefore.push_back(Station(index).Device().Actions().logouts);
        {
            ModalScript script;
            script.Answer(QMessageBox::No);
            ASSERT_TRUE(TriggerCommand(second, ID_APP_EXIT));
            // The question may appear after the command has returned, so it is waited for before
            // its text is read.
            ASSERT_TRUE(WaitFor([&] { return !script.Seen().empty(); }));
            EXPECT_TRUE(script.AllAnswered());
            EXPECT_EQ(script.Seen()[0].text, LoadQString(IDS_CHANGES_PENDING_ABORT_ALL));
            // Lets outstanding events run first, so that a window about to close in spite of the
            // No would be noticed.
            Settle();
            ASSERT_GE(App().GetFrameCount(), 1u) << "No keeps the program running";
        }
        // Taken from the list again, as the check above promises one remaining window but not
        // which.
        CMainFrame* last = dynamic_cast<CMainFrame*>(App().Frames().GetFrames().front());
        ASSERT_NE(last, nullptr);
        EXPECT_TRUE(last->isVisible());
        {
            ModalScript script;
            script.Answer(QMessageBox::Yes);
            ASSERT_TRUE(TriggerCommand(last, ID_APP_EXIT));
            // The windows may close after the command has returned, so the count is waited for
            // until none is left.
            ASSERT_TRUE(WaitFor([&] { return App().GetFrameCount() == 0; }));
            EXPECT_TRUE(script.AllAnswered());
        }
        // Called by hand once the windows are gone, because the test runs no main loop that would
        // do it. The code passed in must come back.
        EXPECT_EQ(App().ExitInstance(0), 0);
        // Checks the two devices that were shown at the exit, each against its own earlier count.
        for (const std::size_t shown : {shownInFirst, shownInSecond})
            EXPECT_GT(Station(shown).Device().Actions().logouts, logoutsBefore[shown])
                << "each window logged out of its device " << shown;
        // What the next start finds.
        const std::string catalog =
            ReadFile(CatalogFilePath(AppSettings().GetDeviceCatalogDirectory()));
        for (std::size_t index = 0; index < std::size(kTypes); ++index)
            EXPECT_NE(catalog.find(FormatIPAddress(Address(index))), std::string::npos) << index;
        // A fresh object on the same path, to read what was stored and not what the program still
        // has in memory.
        const SettingsProfile settings(environment.profilePath);
        // The address is kept as a signed int; the cast restores values above 0x7FFFFFFF, which
        // would otherwise read as negative.
        EXPECT_EQ(
            static_cast<std::uint32_t>(settings.GetInt(kSettingsDevicesSection, "LastDevice", 0)),
            Address(shownInFirst))
            << "the first window's device is shown first next time";
    }

    // --- what the person looks at ----------------------------------------------------------

    static std::string ReadFile(const std::string& path)
    {
        QFile file(QString::fromStdString(path));
        // A file that cannot be opened gives an empty string, in which the callers' searches find
        // nothing and so fail.
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return file.readAll().toStdString();
    }

    static long RowOf(CEditGrid* grid, std::uint32_t attribute)
    {
        // Returns the first row with the attribute, or -1 when the grid has none.
        for (long row = 0; row < grid->GetNumberRows(); ++row) {
            if (grid->GetRowAttributeId(row) == attribute)
                return row;
        }
        return -1;
    }

    // "1" for each of the first three channel cells of the row shown in the changed colour.
    static std::string ChannelCellsChanged(CEditGrid* grid, long row)
    {
        std::string marks;
        for (int col = 0; col < 3; ++col) {
            // A new cell for each column, so that nothing from the previous one can be taken for
            // this one's colour.
            CGridCell cell;
            grid->GetCell(col, row, &cell);
            marks += cell.GetBackColor() == kChangedColor ? '1' : '0';
        }
        return marks;
    }

    static void ClickCell(CEditGrid* grid, int col, long row,
                          Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        GridRect rect;
        // A result of 0 means that the rectangle was filled in; without it the point below would
        // be meaningless.
        ASSERT_EQ(grid->GetCellRect(col, row, &rect), 0);
        // The middle of the cell: edges at 100 and 180 give 140.
        const QPoint at((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
        ASSERT_TRUE(grid->GetArea()->rect().contains(at)) << "the cell is in view";
        Click(grid->GetArea(), at, modifiers);
    }

    static bool CommandEnabled(CMainFrame* frame, std::uint32_t command)
    {
        // An action is only as current as the last update, so the states are refreshed before one
        // is read.
        frame->UpdateCommandUI();
        QAction* action = frame->GetAction(command);
        return action && action->isEnabled();
    }

    static QTreeWidgetItem* ItemOf(CMainFrame* frame, std::uint32_t address)
    {
        // Walks the tree depth first and stops at the first item whose node has the address as its
        // key; null when there is none.
        return frame->GetTreeView()->ForEachItem(
            nullptr,
            [address](QTreeWidgetItem* item) {
                const CLUMONode* node = CLumeditTreeView::NodeOfItem(item);
                // An item may have no node, so the pointer is tested before its key is read.
                return node != nullptr && node->GetKey() == address;
            },
            CLUMONode::kDepthFirst | CLUMONode::kFirstMatch);
    }

    static CDlgDev* DevicePage(CMainFrame* frame)
    {
        return dynamic_cast<CDlgDev*>(frame->GetFormView()->GetPage(FormPage::kDevice));
    }

    static CEditEx* PageField(QWidget* page, int id)
    {
        // Null when the control is missing or is not a CEditEx.
        return dynamic_cast<CEditEx*>(FindControl(page, id));
    }

    static QString PageText(QWidget* page, int id)
    {
        auto* field = qobject_cast<QLineEdit*>(FindControl(page, id));
        // A missing field gives a text such as "<no field 1001>", so that a comparison fails with
        // a readable reason and not with a crash.
        return field ? field->text() : QStringLiteral("<no field %1>").arg(id);
    }

    // A command as chosen from the menu: only when the window shows it enabled.
    static bool TriggerCommand(CMainFrame* frame, std::uint32_t command)
    {
        frame->UpdateCommandUI();
        QAction* action = frame->GetAction(command);
        if (!action || !action->isEnabled())
            return false;
        // Runs the command's handler before it returns, including a modal dialog opened there,
        // which a script has to answer.
        action->trigger();
        // Works off what the command has posted, so the caller sees more than its immediate
        // effect.
        QApplication::processEvents();
        return true;
    }

private:
    std::unique_ptr<test::XdgSandbox> xdg_;
    test::LeasedServers<sim::SimStation> stations_;
    // Declared last and therefore destroyed first, before the stations and the sandbox it uses;
    // TearDown keeps the same order.
    std::unique_ptr<CLumeditApp> app_;
};

// The steps form a chain and cannot be reordered: each starts from the windows, pending changes
// and device contents that the earlier ones left behind.
TEST_F(JourneyTest, FromStartToShutDown)
{
    ASSERT_NO_FATAL_FAILURE(StartTheProgram());
    for (std::size_t index = 0; index < std::size(kTypes); ++index) {
        SCOPED_TRACE(index);
        ASSERT_NO_FATAL_FAILURE(AddByAddress(index));
    }
    ASSERT_NO_FATAL_FAILURE(ConnectTo(0));
    const QString pageText = QStringLiteral("Front of house");
    const QString gridText = QStringLiteral("Stage left");
    ASSERT_NO_FATAL_FAILURE(EditDescriptionOnPage(0, pageText));
    ASSERT_NO_FATAL_FAILURE(EditTwoChannelsInGrid(0, gridText));
    // Ends with the Redo, so both the page's text and the grid's text are pending again for the
    // send below.
    ASSERT_NO_FATAL_FAILURE(UndoAndRedo(0, pageText, gridText));

    // A second device with a change of its own, which it will refuse.
    const QString otherText = QStringLiteral("Monitor world");
    // Moving on leaves the changes of device 0 pending in the list, which is how Send All comes to
    // find two devices.
    ASSERT_NO_FATAL_FAILURE(ConnectTo(1));
    ASSERT_NO_FATAL_FAILURE(EditDescriptionOnPage(1, otherText));
    ASSERT_NO_FATAL_FAILURE(SendAllWithOneFailing(0, 1, pageText, gridText));

    ASSERT_NO_FATAL_FAILURE(ConnectTo(2));
    ASSERT_NO_FATAL_FAILURE(DownloadFirmware(2));
    // Device 0 has confirmed its changes by now, so the saved file carries both texts. The load is
    // undone within the step, which leaves device 2 without pending changes.
    ASSERT_NO_FATAL_FAILURE(SaveAndLoadIntoAnother(0, 2, pageText, gridText));
    // The first window still shows device 2. The second gets device 1, whose refused text is the
    // change the exit question is about.
    ASSERT_NO_FATAL_FAILURE(SecondWindowAndShutDown(2, 1, otherText));
}

} // namespace
} // namespace lumo::e2e

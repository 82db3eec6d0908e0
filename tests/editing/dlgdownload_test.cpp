// The firmware download dialog end to end against fake devices: devices of one type, the image
// checks before anything is sent, downloads with progress, a refused login retried with a typed
// login for that device only, the question after a failure, Stop and closing while the worker
// runs, auto-close, the file history per type and the order of the address column.
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include "comm/firmwareimage.h"
#include "controls/comboex.h"
#include "controls/editnc.h"
#include "controls/historycombo.h"
#include "controls/loadqstring.h"
#include "controls/quicklist.h"
#include "editing/dlgdevicelogin.h"
#include "editing/dlgdownload.h"
#include "editing/senddialogs_fixture.h"
#include "model/devicetypes.h"
#include "model/ipaddress.h"
#include "model/lumsettings.h"
#include "platform/clock.h"
#include "platform/profile.h"
#include "res/stringids.h"
#include "res/stringtable.h"
#include "sim/simfirmware.h"
#include "sim/simfirmwareimage.h"
#include "support/loopbacklease.h"
#include "support/waitlimits.h"
#include "support/watchedfifo.h"

namespace lumo::test {
namespace {

// Runs firmware downloads from the dialog to fake devices on loopback addresses and checks both
// ends: the cells and buttons the user sees and the uploads a server recorded. The fixture
// supplies a scratch directory with a good image, an empty profile and the simulators; tests put
// devices into the global list before opening the dialog on it. Begin checks the image and starts
// a worker, so tests then wait on dialog state while events are processed. Prompts that come up
// during a run need their answer arranged before Begin is clicked. The fixture empties the global
// list after each test.
constexpr std::size_t kImageSize = 64 * 1024;

// A fake device with its firmware server. Members are destroyed in reverse order, so the server
// goes first, then the device it refers to, and the address lease last.
struct FirmwareSim
{
    explicit FirmwareSim(std::uint8_t type = 0) : device(sim::MakeSampleState(type)) {}
    std::uint32_t Start()
    {
        // The server is started as part of finding the address, so the lease is for the address it
        // listens on.
        lease = AllocateLoopbackAddress([this](std::uint32_t a) { return server.Start(a); });
        return lease.Address();
    }
    LoopbackLease lease;
    sim::SimDevice device;
    // Built from a reference to the device, which therefore has to be declared above it.
    sim::SimFirmwareServer server{device};
};

// Every test gets a new scratch directory, profile and settings; the device list alone is global
// and needs clearing by hand.
class DownloadDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(scratch_.Path().empty());
        // Points the settings at the scratch directory, so the dialog does not look for firmware
        // in a directory of the machine running the tests.
        settings_.SetFirmwareFilesDirectory(scratch_.Path().string());
        imagePath_ = WriteFile("lumo.bib", sim::MakeFirmwareImage(kImageSize));
    }
    // The global list outlives the fixture. Devices left in it would turn up as rows in the next
    // test's dialog.
    void TearDown() override { GlobalDeviceList().DeleteAll(); }

    // A failed write is recorded but the path is returned all the same, so look for this failure
    // first when a later check fails too.
    std::string WriteFile(const std::string& name, const std::vector<std::uint8_t>& bytes)
    {
        const std::string path = (scratch_.Path() / name).string();
        EXPECT_TRUE(sim::WriteFirmwareFile(path, bytes));
        return path;
    }

    // The reference stays good when more simulators are started: the vector holds pointers, and
    // growing it moves those and not the simulators.
    FirmwareSim& StartSim(std::uint8_t type = 0)
    {
        sims_.push_back(std::make_unique<FirmwareSim>(type));
        // EXPECT and not ASSERT, because ASSERT needs a function that returns void.
        EXPECT_NE(sims_.back()->Start(), 0u);
        return *sims_.back();
    }

    // Devices must be in the global list before this call. With an address the dialog opens on
    // that device's type with its row selected; tests without one choose the rows themselves.
    std::unique_ptr<CDlgDownload> Open(std::uint32_t address = 0)
    {
        auto dialog =
            std::make_unique<CDlgDownload>(address, GlobalDeviceList(), profile_, settings_);
        dialog->show();
        return dialog;
    }

    // Selects by display row, which covers the devices of the type now shown and no others.
    static void SelectAll(CDlgDownload& dialog)
    {
        for (int row = 0; row < dialog.GetDeviceList()->GetItemCount(); ++row)
            dialog.GetDeviceList()->SetRowSelected(row, true);
    }

    // Sets the text as if typed, so no file picker opens and the history stays as it is.
    static void Choose(CDlgDownload& dialog, const std::string& path)
    {
        dialog.GetFileCombo()->setEditText(QString::fromStdString(path));
    }

    // Asks the dialog for a cell the way the list does: row and column go in, the dialog fills in
    // the rest. The device is found by address and its id turned into a display position, so the
    // answer is right in any sort order.
    static QuickListCellInfo Cell(CDlgDownload& dialog, std::uint32_t address, int column)
    {
        QuickListCellInfo cell;
        cell.row = dialog.GetDeviceList()->GetDisplayPosition(dialog.FindDevice(address));
        cell.column = column;
        dialog.OnGetCellInfo(*dialog.GetDeviceList(), cell);
        return cell;
    }

    // Compares the status text shown to the user, so the test waits for the same sign of progress
    // that a user would see.
    static bool Authenticating(CDlgDownload& dialog, std::uint32_t address)
    {
        return Cell(dialog, address, CDlgDownload::kColumnStatus).text ==
               LoadQString(IDS_AUTHENTICATING);
    }

    // Asks for both: no run in progress and a Cancel button that can be pressed again.
    static bool Finished(const CDlgDownload& dialog)
    {
        return !dialog.IsRunning() && dialog.GetCancelButton()->isEnabled();
    }

    ScratchDirectory scratch_{"lumo-download"};
    std::string imagePath_;
    MemoryProfile profile_;
    CLumSettings settings_;
    std::vector<std::unique_ptr<FirmwareSim>> sims_;
};

TEST_F(DownloadDialogTest, OpensOnTheDevicesTypeAndBeginsOnlyWithAFile)
{
    // One device of type 0 and two of type 2, so opening on the last has to give two rows with one
    // of them selected.
    AddListedDevice(0x0A000001, 0, "admin", "secret");
    AddListedDevice(0x0A000002, 2, "admin", "secret");
    AddListedDevice(0x0A000003, 2, "admin", "secret");
    const auto dialog = Open(0x0A000003);
    EXPECT_EQ(dialog->GetDeviceType(), 2);
    EXPECT_EQ(dialog->GetTypeCombo()->currentData().toUInt(), 2u);
    ASSERT_EQ(dialog->GetDeviceList()->GetItemCount(), 2);
    EXPECT_EQ(dialog->GetDeviceList()->GetSelectedCount(), 1);
    EXPECT_TRUE(dialog->GetDeviceList()->IsRowSelected(
        dialog->GetDeviceList()->GetDisplayPosition(dialog->FindDevice(0x0A000003))));

    struct Case
    {
        std::string path;
        bool begin;
    };
    // No path, a directory, a missing file and a real one. The good path stands last so that Begin
    // is enabled when the row is deselected next, and the selection alone can turn it off.
    const Case cases[] = {
        {"", false},
        {scratch_.Path().string(), false},
        {(scratch_.Path() / "missing.bib").string(), false},
        {imagePath_, true},
    };
    for (const Case& c : cases) {
        Choose(*dialog, c.path);
        EXPECT_EQ(dialog->GetBeginButton()->isEnabled(), c.begin) << c.path;
    }
    dialog->GetDeviceList()->SetRowSelected(
        dialog->GetDeviceList()->GetDisplayPosition(dialog->FindDevice(0x0A000003)), false);
    EXPECT_FALSE(dialog->GetBeginButton()->isEnabled()) << "no device selected";

    dialog->GetTypeCombo()->setCurrentIndex(0);
    // Setting the index in code does not emit activated, which Qt keeps for a choice by the user,
    // so the test emits it.
    emit dialog->GetTypeCombo()->activated(0);
    EXPECT_EQ(dialog->GetDeviceType(), 0);
    EXPECT_EQ(dialog->GetDeviceList()->GetItemCount(), 1);
    // The file chosen for type 2 must not stay in the field when the type changes.
    EXPECT_TRUE(dialog->GetFileCombo()->currentText().isEmpty());
}

TEST_F(DownloadDialogTest, DownloadsToTwoDevicesRetryingARefusedLoginForThatDeviceOnly)
{
    FirmwareSim& refusing = StartSim();
    FirmwareSim& other = StartSim();
    // The first device's stored login is wrong; the second device has a login of its own.
    AddListedDevice(refusing.lease.Address(), 0, "admin", "wrong");
    // The second device gets an account of its own. If the login typed for the first were carried
    // over, its upload record would show "admin" instead of "installer".
    other.device.Modify([](sim::SimDeviceState& state) {
        state.accounts[2].user = "installer";
        state.accounts[2].password = "firmware";
        state.accounts[2].rights = 0x8004;
    });
    AddListedDevice(other.lease.Address(), 0, "installer", "firmware");
    const auto dialog = Open(refusing.lease.Address());
    int asked = 0;
    bool listFree = false;
    CDlgDownload* owner = dialog.get();
    const QString refusal =
        QStringLiteral("The device %1 refused the login: authentication failed.")
            .arg(QString::fromStdString(FormatIPAddress(refusing.lease.Address())));
    // Set up before Begin, because the login question comes in the middle of the run, while the
    // test is waiting.
    WhenModal([&asked, &listFree, owner, &refusal](QWidget* modal) {
        // The worker must be able to reach the working copies while the user types.
        std::thread([&] {
            // Tried from a second thread, since a lock that its owner may take again would tell
            // this thread nothing. The join makes the result ready to read.
            listFree = owner->GetWorkingList().GetLock().TryLock();
            if (listFree)
                owner->GetWorkingList().GetLock().Unlock();
        }).join();
        auto* login = qobject_cast<CDlgDeviceLogin*>(modal);
        // Leaves just this handler when it fails; the test itself goes on and then finds that
        // nobody was asked.
        ASSERT_NE(login, nullptr);
        ++asked;
        EXPECT_FALSE(login->GetSaveButton()->isVisible()) << "nothing is stored from here";
        EXPECT_TRUE(login->GetNoticeLabel()->isVisible()) << "the user learns why";
        EXPECT_EQ(login->GetNoticeLabel()->text(), refusal);
        // The dialog opens with the stored name, so the password is the one part left to correct.
        EXPECT_EQ(login->GetUserField()->text(), QStringLiteral("admin"));
        login->GetPasswordField()->setText(QStringLiteral("secret"));
        login->accept();
    });
    int progressBars = 0;
    SelectAll(*dialog);
    Choose(*dialog, imagePath_);
    ASSERT_TRUE(dialog->GetBeginButton()->isEnabled());
    // The rows are done in list order: the refusing device first.
    ASSERT_EQ(dialog->GetDeviceList()->GetRowId(0), dialog->FindDevice(refusing.lease.Address()));

    dialog->GetBeginButton()->click();
    // Checked right after the click, with no wait: Begin has switched the dialog over by the time
    // it returns.
    EXPECT_TRUE(dialog->IsRunning());
    EXPECT_EQ(dialog->GetCancelButton()->text(), LoadQString(IDS_STOP_BUTTON));
    EXPECT_FALSE(dialog->GetBeginButton()->isEnabled());
    EXPECT_FALSE(dialog->GetTypeCombo()->isEnabled());
    // The condition also counts the progress bars it sees at each poll. The sum is a number of
    // sightings, not of devices, and is compared with zero alone.
    ASSERT_TRUE(WaitUntil([&] {
        for (std::uint32_t a : {refusing.lease.Address(), other.lease.Address()})
            progressBars += Cell(*dialog, a, CDlgDownload::kColumnStatus).HasProgressBar();
        return dialog->GetCancelButton()->text() == LoadQString(IDS_DONE_BUTTON);
    }));

    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(listFree) << "the working list is not locked while Change User is open";
    const auto first = refusing.server.Uploads();
    // Two connections to the first device: one refused for its login and one complete with the
    // typed password. The size must be right before the entries are read.
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].user, "admin");
    EXPECT_EQ(first[0].password, "wrong");
    EXPECT_EQ(first[0].answers, std::vector<std::uint32_t>{kFirmwareBadLogin});
    EXPECT_EQ(first[1].password, "secret");
    EXPECT_TRUE(first[1].crcOk);
    const auto second = other.server.Uploads();
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].user, "installer") << "the next device is started with its own login";
    EXPECT_TRUE(second[0].crcOk);
    // 64 * 1024 + 2 = 65538 bytes arrive, two more than the size asked of MakeFirmwareImage.
    EXPECT_EQ(second[0].image.size(), kImageSize + 2);
    EXPECT_GT(progressBars, 0) << "a progress bar was shown while sending";
    // The bars have to disappear at the end, for the retried device as well as for the other.
    for (std::uint32_t a : {refusing.lease.Address(), other.lease.Address()}) {
        const QuickListCellInfo status = Cell(*dialog, a, CDlgDownload::kColumnStatus);
        EXPECT_EQ(status.text.toStdString(), LoadStr(IDS_COMPLETE));
        EXPECT_FALSE(status.HasProgressBar());
    }
    EXPECT_TRUE(dialog->isVisible()) << "auto-close is off";
    EXPECT_TRUE(dialog->GetTypeCombo()->isEnabled());
}

TEST_F(DownloadDialogTest, ABadImageIsRefusedBeforeAnythingIsSent)
{
    FirmwareSim& sim = StartSim();
    AddListedDevice(sim.lease.Address(), 0, "admin", "secret");
    std::vector<std::uint8_t> bad = sim::MakeFirmwareImage(kImageSize);
    // XOR with 0xFF turns every bit of one byte, so the content surely differs while the length
    // stays the same.
    bad[100] ^= 0xFF;
    const std::string badPath = WriteFile("bad.bib", bad);
    const auto dialog = Open(sim.lease.Address());
    Choose(*dialog, badPath);
    dialog->GetBeginButton()->click();

    // No wait is needed: the image is checked during the click, so the refusal is already on show
    // and no worker was started.
    EXPECT_FALSE(dialog->IsRunning());
    EXPECT_EQ(dialog->GetQueueLength(), 0u);
    EXPECT_EQ(Cell(*dialog, sim.lease.Address(), CDlgDownload::kColumnStatus).text.toStdString(),
              "Failed: " + std::string(LoadStr(kImageBadChecksum)));
    // Lets anything still posted run first, so an upload started late would not escape the next
    // check.
    QCoreApplication::processEvents();
    EXPECT_TRUE(sim.server.Uploads().empty());
}

// A FIFO as the image would hold the dialog until some writer came: it is refused unopened.
TEST_F(DownloadDialogTest, AFifoIsRefusedWithoutWaitingForIt)
{
    FirmwareSim& sim = StartSim();
    AddListedDevice(sim.lease.Address(), 0, "admin", "secret");
    WatchedFifo fifo((scratch_.Path() / "fifo.bib").string());
    // Without the FIFO the path would be a missing file and the test would prove nothing.
    ASSERT_TRUE(fifo.Made());
    const auto dialog = Open(sim.lease.Address());
    Choose(*dialog, fifo.Path());
    // A FIFO exists and is no directory, so the path passes the check that enables Begin. The
    // refusal comes after the click.
    ASSERT_TRUE(dialog->GetBeginButton()->isEnabled());
    dialog->GetBeginButton()->click();

    // Nobody writes to the FIFO, so opening it for reading in the usual way would block; this
    // tells that no such reader turned up.
    EXPECT_FALSE(fifo.ReaderWaited());
    EXPECT_FALSE(dialog->IsRunning());
    EXPECT_EQ(Cell(*dialog, sim.lease.Address(), CDlgDownload::kColumnStatus).text.toStdString(),
              "Failed: " + std::string(LoadStr(kImageSpecialFile)));
    QCoreApplication::processEvents();
    EXPECT_TRUE(sim.server.Uploads().empty());
}

TEST_F(DownloadDialogTest, AFailureAsksWhetherToCancelTheRest)
{
    // The same failure is answered once with Yes and once with No. After Yes the two other devices
    // get no upload, after No each gets one.
    for (const bool cancelRest : {true, false}) {
        SCOPED_TRACE(cancelRest ? "Yes" : "No");
        // The list and the simulators belong to the whole test, so the second round first clears
        // away the devices of the first.
        GlobalDeviceList().DeleteAll();
        sims_.clear();
        sim::SimFirmwareFaults hangUp;
        // The first device hangs up after the header. That is a failure a new login cannot mend,
        // so the question about the rest comes up.
        hangUp.closeAfterHeader = true;
        FirmwareSim& failing = StartSim();
        failing.server.SetFaults(hangUp);
        FirmwareSim& second = StartSim();
        FirmwareSim& third = StartSim();
        for (FirmwareSim* s : {&failing, &second, &third})
            AddListedDevice(s->lease.Address(), 0, "admin", "secret");
        const auto dialog = Open();
        // Clicks only when the box is off. Both rounds share the same settings, so it may already
        // be on, and a second click would switch it off.
        if (!dialog->GetAutoCloseCheck()->isChecked())
            dialog->GetAutoCloseCheck()->click();
        SelectAll(*dialog);
        Choose(*dialog, imagePath_);
        QString question;
        // The answer is arranged before Begin, and the text of the box is kept so that the address
        // in it can be checked later.
        AnswerMessageBox(cancelRest ? QMessageBox::Yes : QMessageBox::No, &question);
        dialog->GetBeginButton()->click();
        // Waiting for Finished alone could end before any box came up; the stored question shows
        // that the failure was reached.
        ASSERT_TRUE(WaitUntil([&] { return !question.isEmpty() && Finished(*dialog); }));
        // After No the run goes on to its end and auto-close hides the dialog, which takes its own
        // wait.
        if (!cancelRest) {
            ASSERT_TRUE(WaitUntil([&] { return !dialog->isVisible(); }));
            // The dialog may learn of the last upload before the fake device has noted it.
            for (FirmwareSim* s : {&second, &third})
                ASSERT_TRUE(s->server.WaitForFinished(1, test::kEventWaitMs));
        }
        EXPECT_TRUE(
            question.contains(QString::fromStdString(FormatIPAddress(failing.lease.Address()))));
        EXPECT_EQ(second.server.Uploads().size(), cancelRest ? 0u : 1u);
        EXPECT_EQ(third.server.Uploads().size(), cancelRest ? 0u : 1u);
        if (cancelRest) {
            // The failed device has left the queue: three were begun, two remain.
            EXPECT_EQ(dialog->GetQueueLength(), 2u) << "the rest stays queued until Begin";
            EXPECT_EQ(dialog->GetCancelButton()->text(), LoadQString(IDS_CANCEL));
            EXPECT_TRUE(dialog->isVisible()) << "a failed last device keeps the dialog open";
            EXPECT_TRUE(Cell(*dialog, failing.lease.Address(), CDlgDownload::kColumnStatus)
                            .text.startsWith(QStringLiteral("Failed: ")));
        } else {
            EXPECT_EQ(dialog->result(), QDialog::Accepted)
                << "auto-close after the last device succeeded, an earlier one failing";
        }
    }
}

TEST_F(DownloadDialogTest, StopAbortsAndClosingWhileTheWorkerRunsJoinsIt)
{
    FirmwareSim& sim = StartSim();
    sim::SimFirmwareFaults silent;
    // The device takes the header and then says nothing, which holds the worker in the login step
    // for as long as the test needs.
    silent.silentAfterHeader = true;
    sim.server.SetFaults(silent);
    AddListedDevice(sim.lease.Address(), 0, "admin", "secret");
    {
        // This dialog is stopped by its button and destroyed idle at the end of the block. The one
        // after it is destroyed in the middle of a run.
        const auto dialog = Open(sim.lease.Address());
        Choose(*dialog, imagePath_);
        dialog->GetBeginButton()->click();
        // Stop is pressed once the worker is known to be waiting for the device, so it has to
        // break off a wait in progress.
        ASSERT_TRUE(WaitUntil([&] { return Authenticating(*dialog, sim.lease.Address()); }));
        dialog->GetCancelButton()->click();
        EXPECT_TRUE(dialog->isVisible()) << "Stop does not close";
        // The click just asks the worker to stop, so the end of the run has to be waited for.
        ASSERT_TRUE(WaitUntil([&] { return Finished(*dialog); }));
        EXPECT_EQ(
            Cell(*dialog, sim.lease.Address(), CDlgDownload::kColumnStatus).text.toStdString(),
            "Failed: " + LoadQString(IDS_ABORTED_BY_USER).toStdString());
        EXPECT_EQ(dialog->GetCancelButton()->text(), LoadQString(IDS_CANCEL));
    }
    auto dialog = Open(sim.lease.Address());
    Choose(*dialog, imagePath_);
    dialog->GetBeginButton()->click();
    ASSERT_TRUE(WaitUntil([&] { return Authenticating(*dialog, sim.lease.Address()); }));
    dialog.reset(); // the worker stops and is joined; nothing it posts arrives anywhere
    // Runs the event loop once more, so a message still addressed to the destroyed dialog would
    // come to light here.
    QCoreApplication::processEvents();
}

TEST_F(DownloadDialogTest, KeepsAFileHistoryPerDeviceType)
{
    AddListedDevice(0x0A000001, 0, "admin", "secret");
    const std::string other = WriteFile("other.bib", sim::MakeFirmwareImage(kImageSize));
    {
        const auto dialog = Open(0x0A000001);
        // The other file enters the history first, so the order found later comes from Begin
        // putting its own file on top.
        dialog->GetFileCombo()->AddHistoryItem(QString::fromStdString(other));
        Choose(*dialog, imagePath_);
        dialog->GetDeviceList()->SetRowSelected(0, true);
        // Begin saves the history with the file used at its top (the image goes to a device
        // that is not there; it fails later, which does not matter here).
        dialog->GetBeginButton()->click();
        ASSERT_TRUE(WaitUntil([&] { return Finished(*dialog); }));
        dialog->GetTypeCombo()->setCurrentIndex(2);
        // As with a user's choice, this signal makes the dialog load the history of the new type.
        emit dialog->GetTypeCombo()->activated(2);
        EXPECT_EQ(dialog->GetFileCombo()->count(), 0) << "type 2 has no history yet";
        dialog->GetTypeCombo()->setCurrentIndex(0);
        emit dialog->GetTypeCombo()->activated(0);
        // Coming back to type 0 has to bring its two files again. The count is asserted because
        // the items are read by index.
        ASSERT_EQ(dialog->GetFileCombo()->count(), 2);
        EXPECT_EQ(dialog->GetFileCombo()->itemText(0).toStdString(), imagePath_);
        EXPECT_EQ(dialog->GetFileCombo()->itemText(1).toStdString(), other);
    }
    // The entries lie in the profile under the name of the device type, newest first, joined by a
    // bar.
    EXPECT_EQ(profile_.GetString(CHistoryCombo::kHistorySection, GetDeviceTypeName(0), ""),
              imagePath_ + "|" + other);
}

// Keyboard alone: Tab reaches every control once, in the order they stand, the file combo's
// folder button right after the combo; Shift+Tab goes back the same way; Space on the button
// browses for the file.
TEST_F(DownloadDialogTest, TabReachesEveryControlInOrderAndSpaceBrowses)
{
    AddListedDevice(0x0A000001, 0, "admin", "secret");
    const auto dialog = Open(0x0A000001);
    // Begin is enabled only with a usable file, and Tab passes over a disabled button.
    Choose(*dialog, imagePath_);
    dialog->activateWindow();
    // focusWidget reports nothing unless one of the application's windows is active.
    QApplication::setActiveWindow(dialog.get());
    CHistoryCombo* file = dialog->GetFileCombo();
    // The folder button is an action in the combo's toolbar; the keyboard focus goes to the widget
    // the toolbar made for it.
    QWidget* browse =
        file->GetToolbar()->widgetForAction(file->GetButton(CHistoryCombo::ID_HISTORY_BROWSE));
    ASSERT_NE(browse, nullptr);
    // Seven controls in eight entries: the type combo stands at both ends, so the walk must close
    // its circle and not end at Cancel.
    const std::vector<QWidget*> stops{dialog->GetTypeCombo(),
                                      dialog->GetDeviceList(),
                                      file,
                                      browse,
                                      dialog->GetAutoCloseCheck(),
                                      dialog->GetBeginButton(),
                                      dialog->GetCancelButton(),
                                      dialog->GetTypeCombo()};
    // Compares class and object name instead of pointers, so a failure prints which control was
    // reached. A null focus becomes "none".
    const auto names = [](const std::vector<QWidget*>& widgets) {
        std::vector<std::string> named;
        for (const QWidget* widget : widgets)
            named.push_back(widget ? std::string(widget->metaObject()->className()) + " " +
                                         widget->objectName().toStdString()
                                   : "none");
        return named;
    };
    // Tab moves the focus on key down, so the release goes to whichever widget has the focus by
    // then, as with a real keyboard.
    const auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* focus = QApplication::focusWidget();
        QKeyEvent down(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(focus, &down);
        QKeyEvent up(QEvent::KeyRelease, key, modifiers);
        QApplication::sendEvent(QApplication::focusWidget(), &up);
    };
    dialog->GetTypeCombo()->setFocus(Qt::TabFocusReason);
    std::vector<QWidget*> reached{QApplication::focusWidget()};
    for (std::size_t step = 1; step < stops.size(); ++step) {
        press(Qt::Key_Tab);
        reached.push_back(QApplication::focusWidget());
    }
    EXPECT_EQ(names(reached), names(stops));
    // Starts where the first walk ended, on the type combo again, so the way back is the same list
    // reversed.
    std::vector<QWidget*> back{QApplication::focusWidget()};
    for (std::size_t step = 1; step < stops.size(); ++step) {
        // Qt reports Shift+Tab as a key of its own, Key_Backtab.
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        back.push_back(QApplication::focusWidget());
    }
    EXPECT_EQ(names(back), names(std::vector<QWidget*>(stops.rbegin(), stops.rend())));

    const std::string other = WriteFile("other.bib", sim::MakeFirmwareImage(kImageSize));
    bool asked = false;
    // Queued before Space is pressed, because the picker runs its own event loop inside that key
    // press. The timer fires there, while the picker is the active modal widget.
    QTimer::singleShot(0, [&] {
        auto* picker = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(picker, nullptr);
        asked = true;
        picker->selectFile(QString::fromStdString(other));
        // Called through QDialog because QFileDialog makes accept protected; the call is virtual
        // and still reaches the picker's own version.
        static_cast<QDialog*>(picker)->accept();
    });
    browse->setFocus(Qt::TabFocusReason);
    // A button acts on Space when the key is released, which the helper sends as well.
    press(Qt::Key_Space);
    EXPECT_TRUE(asked);
    EXPECT_EQ(file->currentText().toStdString(), other);
}

// A path is stored in the file history joined with "|" to the others: a path with a bar goes to
// the devices all the same, but not into the history, which keeps its entries whole.
TEST_F(DownloadDialogTest, AFileWithABarIsSentButNotKeptInTheHistory)
{
    AddListedDevice(0x0A000001, 0, "admin", "secret");
    const std::string barred = WriteFile("lumo|2.bib", sim::MakeFirmwareImage(kImageSize));
    const auto dialog = Open(0x0A000001);
    // One good entry is already there, so the check at the end can tell a history left whole from
    // one that was never written.
    dialog->GetFileCombo()->AddHistoryItem(QString::fromStdString(imagePath_));
    Choose(*dialog, barred);
    ASSERT_TRUE(dialog->GetBeginButton()->isEnabled());
    dialog->GetBeginButton()->click();
    EXPECT_TRUE(dialog->IsRunning()) << "sent (to a device that is not there)";
    ASSERT_TRUE(WaitUntil([&] { return Finished(*dialog); }));
    // Neither the barred path nor a piece of it, such as one ending in "lumo" or the remaining
    // "2.bib", may appear beside the old entry.
    EXPECT_EQ(profile_.GetString(CHistoryCombo::kHistorySection, GetDeviceTypeName(0), ""),
              imagePath_);
}

TEST_F(DownloadDialogTest, ShowsEachDeviceWithItsCatalogPicture)
{
    // Both devices have type 4, so the two pictures can differ by presence alone.
    CLUMDevice* present = AddListedDevice(0x0A000001, 4, "admin", "secret");
    CLUMDevice* absent = AddListedDevice(0x0A000002, 4, "admin", "secret");
    // Seen just now, which makes the first device present. The second is never marked.
    present->MarkSeen(GetTickCount64());
    // What the catalog does when it draws them.
    present->GetImageIndex();
    absent->GetImageIndex();
    const auto dialog = Open(0x0A000001);
    struct Case
    {
        std::uint32_t address;
        bool present;
    };
    for (const Case c : {Case{0x0A000001, true}, Case{0x0A000002, false}}) {
        // The image comes from the address cell, and the expected index is computed for type 4
        // with the presence from the table.
        EXPECT_EQ(Cell(*dialog, c.address, CDlgDownload::kColumnAddress).image,
                  static_cast<int>(GetDeviceImageIndex(4, c.present)))
            << FormatIPAddress(c.address);
    }
}

TEST_F(DownloadDialogTest, SortsTheAddressColumnAsNumbers)
{
    for (std::uint32_t address : {0xC0A80001u, 0x0A000001u, 0x80000001u, 0x7F000002u})
        AddListedDevice(address, 0, "admin", "secret");
    const auto dialog = Open();
    CQuickList* list = dialog->GetDeviceList();
    list->SortByColumn(CDlgDownload::kColumnAddress);
    std::vector<QString> shown;
    // Reads the rows by display position after sorting, asking the dialog for each cell, so the
    // result is the order on the screen and not the one in the device list.
    for (int row = 0; row < list->GetItemCount(); ++row) {
        QuickListCellInfo cell;
        cell.row = row;
        cell.column = CDlgDownload::kColumnAddress;
        dialog->OnGetCellInfo(*list, cell);
        shown.push_back(cell.text);
    }
    EXPECT_EQ(shown, (std::vector<QString>{"10.0.0.1", "127.0.0.2", "128.0.0.1", "192.168.0.1"}));
}

} // namespace
} // namespace lumo::test

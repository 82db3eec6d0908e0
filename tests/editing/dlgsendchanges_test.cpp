// The send-changes dialog end to end against fake devices: the review state, chosen changes
// sent device by device with per-device status texts and pictures, a failing device that
// keeps every pending change, a partial send, Stop before and during the commit, and closing
// while the worker runs.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>

#include <gtest/gtest.h>

#include "checkgrid_fixture.h"
#include "comm/lumattributeflags.h"
#include "controls/loadqstring.h"
#include "editing/clipboard.h"
#include "editing/dlgsendchanges.h"
#include "editing/flaggrid.h"
#include "editing/senddialogs_fixture.h"
#include "grid/gridarea.h"
#include "grid/gridcell.h"
#include "grid/gridtab.h"
#include "model/lumsettings.h"
#include "platform/profile.h"
#include "qtplatform/qtmessagesink.h"
#include "res/stringids.h"
#include "res/stringtable.h"

namespace lumo::test {
namespace {

using sim::kAnyType;
using sim::SimSendFault;

// Drives the send dialog against simulated devices, where each AddSim call starts one and adds a
// matching entry to the global device list. The usual path is to set pending changes and faults,
// open the dialog, start the send and process events until the worker's results have reached the
// dialog. Results are read from three sides: the dialog's texts and pictures, the pending state in
// the list, and what the simulated device received. The list and the settings are shared by the
// whole process, so TearDown resets what the tests changed there.
class SendDialogTest : public ::testing::Test
{
protected:
    // Runs before the fixture's members are destroyed, so the list drops its devices while the
    // simulated ones still exist.
    void TearDown() override
    {
        GlobalDeviceList().DeleteAll();
        AppSettings().SetHideLUMOWrenAuxChannel(false);
    }

    // A fake device and its listed device with one undo step behind its pending changes.
    CLUMDevice* AddSim(std::uint8_t type = 0)
    {
        sims_.push_back(std::make_unique<SendSim>(type));
        const std::uint32_t address = sims_.back()->Start();
        // EXPECT and not ASSERT, because ASSERT needs a function that returns void.
        EXPECT_NE(address, 0u);
        CLUMDevice* device = AddListedDevice(address, type, "admin", "secret");
        // Copied before the test sets its changes, so the undo step holds the device without them.
        // CanUndo then stays true until a send succeeds, which tells a device that kept its state
        // from one that was sent.
        const CLUMDevice before(*device);
        device->PushUndo(&before);
        return device;
    }

    // The index counts AddSim calls since sims_ was last cleared, and the tests use the same
    // number as the dialog's row.
    SendSim& Sim(std::size_t index) { return *sims_[index]; }

    // The address decides which changes start out chosen: with three changed devices and the
    // address of the second, only entry 1 has content, while with 0 all three are sent. The caller
    // owns the dialog, and destroying it also ends a running send.
    std::unique_ptr<CDlgSendChanges> Open(std::uint32_t address = 0)
    {
        auto dialog =
            std::make_unique<CDlgSendChanges>(address, GlobalDeviceList(), profile_, AppSettings());
        dialog->show();
        QCoreApplication::processEvents();
        return dialog;
    }

    // Makes the row current, as a click would, so its changes are shown.
    static void ShowRow(CDlgSendChanges& dialog, long row)
    {
        dialog.GetDeviceGrid()->GotoRow(row);
        // The row change is posted; deliver it before looking, or the grid seen is the old row's.
        QCoreApplication::sendPostedEvents();
        // The grid is waited for as well as the row, since callers dereference GetFlagGrid right
        // afterwards. A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(WaitUntil([&] {
            return dialog.GetFlagGrid() && dialog.GetDeviceGrid()->GetCurrentRow() == row;
        }));
    }

    // IsSending is false before a send as well as after it, so the button text is needed to tell
    // that one has ended.
    static bool Done(const CDlgSendChanges& dialog)
    {
        return !dialog.IsSending() &&
               dialog.GetCancelButton()->text() == LoadQString(IDS_DONE_BUTTON);
    }

    static std::string Status(const CDlgSendChanges& dialog, long row)
    {
        return dialog.GetStatusText(row).toStdString();
    }

    // The lock is held while the predicate runs, because a send worker may be using the same
    // devices. An address that is not in the list gives false, so a test for "no changes left"
    // cannot pass on a missing device.
    static bool Pending(std::uint32_t address, const std::function<bool(const CLUMDevice&)>& test)
    {
        CAutoLock hold(GlobalDeviceList().GetLock());
        const CLUMDevice* device = GlobalDeviceList().FindByKey(address);
        return device && test(*device);
    }

    // Sends the press straight to the given widget, whether or not it has the focus, and returns
    // once it has been handled.
    static void TypeInto(QWidget* area, Qt::Key key, const QString& text)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(area, &press);
    }

    // A fixture member, so it outlives the dialogs that the tests open on it.
    MemoryProfile profile_;
    // Held by pointer, so a running SendSim stays at its place in memory when the vector grows.
    std::vector<std::unique_ptr<SendSim>> sims_;
};

// One send of three devices, run with two ways for the middle one to fail. The middle place shows
// that a failure neither takes back the device before it nor stops the one after it.
TEST_F(SendDialogTest, SendsEveryDeviceAndAFailingOneKeepsAllItsChanges)
{
    struct Case
    {
        const char* name;
        SimSendFault fault;
        // The message type at which the fault strikes; kAnyType ties it to none.
        int type;
        std::uint32_t value;
    };
    const Case cases[] = {
        {"NAK", SimSendFault::Status, kSendDevice, 5},
        {"connection closed", SimSendFault::CloseAfter, kAnyType, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list is emptied before the simulators go, and rows and Sim indexes start again at 0
        // for the second case.
        GlobalDeviceList().DeleteAll();
        sims_.clear();
        CLUMDevice* first = AddSim();
        first->SetDescription("first", true);
        first->GetChannel(1)->SetInputGain(4, true);
        CLUMDevice* failing = AddSim();
        // One change at device level and one in a channel, so that keeping them is checked on both
        // levels.
        failing->SetNetmask(0xFFFF0000, true);
        failing->GetChannel(0)->SetDescription("zero", true);
        CLUMDevice* third = AddSim();
        third->SetGateway(0x0A0000FE, true);
        // The third device keeps the first Finish busy: it shows "Activating..." meanwhile.
        Sim(2).tcp.AddFault(SimSendFault::Busy, kSendFinish, 1);
        Sim(1).tcp.AddFault(c.fault, c.type, -1, c.value);
        const std::uint32_t failingAddress = failing->GetIPAddress();

        const auto dialog = Open();
        // A click toggles the box, so it is clicked only when off. With auto-close surely on, a
        // dialog still visible at the end is due to the failure.
        if (!dialog->GetAutoCloseCheck()->isChecked())
            dialog->GetAutoCloseCheck()->click();
        ASSERT_EQ(dialog->GetEntries().size(), 3u);
        ShowRow(*dialog, 0);
        dialog->GetSendButton()->click();
        // No events have been processed since the click, so these states come from the click
        // itself and not from a worker's message: row 0 is connecting while row 2 still waits its
        // turn.
        EXPECT_EQ(dialog->GetCancelButton()->text(), LoadQString(IDS_STOP_BUTTON));
        EXPECT_EQ(dialog->GetReviewGroup()->title(), LoadQString(IDS_SENDING_CHANGES));
        EXPECT_FALSE(dialog->GetFlagGrid()->isVisible());
        EXPECT_EQ(Status(*dialog, 0), LoadStr(IDS_CONNECTING));
        EXPECT_EQ(Status(*dialog, 2), LoadStr(IDS_SEND_READY));
        // The text is soon replaced by the final one, so it is looked for at each poll of the
        // wait; a check afterwards would come too late.
        bool sawActivating = false;
        ASSERT_TRUE(WaitUntil([&] {
            sawActivating = sawActivating || Status(*dialog, 2) == LoadStr(IDS_SEND_ACTIVATING);
            return Done(*dialog);
        }));

        EXPECT_TRUE(sawActivating);
        EXPECT_EQ(Status(*dialog, 0), LoadStr(IDS_COMPLETE));
        // rfind from position 0 can match only at the start, so this tests the prefix and leaves
        // the reason open.
        EXPECT_EQ(Status(*dialog, 1).rfind("Failed: ", 0), 0u) << Status(*dialog, 1);
        EXPECT_EQ(Status(*dialog, 2), LoadStr(IDS_COMPLETE));
        const CDevGrid& grid = *dialog->GetDeviceGrid();
        EXPECT_EQ(dialog->GetStatusPicture(0), grid.GetBitmap(grid.GetSentBitmap()));
        EXPECT_EQ(dialog->GetStatusPicture(1), grid.GetBitmap(grid.GetFailedBitmap()));
        EXPECT_TRUE(dialog->isVisible()) << "a failure suppresses auto-close";

        // A successful send drops the undo and redo steps along with the changes; the failed
        // device below still has the step from AddSim.
        for (std::size_t sent : {0u, 2u}) {
            EXPECT_TRUE(Pending(Sim(sent).lease.Address(), [](const CLUMDevice& d) {
                return !d.IsAnyChanged() && !d.CanUndo() && !d.CanRedo();
            })) << sent;
        }
        EXPECT_TRUE(Pending(failingAddress, [](const CLUMDevice& d) {
            return d.IsNetmaskChanged() && d.GetChannel(0)->IsDescriptionChanged() && d.CanUndo();
        }));
        EXPECT_EQ(Sim(0).device.GetState().description, "first");
        EXPECT_EQ(Sim(2).tcp.Commits(), 1u);
        EXPECT_EQ(Sim(1).tcp.Commits(), 0u);
    }
}

// Four changes are pending. The netmask is unchecked by hand, the hidden channel's description is
// left out without being shown, and the other two are sent. The undo step goes although two
// changes remain.
TEST_F(SendDialogTest, APartialSendLeavesExactlyTheUnchosenChangesPending)
{
    AppSettings().SetHideLUMOWrenAuxChannel(true);
    CLUMDevice* panel = AddSim(1); // a keypanel: its channel 1 is the hidden auxiliary channel
    panel->SetDescription("panel", true);
    panel->SetNetmask(0xFFFFFF00, true);
    panel->GetChannel(0)->SetDescription("main", true);
    panel->GetChannel(1)->SetDescription("aux", true);
    const std::uint32_t address = panel->GetIPAddress();
    const auto dialog = Open(address);
    ShowRow(*dialog, 0);
    CFlagGrid& grid = *dialog->GetFlagGrid();
    grid.OnTabSelected(CFlagGrid::kDeviceTab);
    // The row is found by the string id in its cell, not by an assumed position. If none matches,
    // -1 remains and the assert stops the test before Space can flip another row.
    long netmaskRow = -1;
    for (long row = 0; row < grid.GetNumberRows(); ++row) {
        CGridCell cell;
        grid.GetCell(0, row, &cell);
        if (static_cast<std::uint32_t>(cell.GetParam()) == IDS_NETMASK)
            netmaskRow = row;
    }
    ASSERT_GE(netmaskRow, 0);
    grid.GotoCell(0, netmaskRow);
    TypeInto(grid.GetArea(), Qt::Key_Space, QStringLiteral(" "));
    ASSERT_FALSE(dialog->GetEntries()[0]->Selection().GetNetmask());

    if (!dialog->GetAutoCloseCheck()->isChecked())
        dialog->GetAutoCloseCheck()->click();
    dialog->GetSendButton()->click();
    // Waits for the dialog to close by itself, since auto-close hides it without a further click.
    ASSERT_TRUE(WaitUntil([&] { return !dialog->isVisible(); }));
    EXPECT_EQ(dialog->result(), QDialog::Accepted) << "auto-close after all succeeded";

    EXPECT_TRUE(Pending(address, [](const CLUMDevice& d) {
        return d.IsNetmaskChanged() && d.GetChannel(1)->IsDescriptionChanged() &&
               !d.IsDescriptionChanged() && !d.GetChannel(0)->IsDescriptionChanged() &&
               !d.CanUndo() && !d.CanRedo();
    }));
    const sim::SimDeviceState state = Sim(0).device.GetState();
    EXPECT_EQ(state.description, "panel");
    EXPECT_NE(state.netmask, 0xFFFFFF00u) << "the unchosen change was not sent";
    // The dialog is hidden but not yet destroyed, so nothing has been written and the default of 0
    // comes back.
    EXPECT_EQ(profile_.GetInt("Settings\\Application", "AutoCloseSendChangesDialog", 0), 0)
        << "written when the dialog goes";
}

// By keyboard alone the device-level changes are reviewed and one left out: Tab reaches the
// changes, which open on the channel sheet; Ctrl+PgUp turns to the device sheet, as a click on
// its tab does, and a screen reader hears its name; Space there leaves the netmask out;
// Ctrl+PgDn turns back.
TEST_F(SendDialogTest, TheKeyboardAloneReviewsAndLeavesOutADeviceChange)
{
    CLUMDevice* device = AddSim();
    device->SetNetmask(0xFFFFFF00, true);
    device->GetChannel(0)->SetDescription("main", true);
    const auto dialog = Open(device->GetIPAddress());
    // Keyboard focus belongs to the active window, so the dialog is activated before Tab is tried.
    QApplication::setActiveWindow(dialog.get());
    ShowRow(*dialog, 0);
    CFlagGrid& grid = *dialog->GetFlagGrid();
    ASSERT_TRUE(TabTo(grid.GetArea()));
    ASSERT_EQ(grid.GetSheetNumber(), grid.GetChannelSheet());
    EXPECT_EQ(HeardName(grid.GetTab()), LoadQString(IDS_CHANNEL_CONFIGURATION));

    PressAtFocus(Qt::Key_PageUp, Qt::ControlModifier);
    ASSERT_EQ(grid.GetSheetNumber(), grid.GetDeviceSheet());
    EXPECT_EQ(HeardName(grid.GetTab()), LoadQString(IDS_DEVICE_CONFIGURATION));
    EXPECT_EQ(QApplication::focusWidget(), grid.GetArea());
    // Goes to the first row. The netmask is the only device-level change here, and the assert on
    // the cell confirms the row before Space flips it.
    PressAtFocus(Qt::Key_Home, Qt::ControlModifier);
    CGridCell cell;
    grid.GetCell(0, grid.GetCurrentRow(), &cell);
    ASSERT_EQ(static_cast<std::uint32_t>(cell.GetParam()), IDS_NETMASK);
    PressAtFocus(Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    const CLUMAttributeFlags& chosen = dialog->GetEntries()[0]->Selection();
    EXPECT_FALSE(chosen.GetNetmask());
    EXPECT_TRUE(chosen.GetChannelDescription(0));

    PressAtFocus(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(grid.GetSheetNumber(), grid.GetChannelSheet());
    EXPECT_EQ(HeardName(grid.GetTab()), LoadQString(IDS_CHANNEL_CONFIGURATION));
    // Read again after turning back, since changing sheets must not restore the choice.
    EXPECT_FALSE(dialog->GetEntries()[0]->Selection().GetNetmask());
}

TEST_F(SendDialogTest, ReviewListsEveryChangedDeviceAndSendsOnce)
{
    for (int i = 0; i < 3; ++i)
        AddSim()->SetDescription("changed " + std::to_string(i), true);
    const std::uint32_t chosen = Sim(1).lease.Address();
    {
        const auto dialog = Open(chosen);
        ASSERT_EQ(dialog->GetEntries().size(), 3u);
        for (std::size_t r = 0; r < 3; ++r)
            EXPECT_EQ(dialog->GetEntries()[r]->HasContent(), r == 1) << r;
        ShowRow(*dialog, 1);
        // A message naming a row that is not there changes nothing.
        QCoreApplication::postEvent(dialog.get(), new MessageEvent(UWM_GRID_CHECK_CHANGED, 1, 7));
        // Taken before the posted message is delivered, so an equal pointer afterwards shows that
        // the grid was not replaced.
        CFlagGrid* shown = dialog->GetFlagGrid();
        QCoreApplication::processEvents();
        EXPECT_EQ(dialog->GetFlagGrid(), shown);
        // Three requests to start in a row; the single connection counted below shows that the
        // later two did nothing.
        dialog->accept();
        dialog->accept(); // Enter, then a second click: one send
        dialog->GetSendButton()->click();
        // The marks are final: Space on a row changes nothing.
        dialog->GetDeviceGrid()->GotoRow(0);
        QCoreApplication::sendPostedEvents(); // the row change, so that Space goes to row 0
        TypeInto(dialog->GetDeviceGrid()->GetArea(), Qt::Key_Space, QStringLiteral(" "));
        // Row 0 had no content before, so a Space that still worked would have marked it.
        EXPECT_FALSE(dialog->GetEntries()[0]->HasContent());
        ASSERT_TRUE(WaitUntil([&] { return Done(*dialog); }));
        EXPECT_EQ(Sim(1).tcp.Connections(), 1u);
        EXPECT_EQ(Sim(0).tcp.Connections(), 0u);
        // A device that was not chosen keeps an empty status, unlike one chosen but stopped in the
        // queue, which gets IDS_SEND_NOT_SENT.
        EXPECT_EQ(Status(*dialog, 0), "");
        EXPECT_EQ(Status(*dialog, 1), LoadStr(IDS_COMPLETE));
        // Closing by hand gives Rejected even after a successful send; auto-close gives Accepted.
        dialog->reject();
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
    }
    // Both other devices still have their changes; with none at all the dialog ends at once.
    EXPECT_TRUE(
        Pending(Sim(0).lease.Address(), [](const CLUMDevice& d) { return d.IsAnyChanged(); }));
    GlobalDeviceList().DeleteAll();
    CDlgSendChanges empty(0, GlobalDeviceList(), profile_, AppSettings());
    EXPECT_FALSE(empty.HasDevices());
    // exec must return without opening its event loop, or the test would hang here.
    EXPECT_EQ(empty.exec(), QDialog::Rejected);
}

// Only the size hint is read, so plain listed devices without simulators are enough. Going from 8
// to 16 channels must add 16 - 8 = 8 channel columns to the width.
TEST_F(SendDialogTest, TheDialogWidthFollowsTheLargestChannelCount)
{
    AddListedDevice(0x0A000001, 0, "admin", "secret")->SetDescription("eight", true);
    const int eight =
        CDlgSendChanges(0, GlobalDeviceList(), profile_, AppSettings()).sizeHint().width();
    AddListedDevice(0x0A000002, 4, "admin", "secret")->SetDescription("sixteen", true);
    const int sixteen =
        CDlgSendChanges(0, GlobalDeviceList(), profile_, AppSettings()).sizeHint().width();
    EXPECT_EQ(sixteen - eight, 8 * CFlagGrid::ChannelWidth());
}

// Stop is clicked while row 0 is in its commit and row 1 has not begun. Row 0 completes and loses
// its changes; row 1 is marked as not sent and keeps its own.
TEST_F(SendDialogTest, StopEndsTheQueueButNotADeviceInItsCommit)
{
    CLUMDevice* committing = AddSim();
    committing->SetDescription("one", true);
    AddSim()->SetDescription("two", true);
    // Two busy replies hold the device in its finish step long enough for the test to see that
    // state and click Stop.
    Sim(0).tcp.AddFault(SimSendFault::Busy, kSendFinish, 2);
    const auto dialog = Open();
    ShowRow(*dialog, 0);
    dialog->GetSendButton()->click();
    ASSERT_TRUE(WaitUntil([&] { return Status(*dialog, 0) == LoadStr(IDS_SEND_ACTIVATING); }));
    dialog->GetCancelButton()->click();
    EXPECT_FALSE(dialog->GetCancelButton()->isEnabled()) << "until the device finishes";
    EXPECT_TRUE(dialog->isVisible());
    ASSERT_TRUE(WaitUntil([&] { return Done(*dialog); }));
    EXPECT_EQ(Status(*dialog, 0), LoadStr(IDS_COMPLETE)) << "the commit could not be aborted";
    EXPECT_EQ(Status(*dialog, 1), LoadStr(IDS_SEND_NOT_SENT));
    const CDevGrid& grid = *dialog->GetDeviceGrid();
    EXPECT_EQ(dialog->GetStatusPicture(1), grid.GetBitmap(grid.GetNotSentBitmap()));
    EXPECT_TRUE(
        Pending(Sim(1).lease.Address(), [](const CLUMDevice& d) { return d.IsAnyChanged(); }));
    EXPECT_TRUE(
        Pending(Sim(0).lease.Address(), [](const CLUMDevice& d) { return !d.IsAnyChanged(); }));
    EXPECT_TRUE(dialog->GetCancelButton()->isEnabled());
}

// Two sends to one device that does not answer: the first is ended by Stop, the second by
// destroying the dialog. Neither may clear the pending change.
TEST_F(SendDialogTest, StopAbortsASilentDeviceAndClosingWhileSendingJoinsTheWorker)
{
    AddSim()->SetDescription("silent", true);
    Sim(0).tcp.AddFault(SimSendFault::Silent, kSendDevice);
    {
        const auto dialog = Open();
        ShowRow(*dialog, 0);
        dialog->GetSendButton()->click();
        // Once the frames have arrived, Stop meets a sender waiting for a reply and not one still
        // connecting.
        ASSERT_TRUE(Sim(0).tcp.WaitForFrames(2, kWaitMs));
        const int frame = 0;
        dialog->TickBusyAnimation();
        const CDevGrid& grid = *dialog->GetDeviceGrid();
        // One tick moves the picture one on from kFirstBusyFrame, and the modulo wraps the last
        // picture round to the first.
        EXPECT_EQ(dialog->GetStatusPicture(0),
                  grid.GetBitmap(grid.GetBusyBitmap((CDlgSendChanges::kFirstBusyFrame + 1 + frame) %
                                                    CDevGrid::kBusyFrameCount)));
        dialog->GetCancelButton()->click();
        ASSERT_TRUE(WaitUntil([&] { return Done(*dialog); }));
        EXPECT_EQ(Status(*dialog, 0), "Failed: " + std::string(LoadStr(IDS_ABORTED_BY_USER)));
        EXPECT_TRUE(
            Pending(Sim(0).lease.Address(), [](const CLUMDevice& d) { return d.IsAnyChanged(); }));
    }
    auto dialog = Open();
    ShowRow(*dialog, 0);
    dialog->GetSendButton()->click();
    // The count runs on from the first send: two frames then and two more now make 4.
    ASSERT_TRUE(Sim(0).tcp.WaitForFrames(4, kWaitMs));
    dialog.reset(); // the worker is stopped and joined; its posts go nowhere
    QCoreApplication::processEvents();
    EXPECT_TRUE(
        Pending(Sim(0).lease.Address(), [](const CLUMDevice& d) { return d.IsAnyChanged(); }));
}

} // namespace
} // namespace lumo::test

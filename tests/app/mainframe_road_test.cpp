// The road of a connection through real main windows to fake devices: reselecting the last
// device, logging in, replies reaching the pages and the grid, disconnecting, closing while
// connected, removing a device, and the login dialogs' seams.
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QTreeWidgetItem>

#include "app/activitystatusbar.h"
#include "app/lumeditformview.h"
#include "app/lumeditgridview.h"
#include "comm/devicechangemask.h"
#include "comm/lumsession.h"
#include "comm/udpprotocol.h"
#include "controls/editnc.h"
#include "controls/loadqstring.h"
#include "editing/commandids.h"
#include "editing/dlgdevicelogin.h"
#include "editing/dlgmanagepasswords.h"
#include "editing/editgrid.h"
#include "mainframe_fixture.h"
#include "model/authentry.h"
#include "model/ipaddress.h"
#include "res/stringids.h"
#include "res/stringtable.h"

namespace lumo::testing_frame {
namespace {

// The first test expects this value in two places, the window's login state and the login stored
// with the listed device, so a login that updates only one of them fails.
constexpr std::uint16_t kSampleAdminRights = 0x801F;

// Tests that need a stored login, two windows or no connection do not use ConnectedFirstFrame and
// repeat its steps in their own order. Either way, address names the device under test, which
// callbacks and lookups by key read later.
class FrameRoadTest : public MainFrameTest
{
protected:
    // The first window of a program whose catalog holds one fake device shown last time.
    CMainFrame* ConnectedFirstFrame(std::uint8_t type = 0)
    {
        // The order matters: the device must run before the catalog is written, and catalog and
        // profile must both be in place before the window is made, since the window reselects its
        // device from them.
        address = StartDevice(type);
        WriteCatalog();
        // The profile holds a signed int, so an address with the top bit set is stored as a
        // negative number: 0xC0A80001 becomes -1062731775. Code that compares with the stored
        // value needs the same cast.
        profile.WriteInt(kSettingsDevicesSection, "LastDevice", static_cast<int>(address));
        CMainFrame* frame = NewFrame();
        // EXPECT, because ASSERT can only be used in a function that returns void. A failed login
        // is reported here, but the frame is still returned and the caller goes on.
        EXPECT_TRUE(WaitUntil([frame] { return frame->IsLoggedIn(); }));
        return frame;
    }

    // Finds the row by its attribute id, so tests do not depend on the order of the rows. An empty
    // result means either an empty cell or no such row; a test that expects empty text passes on
    // both.
    QString GridText(CMainFrame* frame, std::uint32_t attribute, int col)
    {
        CEditGrid* grid = frame->GetGridView()->GetGrid();
        for (long row = 0; row < grid->GetNumberRows(); ++row) {
            if (grid->GetRowAttributeId(row) == attribute)
                return grid->QuickGetText(col, row);
        }
        return {};
    }

    std::uint32_t address = 0;
};

TEST_F(FrameRoadTest, TheFirstWindowReselectsTheLastDeviceAndShowsItConnected)
{
    CMainFrame* frame = ConnectedFirstFrame();
    ASSERT_TRUE(frame->IsLoggedIn());
    EXPECT_TRUE(ShowsDevice(frame, address));
    EXPECT_EQ(frame->GetLoginState().GetRights(), kSampleAdminRights) << "granted by the device";
    {
        // The braces give the lock back before the waits further down. Held through them, it would
        // keep the session threads from storing the replies the test waits for.
        CAutoLock lock(GlobalDeviceList().GetLock());
        EXPECT_EQ(GlobalDeviceList().FindByKey(address)->GetLogin()->GetRights(),
                  kSampleAdminRights)
            << "the listed device's stored login learns the rights too";
    }
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("LUMOedit"));
    EXPECT_EQ(frame->GetStatusBar()->GetDevicePaneState().address,
              QString::fromStdString(FormatIPAddress(address)));
    QTreeWidgetItem* item = frame->GetTreeView()->GetCurrentDeviceItem();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(0).toStdString(), FormatIPAddress(address));
    EXPECT_TRUE(item->font(0).bold());
    EXPECT_EQ(profile.GetInt(kSettingsDevicesSection, "LastDevice", 0), static_cast<int>(address));

    // What changes on the device reaches the page or the grid that shows it, by its poll.
    pages->Reset();
    // One change for each place that shows device data: the name for the device page, a port's
    // status for pass-through, sysName for SNMP, an account for authentication, and a channel
    // description for the grid.
    Device(0).Modify([](sim::SimDeviceState& state) {
        state.name = state.description = "renamed";
        state.ports[0].status[1] += 100;
        state.sysName = "moved";
        state.accounts[1].user = "viewer";
        state.channels[1].description = "retitled";
    });
    EXPECT_TRUE(WaitUntil(
        [&] { return GridText(frame, IDS_CHANNEL_DESCRIPTION, 1) == QStringLiteral("retitled"); }));
    // Channel 0 was not modified, so its column must still match the device. This catches a
    // refresh that writes the new text into the wrong column.
    EXPECT_EQ(GridText(frame, IDS_CHANNEL_DESCRIPTION, 0).toStdString(),
              Device(0).GetState().channels[0].description);
    // The slow polls come every ten seconds.
    constexpr int kSlowPollWaitMs = static_cast<int>(CLUMSession::kSlowPoll) + test::kEventWaitMs;
    // The counters were reset just before the change, so a page at 0 has not been updated since. A
    // change can land just after a slow poll and wait a whole interval for the next, hence a limit
    // of that interval plus the usual event wait.
    EXPECT_TRUE(WaitUntil(
        [&] {
            for (std::size_t page = 0; page < kFormPageCount; ++page) {
                if (pages->updates[page] == 0)
                    return false;
            }
            return true;
        },
        kSlowPollWaitMs))
        << "device, pass-through, SNMP and authentication pages: "
        << ::testing::PrintToString(pages->updates);
    CAutoLock lock(GlobalDeviceList().GetLock());
    EXPECT_EQ(GlobalDeviceList().FindByKey(address)->GetDescription(), "renamed");
}

TEST_F(FrameRoadTest, DeviceChangesReachThePagesOfTheirGroupsAndTheGridOfTheirChannels)
{
    CMainFrame* frame = ConnectedFirstFrame();
    // No more replies meanwhile: the device is gone, the session keeps quiet for a while.
    Device(0).Stop();

    struct Case
    {
        // The change groups put into the mask, and the pages that must be updated for them. An
        // empty list means that no page may react, as with the channel groups, which concern the
        // grid.
        std::uint16_t groups;
        std::vector<FormPage> updated;
    };
    const Case cases[] = {
        {kChangeNetwork, {FormPage::kDevice}},
        {kChangeDescription, {FormPage::kDevice}},
        {kChangePassThrough, {FormPage::kPassThrough0, FormPage::kPassThrough1}},
        {kChangeGpio, {FormPage::kPassThrough0, FormPage::kPassThrough1}},
        {kChangeAuthTable, {FormPage::kAuth}},
        {kChangeSnmp, {FormPage::kSnmp}},
        {kChangeChannelConfig | kChangeChannelConnection, {}},
    };
    for (const Case& test : cases) {
        pages->Reset();
        // SendMessage returns after the window has handled the change, so the counters can be read
        // at once. They must be exactly 1 or 0: a page updated twice for one message fails as
        // well.
        frame->SendMessage(UWM_DEVICE_CHANGED, address, MakeDeviceChangeMask(test.groups, 0));
        for (std::size_t page = 0; page < kFormPageCount; ++page) {
            const bool expected = std::find(test.updated.begin(), test.updated.end(),
                                            static_cast<FormPage>(page)) != test.updated.end();
            EXPECT_EQ(pages->updates[page], expected ? 1 : 0)
                << "groups " << test.groups << " page " << page;
        }
    }

    pages->Reset();
    // The key differs by one from the window's device while the mask names every group, so only
    // the comparison of addresses can keep the page from updating.
    frame->SendMessage(UWM_DEVICE_CHANGED, address + 1, MakeDeviceChangeMask(kChangeAll, 0));
    EXPECT_EQ(pages->Count(FormPage::kDevice), 0) << "another device's change";

    // The grid refreshes the channels of the mask only.
    {
        CAutoLock lock(GlobalDeviceList().GetLock());
        CLUMDevice* device = GlobalDeviceList().FindByKey(address);
        // Both descriptions change in the model, but only channel 2 is announced. If the grid
        // reread every channel, column 3 would show its new text too.
        device->GetChannel(2)->SetDescription("refreshed", false);
        device->GetChannel(3)->SetDescription("not in the mask", false);
    }
    // The second argument has one bit for each channel: 1u << 2 is 4 and selects channel 2 alone;
    // channel 3 would need 8.
    frame->SendMessage(UWM_DEVICE_CHANGED, address,
                       MakeDeviceChangeMask(kChangeChannelConfig, 1u << 2));
    EXPECT_EQ(GridText(frame, IDS_CHANNEL_DESCRIPTION, 2), QStringLiteral("refreshed"));
    EXPECT_NE(GridText(frame, IDS_CHANNEL_DESCRIPTION, 3), QStringLiteral("not in the mask"));
}

TEST_F(FrameRoadTest, DisconnectLeavesTheWindowLoggedOutWithTheReason)
{
    CMainFrame* frame = ConnectedFirstFrame();
    EXPECT_FALSE(frame->QueryCommand(ID_LUMO_CONNECT).enabled);
    ASSERT_TRUE(frame->RunCommand(ID_LUMO_DISCONNECT));
    ASSERT_TRUE(WaitUntil([frame] { return !frame->IsLoggedIn(); }));
    EXPECT_EQ(frame->GetLoginState().GetStatusText(), std::string(LoadStr(IDS_USER_CHOICE)));
    // Waited for separately, because the window can count as logged out before the device has
    // received and counted the logout.
    EXPECT_TRUE(WaitUntil([this] { return Device(0).Actions().logouts == 1; }));
    // QueryCommand works out a state when asked, while an action keeps the state it was last
    // given, so the actions are brought up to date before they are read.
    frame->UpdateCommandUI();
    EXPECT_TRUE(frame->GetAction(ID_LUMO_CONNECT)->isEnabled());
    EXPECT_FALSE(frame->GetAction(ID_LUMO_DISCONNECT)->isEnabled());

    // No device is picked again: Connect has to work with the one the window kept through the
    // disconnect.
    ASSERT_TRUE(frame->RunCommand(ID_LUMO_CONNECT));
    EXPECT_TRUE(WaitUntil([frame] { return frame->IsLoggedIn(); }));
}

TEST_F(FrameRoadTest, ClosingAConnectedWindowLogsOutBeforeTheSessionStops)
{
    for (const bool close : {true, false}) {
        CMainFrame* frame = ConnectedFirstFrame();
        // Each pass starts a device of its own, so the newest has index 0 in the first pass and 1
        // in the second. Its count is taken while connected, to measure only the logout caused by
        // closing.
        const std::uint32_t before = Device(DeviceCount() - 1).Actions().logouts;
        QPointer<CMainFrame> watch(frame);
        if (close)
            frame->close();
        else
            delete frame; // the destructor's own order: out of the list, session stopped
        // Lets a deletion left to the event loop happen. From here on the frame pointer may
        // dangle, so only the QPointer is asked whether the window is gone.
        Settle();
        EXPECT_TRUE(watch.isNull());
        EXPECT_EQ(frames.GetFrameCount(), 0u);
        EXPECT_EQ(Device(DeviceCount() - 1).Actions().logouts, before + 1)
            << (close ? "closed" : "deleted");
        // The device list is global and outlives the window, so it is emptied before the next pass
        // brings in its own device.
        GlobalDeviceList().DeleteAll();
    }
}

TEST_F(FrameRoadTest, ARefusedLoginAsksForAnotherUserThroughTheDialogsSeam)
{
    address = StartDevice();
    // The wrong password has to be stored before the catalog and the window exist, because the
    // window's first login is the one that must be refused.
    StoreLogin(address, "admin", "wrong");
    WriteCatalog();
    profile.WriteInt(kSettingsDevicesSection, "LastDevice", static_cast<int>(address));
    std::vector<std::uint32_t> asked;
    // Stands in for the dialog: it corrects the password in the login it is handed and returns
    // true, as a user pressing OK would. Returning true with the password unchanged would only
    // lead to another refusal.
    GetFrameDialogs().changeUser = [&asked](QWidget*, CDeviceLogin& login, std::uint32_t device,
                                            std::string_view valueName, const QString&) {
        asked.push_back(device);
        EXPECT_EQ(valueName, kStoredLoginValueName);
        login.SetPassword("secret", true);
        return true;
    };
    CMainFrame* frame = NewFrame();
    ASSERT_TRUE(WaitUntil([frame] { return frame->IsLoggedIn(); }));
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.front(), address);
    CAutoLock lock(GlobalDeviceList().GetLock());
    EXPECT_EQ(GlobalDeviceList().FindByKey(address)->GetLogin()->GetPassword(), "secret")
        << "the device keeps the login that worked";
}

TEST_F(FrameRoadTest, ARefusedLoginNamesTheDeviceAndItsReason)
{
    struct Case
    {
        const char* name;
        const char* password;      // the stored one; the device knows "secret"
        std::uint32_t loginStatus; // a status the device answers every login with, or 0
        std::uint32_t reasonId;
        bool asksForAnotherUser; // else it asks whether to connect again
    };
    const Case cases[] = {
        {"wrong password", "wrong", 0, IDS_AUTHENTICATION_FAILED, true},
        {"no free session", "secret", 7, IDS_NO_SESSIONS_AVAILABLE, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        address = StartDevice();
        StoreLogin(address, "admin", test.password);
        // With 0 the device judges the password itself. Otherwise it answers each login with the
        // given status, so the correct password "secret" is refused too.
        if (test.loginStatus != 0)
            Device(DeviceCount() - 1)
                .AddFault(sim::SimFault::Status, kCmdLogin, sim::kAlways, test.loginStatus);
        WriteCatalog();
        profile.WriteInt(kSettingsDevicesSection, "LastDevice", static_cast<int>(address));
        // The two-argument form of arg fills %1 and %2 in one pass, so a percent sign in the
        // address or reason text cannot be taken for a placeholder.
        const QString expected =
            QStringLiteral("The device %1 refused the login: %2.")
                .arg(QString::fromStdString(FormatIPAddress(address)), LoadQString(test.reasonId));

        // The program's own Change User dialog, answered by the user with Cancel.
        QString notice;
        // The modal dialog runs its own event loop and holds up the code that opened it, so a
        // timer, which fires inside that loop too, has to find the dialog, read it and end it.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<CDlgDeviceLogin*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            // A hidden label gives a visible marker instead of an empty string. The wait below
            // then ends at once and the comparison shows what was wrong, rather than running into
            // a timeout.
            notice = dialog->GetNoticeLabel()->isVisibleTo(dialog)
                         ? dialog->GetNoticeLabel()->text()
                         : QStringLiteral("(hidden)");
            dialog->reject();
        });
        poll.start(10);
        CMainFrame* frame = NewFrame();
        if (test.asksForAnotherUser) {
            ASSERT_TRUE(WaitUntil([&] { return !notice.isEmpty(); }));
            EXPECT_EQ(notice.toStdString(), expected.toStdString());
        } else {
            // This question is a message box that is a child of the window, which the timer
            // ignores because its cast to the login dialog fails. It stays open and unanswered
            // during the checks below.
            ASSERT_TRUE(WaitUntil([frame] { return frame->findChild<QMessageBox*>(); }));
            EXPECT_EQ(frame->findChild<QMessageBox*>()->text(),
                      LoadQString(IDS_NO_SESSIONS_RECONNECT));
        }
        poll.stop();
        EXPECT_FALSE(frame->IsLoggedIn());
        EXPECT_EQ(frame->GetStatusBar()->currentMessage().toStdString(), expected.toStdString())
            << "also once it has closed";
        // Takes the message box with it, as Qt deletes children with their parent, and leaves the
        // next case to open a first window again.
        delete frame;
        Settle();
    }
}

TEST_F(FrameRoadTest, ChangeUserFromTheMenuOpensWithoutANotice)
{
    CMainFrame* frame = ConnectedFirstFrame();
    // The start value differs from the expected empty text, so the test also fails if the dialog
    // never opens. Here a hidden label gives the empty string, unlike in the test before.
    QString notice = QStringLiteral("(not opened)");
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<CDlgDeviceLogin*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        notice = dialog->GetNoticeLabel()->isVisibleTo(dialog) ? dialog->GetNoticeLabel()->text()
                                                               : QString();
        dialog->reject();
    });
    poll.start(10);
    // Returns only after the timer has rejected the dialog, so the notice can be checked without a
    // wait.
    ASSERT_TRUE(frame->RunCommand(ID_LUMO_CHANGE_USER));
    EXPECT_EQ(notice.toStdString(), "") << "nothing was refused";
    EXPECT_TRUE(frame->IsLoggedIn());
}

TEST_F(FrameRoadTest, ChangeUserOpensTheLoginDialogOnTheWindowsLogin)
{
    CMainFrame* frame = ConnectedFirstFrame();
    bool shown = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<CDlgDeviceLogin*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        shown = true;
        dialog->GetUserField()->setText(QStringLiteral("reader"));
        dialog->GetPasswordField()->setText(QStringLiteral("look"));
        dialog->accept();
    });
    poll.start(10);
    ASSERT_TRUE(frame->RunCommand(ID_LUMO_CHANGE_USER));
    EXPECT_TRUE(shown);
    {
        CAutoLock lock(GlobalDeviceList().GetLock());
        EXPECT_EQ(GlobalDeviceList().FindByKey(address)->GetLogin()->GetUser(), "reader")
            << "the device's login becomes the window's";
    }
    // The new login is sent: the device grants the reader's rights.
    EXPECT_TRUE(WaitUntil([frame] {
        // Both halves are needed: the window was logged in before the change, so that alone proves
        // nothing, and a window between two logins might lack the admin right without having been
        // granted any.
        return frame->IsLoggedIn() && (frame->GetLoginState().GetRights() & ACCESS_ADMIN) == 0;
    }));
}

TEST_F(FrameRoadTest, ACloseRequestWaitsUntilTheWindowsDialogHasEnded)
{
    CMainFrame* frame = ConnectedFirstFrame();
    QPointer<CMainFrame> watch(frame);
    bool stoodDuringDialog = false;
    // Settle inside the callback handles events as a real dialog's loop would. The close request
    // therefore arrives while RunCommand is still on the stack, where deleting the window would
    // leave the command returning into a destroyed object.
    GetFrameDialogs().changeUser = [&](QWidget*, CDeviceLogin&, std::uint32_t, std::string_view,
                                       const QString&) {
        // Exit chosen in another window while this dialog's own loop runs.
        frame->PostCloseRequest();
        Settle();
        // The null check comes first, so a window that was wrongly deleted gives false instead of
        // a call through a null pointer.
        stoodDuringDialog = !watch.isNull() && watch->isVisible();
        return false;
    };
    ASSERT_TRUE(frame->RunCommand(ID_LUMO_CHANGE_USER));
    EXPECT_TRUE(stoodDuringDialog);
    Settle();
    EXPECT_TRUE(watch.isNull()) << "closed once the dialog was over";
    EXPECT_TRUE(WaitUntil([this] { return Device(0).Actions().logouts == 1; }));
}

TEST_F(FrameRoadTest, NoFreeSessionAsksWhetherToTryAgain)
{
    CMainFrame* frame = ConnectedFirstFrame();
    ASSERT_TRUE(frame->RunCommand(ID_LUMO_DISCONNECT));
    ASSERT_TRUE(WaitUntil([frame] { return !frame->IsLoggedIn(); }));

    // The status is handed to the window directly while the device itself refuses nothing, so the
    // login that follows Yes can succeed.
    frame->SendMessage(UWM_SESSION_STATUS, 7, 0);
    // Looked up without a wait: the box must exist as soon as the message is handled. A box with
    // its own loop would keep SendMessage from returning, and the test would hang here.
    auto* box = frame->findChild<QMessageBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible()) << "asked without a loop of its own";
    box->button(QMessageBox::Yes)->click();
    EXPECT_TRUE(WaitUntil([frame] { return frame->IsLoggedIn(); })) << "Yes connects";
}

TEST_F(FrameRoadTest, RemovingTheDeviceOfASecondWindowLeavesItEmptyAndLoggedOut)
{
    const std::uint32_t first = StartDevice();
    const std::uint32_t second = StartDevice(4);
    WriteCatalog();
    profile.WriteInt(kSettingsDevicesSection, "LastDevice", static_cast<int>(first));
    CMainFrame* one = NewFrame();
    // The order of creation decides the roles: the first window reselects the last device, and the
    // second gets index 1 and is steered by hand.
    CMainFrame* two = NewFrame();
    ASSERT_EQ(two->GetFrameIndex(), 1u);
    // Two picks in a row give the second window a history: going back from the second device would
    // lead to the first.
    Pick(two, first);
    Pick(two, second);
    ASSERT_TRUE(two->GetHistory().CanGoBack());
    ASSERT_TRUE(WaitUntil([&] { return one->IsLoggedIn() && two->IsLoggedIn(); }));

    // The windows are told before the device leaves the list, so they can let go of it while it
    // still exists. The other way round, a window could still hold a pointer to a removed device.
    frames.SendToAllFrames(UWM_DEVICE_REMOVED, second, 0);
    {
        CAutoLock lock(GlobalDeviceList().GetLock());
        GlobalDeviceList().Remove(second);
    }
    // Going back would have led to the first device, which is still in the catalog; the whole
    // history is dropped nevertheless.
    EXPECT_FALSE(two->GetHistory().CanGoBack());
    EXPECT_FALSE(two->GetHistory().CanGoForward());
    EXPECT_EQ(two->GetCurrentDevice(), nullptr);
    EXPECT_EQ(two->GetCurrentNode(), nullptr);
    EXPECT_FALSE(two->IsLoggedIn()) << "a window without device is not logged in";
    EXPECT_EQ(two->GetLoginState().GetStatusText(),
              std::string(LoadStr(IDS_DEVICE_REMOVED_REASON)));
    EXPECT_EQ(two->windowTitle(), QStringLiteral("LUMOedit"));
    EXPECT_TRUE(GridText(two, IDS_CHANNEL_DESCRIPTION, 0).isEmpty()) << "the grid shows no device";
    EXPECT_TRUE(WaitUntil([two] { return two->GetFormView()->GetSession().GetDeviceKey() == 0; }))
        << "the session changes to no device";
    // Devices are numbered in the order they were started, so index 1 is the removed one.
    EXPECT_TRUE(WaitUntil([this] { return Device(1).Actions().logouts == 1; }));
    EXPECT_FALSE(two->QueryCommand(ID_LUMO_DISCONNECT).enabled);

    EXPECT_TRUE(ShowsDevice(one, first)) << "the other window keeps its device";
    EXPECT_TRUE(one->IsLoggedIn());
}

TEST_F(FrameRoadTest, ManageLoginsHandsTheDialogTheDevicesOfTheNode)
{
    const std::uint32_t first = StartDevice();
    WriteCatalog();
    // The dialogs need only the catalog, so no session is wanted. No last device is written
    // either, which is why the window starts without a current node.
    AppSettings().SetAutoConnect(false);
    CMainFrame* frame = NewFrame();
    std::vector<std::uint32_t> listed;
    GetFrameDialogs().manageLogins = [&listed](QWidget*, CLUMDeviceList& devices,
                                               std::string_view valueName) {
        EXPECT_EQ(valueName, kStoredLoginValueName);
        for (std::size_t index = 0; index < devices.GetCount(); ++index)
            listed.push_back(devices.GetAt(index)->GetIPAddress());
    };
    EXPECT_FALSE(frame->QueryCommand(ID_LUMO_MANAGE_LOGINS).enabled) << "no current node";
    Pick(frame, first);
    ASSERT_TRUE(frame->RunCommand(ID_LUMO_MANAGE_LOGINS));
    EXPECT_EQ(listed, std::vector<std::uint32_t>{first});

    // The callback appends, so the list is emptied before each further call; otherwise the
    // addresses of the previous one would count again.
    listed.clear();
    // The message carries the node itself, so it works on any node, not just the current one. The
    // node of all devices gives the same single address because the catalog holds one device.
    frame->SendMessage(UWM_MANAGE_LOGINS,
                       reinterpret_cast<WPARAM>(frame->GetTreeView()->GetAllDevicesNode()), 0);
    EXPECT_EQ(listed, std::vector<std::uint32_t>{first});
    listed.clear();
    // A number that points to no object: the window has to look it up among the catalog's nodes
    // before using it, since following it would crash.
    frame->SendMessage(UWM_MANAGE_LOGINS, 0x1234, 0);
    EXPECT_TRUE(listed.empty()) << "a node that is not in the catalog is never followed";

    // The program's own dialog.
    ResetFrameDialogs();
    bool shown = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&shown] {
        if (auto* dialog = qobject_cast<CDlgManagePasswords*>(QApplication::activeModalWidget())) {
            // Read before the reject, while the dialog is certain to be alive. It is true only if
            // the dialog was really found and had devices to list.
            shown = dialog->HasDevices();
            dialog->reject();
        }
    });
    poll.start(10);
    ASSERT_TRUE(frame->RunCommand(ID_LUMO_MANAGE_LOGINS));
    EXPECT_TRUE(shown);
}

} // namespace
} // namespace lumo::testing_frame

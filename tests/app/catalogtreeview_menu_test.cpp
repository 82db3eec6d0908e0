// The catalog tree's context menu: which entries a node offers and the requests that reach
// the main window.
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

#include "app/catalogtreeview_testutil.h"
#include "model/lumdevice.h"

namespace lumo {
namespace {

using namespace testing_tree;
using Commands = std::vector<std::uint32_t>;
using V = CLumeditTreeView;

// Loads a view from a path where no catalog exists yet, then adds two devices of type 2, so both
// land in the same type group. No device is current and nobody is logged in until a test sets
// those fields on the frame.
class TreeViewMenu : public TreeViewTest
{
protected:
    TreeViewMenu()
    {
        for (const char* address : {"10.0.0.9", "10.0.0.5"}) {
            bool added = false;
            view_->AddDevice(Identity(address, 2, ""), added);
        }
    }

    CLUMONode* Node(std::uint32_t key) { return view_->GetCatalog()->FindByKey(key); }
    CLUMDevice* Device(const char* address) { return devices_.FindByKey(Ip(address)); }

    RecordingFrame frame_;
    // Must stay below frame_: members are built in order and destroyed in reverse, so the frame
    // exists before MakeView takes its address and is still there when the view goes.
    std::unique_ptr<CLumeditTreeView> view_ = MakeView(&frame_);
};

TEST_F(TreeViewMenu, EntriesDependOnTheNodeAndTheFramesLogin)
{
    struct Case
    {
        const char* title;
        std::uint32_t key;
        bool loggedIn;
        // The entries that act on a logged-in device appear for 0x8003 and 0x8010 but not for
        // 0x8001. Bit 0x2 or bit 0x10 is therefore enough, and the bits 0x8001 has are not.
        std::uint16_t rights;
        bool current;
        // Compared as a vector, so the order of the entries is checked as well as their presence.
        Commands expected;
    };
    const std::uint32_t device = Ip("10.0.0.5");
    // Clearing statistics, tearing down channels and rebooting need three things at once: the node
    // is the frame's current device, the frame is logged in, and its rights allow writing. The
    // read-only, logged-out and other-device cases each take away one of these and lose the same
    // three entries. The group and branch cases keep all three, so their shorter menus come from
    // the kind of node alone.
    const Case cases[] = {
        {"current device, may write",
         device,
         true,
         0x8003,
         true,
         {V::kCommandClearStatistics, V::kCommandTearDownChannels, V::kCommandRebootDevice,
          V::kCommandDownloadFirmware, V::kCommandRemoveFromCatalog, V::kCommandManageLogins,
          V::kCommandNewWindow}},
        {"current device, admin",
         device,
         true,
         0x8010,
         true,
         {V::kCommandClearStatistics, V::kCommandTearDownChannels, V::kCommandRebootDevice,
          V::kCommandDownloadFirmware, V::kCommandRemoveFromCatalog, V::kCommandManageLogins,
          V::kCommandNewWindow}},
        {"current device, read only",
         device,
         true,
         0x8001,
         true,
         {V::kCommandDownloadFirmware, V::kCommandRemoveFromCatalog, V::kCommandManageLogins,
          V::kCommandNewWindow}},
        {"current device, logged out",
         device,
         false,
         0x8003,
         true,
         {V::kCommandDownloadFirmware, V::kCommandRemoveFromCatalog, V::kCommandManageLogins,
          V::kCommandNewWindow}},
        {"other device",
         device,
         true,
         0x8003,
         false,
         {V::kCommandDownloadFirmware, V::kCommandRemoveFromCatalog, V::kCommandManageLogins,
          V::kCommandNewWindow}},
        {"group of two",
         TypeGroupKey(2),
         true,
         0x8003,
         true,
         {V::kCommandSortDevices, V::kCommandManageLogins, V::kCommandNewWindow}},
        {"branch with one child",
         kAllDevicesKey,
         true,
         0x8003,
         true,
         {V::kCommandSortDevices, V::kCommandManageLogins, V::kCommandNewWindow}},
        {"empty group",
         TypeGroupKey(3),
         true,
         0x8003,
         true,
         {V::kCommandManageLogins, V::kCommandNewWindow}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // All three frame fields are set again for each case, so nothing carries over from the one
        // before.
        frame_.loggedIn = c.loggedIn;
        frame_.rights = c.rights;
        frame_.currentDevice = c.current ? Device("10.0.0.5") : Device("10.0.0.9");
        EXPECT_EQ(view_->ContextMenuCommands(Node(c.key)), c.expected);
    }
}

TEST_F(TreeViewMenu, ChosenEntriesReachTheFrame)
{
    // With any of these three left at its default, the first three commands below would not be
    // offered and RunContextCommand would return false.
    frame_.loggedIn = true;
    frame_.rights = 0x8003;
    frame_.currentDevice = Device("10.0.0.5");
    Device("10.0.0.5")->SetChannelCount(4);
    CLUMONode* node = Node(Ip("10.0.0.5"));
    const WPARAM address = Ip("10.0.0.5");
    struct Case
    {
        std::uint32_t command;
        Request request;
    };
    // The two channel requests carry a bit mask with one bit per channel: four channels give (1 <<
    // 4) - 1 = 0xF. Reboot, download and remove carry the device's address, while managing logins
    // passes the node pointer itself.
    const Case cases[] = {
        {V::kCommandClearStatistics, {UWM_CLEAR_STATISTICS, 0xF, 15}},
        {V::kCommandTearDownChannels, {UWM_TEAR_DOWN_CHANNELS, 0xF, 0}},
        {V::kCommandRebootDevice, {UWM_REBOOT_DEVICE, address, 0}},
        {V::kCommandDownloadFirmware, {UWM_DOWNLOAD_FIRMWARE, address, 0}},
        {V::kCommandRemoveFromCatalog, {UWM_REMOVE_DEVICE, address, 0}},
        {V::kCommandManageLogins, {UWM_MANAGE_LOGINS, reinterpret_cast<WPARAM>(node), 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // Emptied each time so that comparing with a one-element vector also proves the command
        // posted nothing else.
        frame_.requests.clear();
        EXPECT_TRUE(view_->RunContextCommand(node, c.command));
        EXPECT_EQ(frame_.requests, std::vector<Request>{c.request});
    }

    frame_.requests.clear();
    // A new window takes another route: the device's key is stored in the frame first, then a
    // plain command is posted. The commands list was not cleared before, so a single element also
    // shows that the six entries above posted no command.
    EXPECT_TRUE(view_->RunContextCommand(node, V::kCommandNewWindow));
    EXPECT_EQ(frame_.newWindowDevice, address);
    EXPECT_EQ(frame_.commands, Commands{V::kCommandNewWindow});

    // A sixteen-channel device's mask fills the low half.
    Device("10.0.0.5")->SetChannelCount(16);
    view_->RunContextCommand(node, V::kCommandTearDownChannels);
    EXPECT_EQ(frame_.requests.back(), (Request{UWM_TEAR_DOWN_CHANNELS, 0xFFFF, 0}));

    // Entries the node does not offer, and nodes gone while the menu was open, do nothing.
    frame_.requests.clear();
    // The frame's state would allow a reboot of the current device, which is in this group, but
    // the group node itself does not offer the entry.
    EXPECT_FALSE(view_->RunContextCommand(Node(TypeGroupKey(2)), V::kCommandRebootDevice));
    // From here node is a stale handle, passed on only to be refused. The removal is made directly
    // on the view, so the empty request list at the end also shows that RemoveDevice itself posts
    // nothing to the frame.
    view_->RemoveDevice(Ip("10.0.0.5"));
    EXPECT_FALSE(view_->RunContextCommand(node, V::kCommandRemoveFromCatalog));
    EXPECT_TRUE(frame_.requests.empty());
}

TEST_F(TreeViewMenu, SortOrdersTheChildrenAndAsksEveryWindowToRebuild)
{
    CLUMONode* all = Node(kAllDevicesKey);
    // Stops the test if the children already start in order, since the sort would then prove
    // nothing.
    ASSERT_EQ(all->GetFirstChild()->GetKey(), Ip("10.0.0.9"));
    EXPECT_TRUE(view_->RunContextCommand(all, V::kCommandSortDevices));
    EXPECT_EQ(all->GetFirstChild()->GetKey(), Ip("10.0.0.5"));
    EXPECT_EQ(frame_.toAllFrames, std::vector<Request>{(Request{UWM_PREFS_CHANGED, 1, 0})});
    // The recording frame only stores the broadcast, so the rebuild a window would do in answer to
    // it is called by hand.
    view_->Rebuild();
    EXPECT_EQ(Outline(*view_), "All Devices\n"
                               "  10.0.0.5\n"
                               "  10.0.0.9\n"
                               "By Device Type\n"
                               "  LUMO-Finch\n"
                               "    10.0.0.9\n"
                               "    10.0.0.5\n");
}

TEST_F(TreeViewMenu, RightClickOnALabelOpensTheMenuAndItsChoiceIsCarriedOut)
{
    view_->show();
    QTreeWidgetItem* item = static_cast<QTreeWidgetItem*>(Node(Ip("10.0.0.9"))->GetTreeItem());
    const QRect rect = view_->visualItemRect(item);
    QStringList shown;
    // The menu runs its own event loop inside the sendEvent call below, which does not return
    // until the menu closes. The timer has to be queued beforehand, so that it fires within that
    // loop and can read and answer the menu.
    QTimer::singleShot(0, [&shown] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // A failure here leaves only the lambda; the test body goes on.
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions()) {
            shown << (action->isSeparator() ? "-" : action->text());
            if (action->text() == "Download Firmware")
                menu->setActiveAction(action);
        }
        // Return triggers the active action and closes the menu, which lets the blocked sendEvent
        // return.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(menu, &enter);
    });
    const QPoint at(rect.left() + 4, rect.center().y());
    QContextMenuEvent onLabel(QContextMenuEvent::Mouse, at, view_->viewport()->mapToGlobal(at));
    QApplication::sendEvent(view_->viewport(), &onLabel);
    EXPECT_EQ(shown, (QStringList{"Download Firmware", "-", "Remove from Catalog", "-",
                                  "Manage Logins", "-", "Open in a New Window"}));
    EXPECT_EQ(frame_.requests,
              std::vector<Request>{(Request{UWM_DOWNLOAD_FIRMWARE, Ip("10.0.0.9"), 0})});

    // Beyond the end of the label there is no menu (a menu opened by mistake is closed).
    bool opened = false;
    // If no menu opens, no event loop runs here and the timer may not fire before the test ends.
    // As a child of the view it is destroyed with it, so it cannot fire in a later test and write
    // to the local variable captured by reference.
    auto* closer = new QTimer(view_.get());
    closer->setSingleShot(true);
    QObject::connect(closer, &QTimer::timeout, [&opened] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            opened = true;
            popup->close();
        }
    });
    closer->start(0);
    // The same height as the row but three pixels from the viewport's right edge, so only the
    // horizontal distance from the label differs from the first click.
    const QPoint beyond(view_->viewport()->width() - 3, rect.center().y());
    QContextMenuEvent offLabel(QContextMenuEvent::Mouse, beyond,
                               view_->viewport()->mapToGlobal(beyond));
    QApplication::sendEvent(view_->viewport(), &offLabel);
    EXPECT_FALSE(opened);
}

} // namespace
} // namespace lumo

// Add Devices against fake devices: the Search page fed by broadcasts, the Add page asking one
// address, adding into every main window's catalog, and the faults a network shows.
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "app/psadddevices_fixture.h"
#include "controls/controlid.h"
#include "controls/loadqstring.h"
#include "model/devicetypes.h"
#include "model/ipaddress.h"
#include "model/textlimits.h"
#include "res/stringids.h"
#include "support/filereplacements.h"
#include "support/pasteroutes.h"

namespace lumo::testing_frame {
namespace {

QString Dotted(std::uint32_t address)
{
    return QString::fromStdString(FormatIPAddress(address));
}

// Broadcast identify requests (no part A) the device heard.
std::size_t BroadcastsHeard(const sim::SimDevice& device)
{
    // Counted afresh from everything the device has received, so a wait can call it again and
    // again and compare with a total.
    std::size_t count = 0;
    for (const sim::SimReceived& received : device.Received())
        count += received.request.command == kCmdIdentify && received.request.partA.empty();
    return count;
}

// The cast gives null when the control is of another class, so T has to be the control's real
// class; callers use the result at once.
template <typename T> T* Control(const QWidget* page, int id)
{
    return qobject_cast<T*>(FindControl(page, id));
}

// The user's typing on the Add page.
void TypeInto(const CPPAddDevice* page, int id, const QString& text)
{
    // setText replaces the whole text and emits textChanged, though not textEdited, so the page's
    // reactions have to hang on the former.
    Control<QLineEdit>(page, id)->setText(text);
}

void ClickFind(const CPPAddDevice* page)
{
    // click() does nothing on a disabled button, so a usable address must be typed first or no
    // request goes out.
    Control<QPushButton>(page, CPPAddDevice::IDC_FIND)->click();
}

// Absence is the hard part here: the known device has to be given its chance to appear before its
// missing row means anything.
TEST_F(AddDevicesTest, SearchListsTheAnsweringDevicesThatAreNotInTheCatalog)
{
    // With descriptions off a row is labelled by its address, which the label check further down
    // relies on.
    AppSettings().SetUseDescriptions(false);
    sim::SimDevice& known = StartAnswering(0, "Known");
    sim::SimDevice& first = StartAnswering(4, "First");
    sim::SimDevice& second = StartAnswering(1, "Second");
    // Written before the window is made, since the window takes its catalog from this file.
    WriteCatalog({IdentityOf(known)});
    CMainFrame* frame = NewFrame();

    CPSAddDevices* sheet = OpenSheet(frame);
    EXPECT_EQ(sheet->GetActiveIndex(), CPPFindDevices::kPageIndex)
        << "the first opening of a run shows Search";
    EXPECT_EQ(sheet->GetOkButton()->text(), LoadQString(IDS_ADD_DEVICES_ADD));
    EXPECT_EQ(sheet->GetCancelButton()->text(), LoadQString(IDS_ADD_DEVICES_DONE));
    EXPECT_FALSE(sheet->GetOkButton()->isEnabled()) << "nothing chosen yet";
    EXPECT_TRUE(sheet->GetTimer().IsRunning());
    EXPECT_EQ(sheet->GetTimer().GetRepeatInterval(), CPSAddDevices::kBroadcastIntervalMs);
    ASSERT_TRUE(
        WaitUntil([&] { return Lists(sheet, first.Address()) && Lists(sheet, second.Address()); }));

    // Each device answers again on the next broadcast and stays one item; the catalog device
    // answered the first one before it heard the second (broadcasts of test programs running
    // beside this one may only make the wait shorter).
    ASSERT_TRUE(WaitUntil([&] { return BroadcastsHeard(known) >= 1; }));
    // Runs the timer's work now in place of waiting out the interval. The getter returns a const
    // reference, hence the cast.
    const_cast<CWndTimer&>(sheet->GetTimer()).FireForTest();
    ASSERT_TRUE(WaitUntil([&] { return BroadcastsHeard(known) >= 2; }));
    // The known device's reply may still be queued. Once the marker sent after it is listed, that
    // reply has been handled and the next check can't pass merely by being early.
    Barrier(sheet);
    EXPECT_FALSE(Lists(sheet, known.Address())) << "a catalog device never shows";

    const CListCtrlEx& list = ListOf(sheet);
    // Rows are counted by address because the list also holds the second device and the barrier's
    // marker, and a lookup by address would not reveal a duplicate.
    int rowsOfFirst = 0;
    for (int row = 0; row < list.GetItemCount(); ++row)
        rowsOfFirst += list.GetItemData(row) == first.Address() ? 1 : 0;
    EXPECT_EQ(rowsOfFirst, 1);
    EXPECT_EQ(LabelOf(sheet, first.Address()), " " + Dotted(first.Address()));
    // The picture index equals the device type: 4 for the first device and 1 for the second.
    EXPECT_EQ(list.GetItemImage(list.FindItemData(first.Address())), 4);
    EXPECT_EQ(list.GetItemImage(list.FindItemData(second.Address())), 1);
    EXPECT_EQ(TreeItemsOf(frame, first.Address()), 0) << "nothing is added before Add";
}

TEST_F(AddDevicesTest, ASecondAnswerUpdatesTheItemInPlace)
{
    // With descriptions on, the label is the device's name after a blank, or its bracketed address
    // when the name is empty.
    AppSettings().SetUseDescriptions(true);
    sim::SimDevice& device = StartAnswering(2, "Stage left");
    WriteCatalog();
    CPSAddDevices* sheet = OpenSheet(NewFrame());
    const std::uint32_t address = device.Address();
    ASSERT_TRUE(WaitUntil([&] { return LabelOf(sheet, address) == " Stage left"; }));

    // The state changes before the broadcast goes out, so the answer to that broadcast carries the
    // new name.
    const auto answerAgain = [&](const char* name) {
        device.Modify([name](sim::SimDeviceState& state) { state.name = name; });
        const_cast<CWndTimer&>(sheet->GetTimer()).FireForTest();
    };
    answerAgain("");
    EXPECT_TRUE(WaitUntil([&] { return LabelOf(sheet, address) == " [" + Dotted(address) + "]"; }))
        << "without a description: the address in brackets";

    // The one chosen item shows its device, and follows its answers.
    CListCtrlEx& list = ListOf(sheet);
    // From here the item stays chosen while its device answers again, so the update has to reach
    // the info fields as well as the row.
    list.SelectOnly(list.FindItemData(address));
    CPPFindDevices* page = sheet->GetFindPage();
    EXPECT_EQ(page->GetInfoText(CPPBasePage::IDC_INFO_ADDRESS), " " + Dotted(address));
    EXPECT_EQ(page->GetInfoText(CPPBasePage::IDC_INFO_TYPE),
              " " + QString::fromStdString(GetDeviceTypeName(2)));
    EXPECT_EQ(page->GetInfoText(CPPBasePage::IDC_INFO_SESSIONS), " 4/4 Available");
    EXPECT_TRUE(sheet->GetOkButton()->isEnabled());
    answerAgain("Stage right");
    EXPECT_TRUE(WaitUntil(
        [&] { return page->GetInfoText(CPPBasePage::IDC_INFO_DESCRIPTION) == " Stage right"; }));
    // There is no wait here: by the time the info field shows the new name, the row must show it
    // too.
    EXPECT_EQ(LabelOf(sheet, address), " Stage right");
    int rows = 0;
    for (int row = 0; row < list.GetItemCount(); ++row)
        rows += list.GetItemData(row) == address ? 1 : 0;
    EXPECT_EQ(rows, 1);

    // With nothing chosen the info fields empty and the Add button goes off again.
    list.SetRowSelected(list.FindItemData(address), false);
    EXPECT_TRUE(page->GetInfoText(CPPBasePage::IDC_INFO_ADDRESS).isEmpty());
    EXPECT_FALSE(sheet->GetOkButton()->isEnabled());
}

// Follows one Add from the list through the trees of both windows, the shared device list and the
// saved file, with a listed but unchosen device as the control.
TEST_F(AddDevicesTest, TwoChosenDevicesReachEveryWindowAndTheCatalogFile)
{
    sim::SimDevice& known = StartAnswering(0, "Known");
    sim::SimDevice& first = StartAnswering(4, "First");
    sim::SimDevice& second = StartAnswering(1, "Second");
    sim::SimDevice& left = StartAnswering(3, "Left out");
    WriteCatalog({IdentityOf(known)});
    CMainFrame* one = NewFrame();
    CMainFrame* two = NewFrame();

    CPSAddDevices* sheet = OpenSheet(one);
    ASSERT_TRUE(WaitUntil([&] {
        return Lists(sheet, first.Address()) && Lists(sheet, second.Address()) &&
               Lists(sheet, left.Address());
    }));
    CListCtrlEx& list = ListOf(sheet);
    // Both rows are noted before the click, because added devices leave the list and their order
    // is needed afterwards.
    const int firstRow = list.FindItemData(first.Address());
    const int secondRow = list.FindItemData(second.Address());
    // SelectOnly drops other selections, so it comes first and the second row is added to it.
    list.SelectOnly(firstRow);
    list.SetRowSelected(secondRow, true);
    const CPPFindDevices* page = sheet->GetFindPage();
    EXPECT_EQ(page->GetInfoText(CPPBasePage::IDC_INFO_ADDRESS),
              " " + LoadQString(IDS_MULTIPLE_SELECTION));
    EXPECT_TRUE(page->GetInfoText(CPPBasePage::IDC_INFO_DESCRIPTION).isEmpty());
    ASSERT_TRUE(sheet->GetOkButton()->isEnabled());

    // The watcher must be in place before the click, or the save would go uncounted.
    test::FileReplacements saves(CatalogFilePath(AppSettings().GetDeviceCatalogDirectory()));
    ASSERT_TRUE(saves.Watching());
    sheet->GetOkButton()->click();
    EXPECT_EQ(saves.Count(), 1u) << "one save holds both devices";
    EXPECT_EQ(sheet->result(), QDialog::Accepted);
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_FALSE(sheet->IsDiscoveryOpen()) << "discovery ends with the sheet";
    EXPECT_FALSE(Lists(sheet, first.Address()));
    EXPECT_FALSE(Lists(sheet, second.Address()));
    // Only what was added leaves the list; the unchosen device can still be found there.
    EXPECT_TRUE(Lists(sheet, left.Address()));

    for (const CMainFrame* frame : {one, two}) {
        // Two items appear because the fixture turns on grouping by type. Without it the device
        // would have no item under a type group.
        EXPECT_EQ(TreeItemsOf(frame, first.Address()), 2) << "All Devices and its type group";
        EXPECT_EQ(TreeItemsOf(frame, second.Address()), 2);
        EXPECT_EQ(TreeItemsOf(frame, left.Address()), 0);
    }
    {
        // The lock covers the use of the pointer into the shared list, and the block releases it
        // before another window is made.
        CAutoLock lock(GlobalDeviceList().GetLock());
        const CLUMDevice* added = GlobalDeviceList().FindByKey(first.Address());
        ASSERT_NE(added, nullptr);
        EXPECT_EQ(added->GetDescription(), "First");
        EXPECT_EQ(added->GetType(), 4);
    }
    // In list order under "All Devices".
    const CLUMONode* all = one->GetTreeView()->GetAllDevicesNode();
    // Answers arrive in no fixed order, so the expected last node is worked out: with the first
    // device in row 0 and the second in row 1, the second is added last.
    const std::uint32_t lastAdded = firstRow < secondRow ? second.Address() : first.Address();
    EXPECT_EQ(all->GetLastChild()->GetKey(), lastAdded);

    // A window opened now reads the catalog file.
    const CMainFrame* three = NewFrame();
    // This window was not there for the Add, so finding the devices shows that the save reached
    // the file.
    EXPECT_EQ(TreeItemsOf(three, first.Address()), 2);
    EXPECT_EQ(TreeItemsOf(three, second.Address()), 2);
}

struct AddressCase
{
    const char* text;
    // The address as a number, first part in the highest byte; 0 stands for text that is not a
    // usable address.
    std::uint32_t typed;
};

TEST_F(AddDevicesTest, TheAddPageTakesOnlyAddressesADeviceCanHave)
{
    // The refused texts cover too few parts, a part above 255, a leading 0, all ones, an empty
    // field and stray characters. In the last row 192, 168, 1 and 254 are C0, A8, 01 and FE.
    const AddressCase cases[] = {
        {"10.0.0", 0},
        {"10.0.0.300", 0},
        {"0.1.2.3", 0},
        {"255.255.255.255", 0},
        {"", 0},
        {"10.0.0.1.", 0},
        {"10.0.0.x", 0},
        {"10..0.1", 0},
        {"10.0.0.1", 0x0A000001},
        {"1.0.0.0", 0x01000000},
        {"192.168.1.254", 0xC0A801FE},
    };
    // Never shown: the checks need only the page's own reaction to text.
    CPSAddDevices sheet(nullptr);
    const CPPAddDevice* page = sheet.GetAddPage();
    const auto* find = Control<QPushButton>(page, CPPAddDevice::IDC_FIND);
    for (const AddressCase& item : cases) {
        SCOPED_TRACE(item.text);
        TypeInto(page, CPPAddDevice::IDC_ADDRESS, QString::fromLatin1(item.text));
        EXPECT_EQ(page->GetTypedAddress(), item.typed);
        // Find, the Add button and the info box all follow the same test, so none is usable while
        // the typed address is 0.
        EXPECT_EQ(find->isEnabled(), item.typed != 0);
        EXPECT_EQ(sheet.GetOkButton()->isEnabled(), item.typed != 0);
        EXPECT_EQ(FindControl(page, CPPBasePage::IDC_DEVICE_INFO)->isEnabled(), item.typed != 0);
    }
    EXPECT_EQ(Control<QLineEdit>(page, CPPAddDevice::IDC_ADDRESS)->maxLength(),
              static_cast<int>(kMaxIPAddressTextLength));
    EXPECT_EQ(Control<QLineEdit>(page, CPPAddDevice::IDC_DESCRIPTION)->maxLength(),
              static_cast<int>(kMaxDescriptionLength));
    const auto* types = Control<QComboBox>(page, CPPAddDevice::IDC_DEVICE_TYPE);
    EXPECT_EQ(types->count(), static_cast<int>(kDeviceTypeCount));
    EXPECT_EQ(types->currentIndex(), 0);
}

// Every paste route has to obey one rule: trim the blanks and line ends, then take the text as a
// whole or leave the field untouched.
TEST_F(AddDevicesTest, APasteIntoTheAddressTakesOneWholeAddressOrNothingByEveryRoute)
{
    struct Case
    {
        const char* name;
        const char* pasted;
        const char* taken; // the field's text afterwards; nullptr: refused
        std::uint32_t typed;
    };
    // "192.168.100.100.5" is a telling row: cut after its fourth part it would be a valid address,
    // so a shortened paste would slip through where a refusal is expected.
    const Case cases[] = {
        {"an address with its line end", "127.0.8.5\n", "127.0.8.5", 0x7F000805},
        {"blanks, a tab and line ends around it", " \t10.0.0.7 \r\n", "10.0.0.7", 0x0A000007},
        {"an address with its prefix length", "10.0.0.1/24", nullptr, 0},
        {"two addresses", "10.1.2.6\n10.1.2.7", nullptr, 0},
        {"an address too many", "192.168.100.100.5", nullptr, 0},
        {"text", "device", nullptr, 0},
        {"an empty clipboard", "", nullptr, 0},
    };
    CPSAddDevices sheet(nullptr);
    const CPPAddDevice* page = sheet.GetAddPage();
    auto* field = Control<QLineEdit>(page, CPPAddDevice::IDC_ADDRESS);
    const auto* find = Control<QPushButton>(page, CPPAddDevice::IDC_FIND);
    const QString before = QStringLiteral("10.0.0.1");
    test::PasteRoutes pastes;
    for (const auto& [route, paste] : pastes.Routes()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(route + ": " + c.name);
            field->setText(before);
            field->setSelection(3, 2);
            // The count belongs to the helper and runs on across cases, so it starts from zero for
            // each.
            pastes.beeps = 0;

            paste(field, QString::fromLatin1(c.pasted));
            if (c.taken == nullptr) {
                EXPECT_EQ(field->text(), before);
                EXPECT_EQ(field->selectedText(), QStringLiteral("0.")) << "the selection stays";
                EXPECT_EQ(page->GetTypedAddress(), 0x0A000001u);
                EXPECT_EQ(pastes.beeps, 1);
                continue;
            }
            EXPECT_EQ(field->text().toStdString(), c.taken);
            EXPECT_EQ(page->GetTypedAddress(), c.typed);
            EXPECT_TRUE(find->isEnabled());
            EXPECT_TRUE(sheet.GetOkButton()->isEnabled());
            EXPECT_EQ(pastes.beeps, 0);
            // setText cleared the undo history, so a single undo can take back nothing but the
            // paste, and it must do so in one step.
            field->undo();
            EXPECT_EQ(field->text(), before) << "undo takes the paste back";
        }
    }
    EXPECT_FALSE(field->acceptDrops()) << "a drop would bring text past the rule";
}

// One sheet goes through the answers that must not count (unasked, from another address, too late)
// and then the one that must.
TEST_F(AddDevicesTest, OnlyTheAddressAskedFillsAndLocksTheAddPage)
{
    sim::SimDevice& asked = StartAnswering(2, "Rack 7");
    // Set apart from the type's default so that the channel count checked at the end can only come
    // from the device's answer.
    asked.Modify([](sim::SimDeviceState& state) { state.channelCount = 3; });
    sim::SimDevice& typedOnly = StartAnswering(3, "Typed only");
    sim::SimDevice& elsewhere = StartAnswering(1, "Answers from elsewhere");
    // This device hears the question but replies from an address other than its own.
    elsewhere.AddFault(sim::SimFault::OtherAddress, kCmdIdentify);
    WriteCatalog();
    CMainFrame* frame = NewFrame();
    CPSAddDevices* sheet = OpenSheet(frame);
    ASSERT_TRUE(sheet->SetActivePage(CPPAddDevice::kPageIndex));
    CPPAddDevice* page = sheet->GetAddPage();
    auto* description = Control<QLineEdit>(page, CPPAddDevice::IDC_DESCRIPTION);
    auto* types = Control<QComboBox>(page, CPPAddDevice::IDC_DEVICE_TYPE);
    const auto shownAddress = [page] { return page->GetInfoText(CPPBasePage::IDC_INFO_ADDRESS); };

    // A device whose address is typed but not asked answers the broadcast only: that makes it
    // no answer to "Find >".
    TypeInto(page, CPPAddDevice::IDC_ADDRESS, Dotted(typedOnly.Address()));
    const_cast<CWndTimer&>(sheet->GetTimer()).FireForTest();
    // The device's row proves that its broadcast answer was handled, so the empty info field is a
    // decision and not a delay.
    ASSERT_TRUE(WaitUntil([&] { return Lists(sheet, typedOnly.Address()); }));
    EXPECT_TRUE(shownAddress().isEmpty());
    EXPECT_TRUE(description->isEnabled());

    // An answer to "Find >" from another address than the one asked.
    TypeInto(page, CPPAddDevice::IDC_ADDRESS, Dotted(elsewhere.Address()));
    // The device may already have heard broadcasts, so the wait is for one request more than this.
    const std::size_t before = elsewhere.Received().size();
    ClickFind(page);
    ASSERT_TRUE(elsewhere.WaitForRequests(before + 1, kWaitMs));
    // The stray reply counts as ignored only after a later datagram has been handled.
    Barrier(sheet);
    EXPECT_TRUE(shownAddress().isEmpty());
    EXPECT_TRUE(types->isEnabled());

    // The address asked answers: the device describes itself.
    TypeInto(page, CPPAddDevice::IDC_ADDRESS, Dotted(asked.Address()));
    ClickFind(page);
    ASSERT_TRUE(WaitUntil([&] { return shownAddress() == " " + Dotted(asked.Address()); }));
    EXPECT_EQ(description->text(), "Rack 7");
    EXPECT_FALSE(description->isEnabled());
    // The type is read from the item's data and not from its position in the box.
    EXPECT_EQ(types->currentData().toUInt(), 2u);
    EXPECT_FALSE(types->isEnabled());
    EXPECT_EQ(page->GetInfoText(CPPBasePage::IDC_INFO_DESCRIPTION), " Rack 7");

    // Typing another address forgets the answer; a late answer to the old question is
    // ignored.
    ReplyPeer late;
    TypeInto(page, CPPAddDevice::IDC_ADDRESS, Dotted(late.Address()));
    EXPECT_TRUE(description->isEnabled());
    EXPECT_TRUE(description->text().isEmpty()) << "the description was the other device's";
    EXPECT_TRUE(types->isEnabled());
    EXPECT_TRUE(shownAddress().isEmpty());
    ClickFind(page);
    // Typing yet another address withdraws the question just put to the late peer, so its
    // well-formed reply no longer matches.
    TypeInto(page, CPPAddDevice::IDC_ADDRESS, Dotted(test::AllocateLoopbackAddress().Address()));
    ASSERT_TRUE(
        late.Send(ReplyPeer::IdentifyReply(sim::MakeSampleState(0)), sheet->GetDiscoveryPort()));
    Barrier(sheet);
    EXPECT_TRUE(shownAddress().isEmpty());
    EXPECT_TRUE(description->isEnabled());

    // Asked again and added: the device's own answer, not the type's defaults.
    TypeInto(page, CPPAddDevice::IDC_ADDRESS, Dotted(asked.Address()));
    // The earlier answer was forgotten when the address changed, so the device has to be asked
    // once more before it is added.
    ClickFind(page);
    ASSERT_TRUE(WaitUntil([&] { return shownAddress() == " " + Dotted(asked.Address()); }));
    sheet->GetOkButton()->click();
    EXPECT_EQ(sheet->result(), QDialog::Accepted);
    EXPECT_EQ(TreeItemsOf(frame, asked.Address()), 2);
    // Held to the end of the test because the pointer leads into the shared list.
    CAutoLock lock(GlobalDeviceList().GetLock());
    const CLUMDevice* added = GlobalDeviceList().FindByKey(asked.Address());
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetChannelCount(), 3u);
    EXPECT_EQ(added->GetDescription(), "Rack 7");
}

TEST_F(AddDevicesTest, ASilentDeviceIsAddedWithTheTypedDescriptionAndTheTypesDefaults)
{
    WriteCatalog();
    CMainFrame* one = NewFrame();
    CMainFrame* two = NewFrame();
    // The lease keeps the address for this test, and no fake device is started on it, so Find gets
    // no answer.
    const test::LoopbackLease silent = test::AllocateLoopbackAddress();
    ASSERT_TRUE(silent);
    constexpr unsigned kType = 3;

    CPSAddDevices* sheet = OpenSheet(one);
    ASSERT_TRUE(sheet->SetActivePage(CPPAddDevice::kPageIndex));
    const CPPAddDevice* page = sheet->GetAddPage();
    TypeInto(page, CPPAddDevice::IDC_ADDRESS, Dotted(silent.Address()));
    TypeInto(page, CPPAddDevice::IDC_DESCRIPTION, "Silent rack   ");
    // The list runs in type order, so the index is the type number, as the type check at the end
    // confirms.
    Control<QComboBox>(page, CPPAddDevice::IDC_DEVICE_TYPE)->setCurrentIndex(kType);
    // Asking without getting an answer must leave the typed values in place and adding still
    // possible.
    ClickFind(page);
    Settle();
    sheet->GetOkButton()->click();
    EXPECT_EQ(sheet->result(), QDialog::Accepted);

    for (const CMainFrame* frame : {one, two})
        EXPECT_EQ(TreeItemsOf(frame, silent.Address()), 2);
    CAutoLock lock(GlobalDeviceList().GetLock());
    const CLUMDevice* added = GlobalDeviceList().FindByKey(silent.Address());
    ASSERT_NE(added, nullptr);
    // The blanks typed at the end are gone.
    EXPECT_EQ(added->GetDescription(), "Silent rack");
    EXPECT_EQ(added->GetType(), kType);
    // With no answer to go by, the counts and capabilities are those of the chosen type.
    EXPECT_EQ(added->GetChannelCount(), GetDefaultChannelCount(kType));
    EXPECT_EQ(added->GetGPIOCount(), GetDefaultGPIOCount(kType));
    EXPECT_EQ(added->GetCapabilities(), GetDefaultCapabilities(kType));
}

// Each sheet is closed with Cancel, so the page is remembered even when nothing is added, and in
// both directions.
TEST_F(AddDevicesTest, TheSheetOpensOnThePageShownLast)
{
    CPSAddDevices* first = OpenSheet(nullptr);
    EXPECT_EQ(first->GetActiveIndex(), CPPFindDevices::kPageIndex);
    ASSERT_TRUE(first->SetActivePage(CPPAddDevice::kPageIndex));
    first->GetCancelButton()->click();
    EXPECT_EQ(first->result(), QDialog::Rejected);

    CPSAddDevices* second = OpenSheet(nullptr);
    EXPECT_EQ(second->GetActiveIndex(), CPPAddDevice::kPageIndex);
    ASSERT_TRUE(second->SetActivePage(CPPFindDevices::kPageIndex));
    second->GetCancelButton()->click();
    EXPECT_EQ(OpenSheet(nullptr)->GetActiveIndex(), CPPFindDevices::kPageIndex);
}

// The discovery socket's opening fails after a first step succeeded.
class BrokenSocketSheet final : public CPSAddDevices
{
public:
    using CPSAddDevices::CPSAddDevices;

protected:
    bool OpenDiscoverySocket(CLUMSessionBase& session) override
    {
        // The real opening runs first and its success is reported as failure, so the session
        // really holds a socket that the sheet has to close.
        return !session.OpenDiscoverySocket();
    }
};

TEST_F(AddDevicesTest, ASocketThatCannotBeOpenedClosesTheSheetWithNothingLeftOpen)
{
    WriteCatalog();
    CMainFrame* frame = NewFrame();
    const test::LoopbackLease typed = test::AllocateLoopbackAddress();
    BrokenSocketSheet sheet(frame);
    // The Add page is in front so that an address typed later would be a candidate for adding if
    // the message's OK were taken for the sheet's.
    ASSERT_TRUE(sheet.SetActivePage(CPPAddDevice::kPageIndex));
    sheet.show();
    Settle();

    // The message is a child of the sheet and show() has already returned, so the test goes on
    // while it is open.
    auto* box = sheet.findChild<QMessageBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), LoadQString(IDS_BROADCAST_SOCKET_FAILED));
    EXPECT_EQ(box->icon(), QMessageBox::Critical);
    EXPECT_FALSE(sheet.IsDiscoveryOpen());
    EXPECT_FALSE(sheet.GetTimer().IsRunning());
    // Typed meanwhile behind the message, the address is still not added.
    TypeInto(sheet.GetAddPage(), CPPAddDevice::IDC_ADDRESS, Dotted(typed.Address()));
    EXPECT_TRUE(box->isVisible());

    // Acknowledging the message closes the sheet as rejected, so the typed address reaches neither
    // the tree nor the device list.
    box->button(QMessageBox::Ok)->click();
    Settle();
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_EQ(sheet.result(), QDialog::Rejected);
    EXPECT_EQ(TreeItemsOf(frame, typed.Address()), 0);
    CAutoLock lock(GlobalDeviceList().GetLock());
    EXPECT_EQ(GlobalDeviceList().FindByKey(typed.Address()), nullptr);
}

// Replies that are not well-formed identify replies never show, on either page.
TEST_F(AddDevicesTest, RepliesThatAreNotWellFormedIdentifyRepliesAreDropped)
{
    WriteCatalog();
    CPSAddDevices* sheet = OpenSheet(NewFrame());
    const std::vector<std::uint8_t> good = ReplyPeer::IdentifyReply(sim::MakeSampleState(0));
    sim::SimDeviceState tooShort = sim::MakeSampleState(0);
    tooShort.identifyVersion = 0;
    std::vector<std::uint8_t> shortReply = ReplyPeer::IdentifyReply(tooShort);
    // Cut to 91 bytes with its length field corrected to match: 8 bytes of header and 83 of part
    // B. The lengths agree, so only its shortness can get it refused.
    std::vector<std::uint8_t> ninetyOne(shortReply.begin(), shortReply.begin() + 91);
    ninetyOne[6 + 0] = 0; // lenB high byte (no part A)
    ninetyOne[7] = static_cast<std::uint8_t>(91 - 8);
    // One byte fewer than its header says.
    const std::vector<std::uint8_t> lengthsDisagree(good.begin(), good.end() - 1);
    std::vector<std::uint8_t> failed = good;
    failed[0] = 1; // status
    std::vector<std::uint8_t> otherCommand = good;
    otherCommand[3] = 2; // command echo
    // The last two are shorter than the 8-byte header, one of them an empty datagram, so reading
    // header fields needs a size check first.
    const std::vector<std::vector<std::uint8_t>> bad = {
        ninetyOne, lengthsDisagree, failed, otherCommand, {0x00, 0x00, 0x00}, {},
    };

    // One peer for each datagram: the list is keyed by address, so a row that did appear would
    // tell which reply got through.
    std::vector<std::unique_ptr<ReplyPeer>> peers;
    for (const auto& datagram : bad) {
        peers.push_back(std::make_unique<ReplyPeer>());
        ASSERT_TRUE(peers.back()->Send(datagram, sheet->GetDiscoveryPort()));
    }
    // One asked directly on the Add page answers badly too.
    CPPAddDevice* page = sheet->GetAddPage();
    TypeInto(page, CPPAddDevice::IDC_ADDRESS, Dotted(peers.front()->Address()));
    ClickFind(page);
    // Comes from the very address that was asked, so the sender matches and only the reply's form
    // can rule it out.
    ASSERT_TRUE(peers.front()->Send(lengthsDisagree, sheet->GetDiscoveryPort()));
    // The marker's well-formed reply being listed also shows that the sheet still handles replies
    // after the bad ones.
    Barrier(sheet);
    for (const auto& peer : peers)
        EXPECT_FALSE(Lists(sheet, peer->Address()));
    EXPECT_TRUE(page->GetInfoText(CPPBasePage::IDC_INFO_ADDRESS).isEmpty());
}

} // namespace
} // namespace lumo::testing_frame

// The Device Information page: what it shows for each device type and login, what each edit
// writes, and how it refuses what the rights forbid.
#include <QMessageBox>

#include "controls/checkbox.h"
#include "controls/editnc.h"
#include "controls/ipedit.h"
#include "controls/radiobutton.h"
#include "controls/sharedcolors.h"
#include "controls/staticex.h"
#include "dlgpage_fixture.h"
#include "editing/dlgdev.h"
#include "editing/lampstrip.h"
#include "res/stringids.h"
#include "res/stringtable.h"

namespace lumo::test {
namespace {

using Dev = CDlgDev;

// Drives the Device Information page through its widgets and compares what it shows with the
// device and login behind it. A test first prepares the login and usually a device, then builds
// the page into the shared pointer, which the lookups search by control id. Tests that type or
// click also show the view beforehand, then read the device back and collect the change notices;
// each collection hands over what came since the one before. When a test changes the device behind
// an open page, it refreshes the page by hand. Tests that build several pages start over at the
// end of each round.
class DlgDevTest : public PageTest
{
protected:
    // Searches under the current page, so it may be called once MakePage has run and not before.
    CEditEx* Edit(int id) { return Find<CEditEx>(page, id); }
    // Asks for the QLineEdit base class, so one lookup serves the fields that can be edited and
    // those that just show a value.
    QString TextOf(int id) { return Find<QLineEdit>(page, id)->text(); }
    CRadioButton* Radio(int id) { return Find<CRadioButton>(page, id); }
    CCheckBox* AutoNegotiationOff()
    {
        return Find<CCheckBox>(page, Dev::IDC_DISABLE_AUTO_NEGOTIATION);
    }
    CStaticEx* EthernetFrame() { return Find<CStaticEx>(page, Dev::IDC_ETHERNET_FRAME); }
    // Returns a reference into the strip, so look the row up again after the page is rebuilt
    // instead of keeping the result.
    const LampRow& Lamps(int id) { return Find<CLampStrip>(page, id)->GetLamps(); }

    // The page of an Admin login over a device described "Studio", the description focused.
    CEditEx* FocusedDescription(CLUMDevice*& device)
    {
        device = UseDevice(0, kAdmin);
        // With false the text counts as the device's own value and not as a pending change, so
        // nothing can be undone until the test itself edits something.
        device->SetDescription("Studio", false);
        // Built after the description is set, because the page takes its texts from the device
        // when it is made.
        page = MakePage<Dev>();
        ShowView();
        CEditEx* description = Edit(Dev::IDC_DESCRIPTION);
        description->setFocus();
        return description;
    }

    // Null until the test body builds the page. There is no common SetUp for it, since login and
    // device differ from test to test and must be in place first.
    Dev* page = nullptr;
};

// One round of ShowsEachDeviceType: what the device is given and which parts of the page depend on
// it.
struct TypeCase
{
    unsigned type;
    // Makes a difference in the rows of type 2, where 0 reads as Remote Mode and 1 as Local Mode.
    std::uint8_t mode;
    // Follows directly after the name from GetDeviceTypeName, so it carries its own leading blank
    // and dash, or is empty.
    const char* typeSuffix;
    std::size_t lampCount; // symbols in each lamp row, the separator included
};

// All the other fields get the same values in each round, so a difference between rounds comes
// from the type or its mode.
TEST_F(DlgDevTest, ShowsEachDeviceType)
{
    // Type 2 stands here twice because its text depends on the mode. Types 1 and 4 are the ones
    // whose lamp rows differ from the usual eight symbols.
    const TypeCase cases[] = {
        {0, 0, "", 8}, {1, 0, "", 2},  {2, 0, " - Remote Mode", 8}, {2, 1, " - Local Mode", 8},
        {3, 0, "", 8}, {4, 0, "", 17},
    };
    for (const TypeCase& c : cases) {
        SCOPED_TRACE(c.type);
        CLUMDevice* device = UseDevice(c.type);
        device->SetLocalMode(c.mode);
        device->SetDescription("Studio A", false);
        // Addresses are numbers with the first part in the highest byte: 0xC0, 0xA8, 0x0A, 0x14
        // are 192, 168, 10, 20.
        device->SetConfigIPAddress(0xC0A80A14, false);
        device->SetNetmask(0xFFFFFF00, false);
        device->SetGateway(0xC0A80A01, false);
        device->SetFirmwareVersion("2.4.1");
        // Total and available differ on purpose: 4 and 3 must come out as "3/4", the available
        // ones first, so a swap would show.
        device->SetTotalSessions(4);
        device->SetAvailableSessions(3);
        page = MakePage<Dev>();

        EXPECT_EQ(TextOf(Dev::IDC_DESCRIPTION), QStringLiteral("Studio A"));
        EXPECT_EQ(TextOf(Dev::IDC_IP_ADDRESS), QStringLiteral("192.168.10.20"));
        EXPECT_EQ(TextOf(Dev::IDC_NETMASK), QStringLiteral("255.255.255.0"));
        EXPECT_EQ(TextOf(Dev::IDC_GATEWAY), QStringLiteral("192.168.10.1"));
        EXPECT_EQ(TextOf(Dev::IDC_VERSION), QStringLiteral("2.4.1"));
        EXPECT_EQ(TextOf(Dev::IDC_TYPE), QString::fromStdString(GetDeviceTypeName(c.type)) +
                                             QString::fromLatin1(c.typeSuffix));
        EXPECT_EQ(TextOf(Dev::IDC_SESSIONS), QStringLiteral("3/4 Available"));
        EXPECT_EQ(Lamps(Dev::IDC_CHANNEL_LAMPS).size(), c.lampCount);
        EXPECT_EQ(Lamps(Dev::IDC_KEYPANEL_LAMPS).size(), c.lampCount);

        // Last step of the round: the next one makes a device and a page of its own.
        StartOver(page);
    }
}

// The login is an Admin's, so the empty fields come from the missing device and not from missing
// rights.
TEST_F(DlgDevTest, WithoutDeviceEverythingIsEmptyAndEightLampsAreOff)
{
    LogIn(kAdmin);
    page = MakePage<Dev>();
    for (int id : {Dev::IDC_DESCRIPTION, Dev::IDC_IP_ADDRESS, Dev::IDC_NETMASK, Dev::IDC_GATEWAY,
                   Dev::IDC_VERSION, Dev::IDC_TYPE, Dev::IDC_STATUS, Dev::IDC_SESSIONS})
        EXPECT_TRUE(TextOf(id).isEmpty()) << id;
    // The expected colour is derived from the read-only background, as lamps without a device
    // stand on a read-only strip.
    const COLORREF off = LampOffColor(ReadOnlyColor());
    for (int id : {Dev::IDC_CHANNEL_LAMPS, Dev::IDC_KEYPANEL_LAMPS}) {
        // Must stop the test on a wrong size, because the loop below indexes eight entries.
        ASSERT_EQ(Lamps(id).size(), 8u);
        // The symbols are consecutive codes, from 0x8C for the first lamp to 0x93 for the eighth,
        // all in the off colour.
        for (std::size_t i = 0; i < 8; ++i)
            EXPECT_EQ(Lamps(id)[i], (Lamp{static_cast<std::uint16_t>(0x8C + i), off}));
    }
    // Without a device the Ethernet group looks as it does for state 7: negotiation on, full
    // duplex, speed 100.
    EXPECT_FALSE(AutoNegotiationOff()->isChecked());
    EXPECT_TRUE(Radio(Dev::IDC_FULL_DUPLEX)->isChecked());
    EXPECT_TRUE(Radio(Dev::IDC_SPEED_100)->isChecked());
    EXPECT_FALSE(Edit(Dev::IDC_DESCRIPTION)->GetStateA());
}

TEST_F(DlgDevTest, StatusNamesTheLoginsRightsOrTheReasonOfTheLogout)
{
    UseDevice(0, kAdmin);
    // Replaces the rights that came with kAdmin, and does so before the page is built, since the
    // status line is composed then. The bits add up to 0x8017.
    frame.login.SetRights(0x8000 | 0x10 | 0x01 | 0x02 | 0x04, false);
    page = MakePage<Dev>();
    EXPECT_EQ(TextOf(Dev::IDC_STATUS), QStringLiteral("CONNECTED: ARWD"));

    frame.LogOut();
    frame.login.SetStatusText("session invalid or expired");
    // The same page goes from one login state to the other; the refresh composes the line again,
    // now from the status text instead of the rights.
    page->UpdateFromDevice();
    EXPECT_EQ(TextOf(Dev::IDC_STATUS), QStringLiteral("DISCONNECTED: session invalid or expired"));
}

// Bit 0x01 is negotiation on, 0x02 full duplex, 0x04 speed 100. The check box says the opposite of
// its bit: it is ticked when 0x01 is clear.
TEST_F(DlgDevTest, EthernetButtonsFollowTheThreeBits)
{
    CLUMDevice* device = UseDevice(0, kAdmin);
    page = MakePage<Dev>();
    struct Case
    {
        std::uint8_t state;
        bool disabled;
        int duplexId;
        int speedId;
    };
    // State 2 is binary 010, so negotiation is off, duplex full and speed 10; state 5 is 101, so
    // negotiation is on, duplex half and speed 100. These two mixed cases would expose swapped
    // bits, which 7 and 0 cannot.
    for (const Case& c : {Case{7, false, Dev::IDC_FULL_DUPLEX, Dev::IDC_SPEED_100},
                          Case{0, true, Dev::IDC_HALF_DUPLEX, Dev::IDC_SPEED_10},
                          Case{2, true, Dev::IDC_FULL_DUPLEX, Dev::IDC_SPEED_10},
                          Case{5, false, Dev::IDC_HALF_DUPLEX, Dev::IDC_SPEED_100}}) {
        SCOPED_TRACE(c.state);
        device->SetEthernetState(c.state, false);
        page->UpdateFromDevice();
        EXPECT_EQ(AutoNegotiationOff()->isChecked(), c.disabled);
        EXPECT_TRUE(Radio(c.duplexId)->isChecked());
        EXPECT_TRUE(Radio(c.speedId)->isChecked());
        // All four radio buttons are locked or freed together, the checked ones included. An Admin
        // is logged in, so the rights do not lock them here.
        for (int id :
             {Dev::IDC_FULL_DUPLEX, Dev::IDC_HALF_DUPLEX, Dev::IDC_SPEED_100, Dev::IDC_SPEED_10}) {
            EXPECT_EQ(Radio(id)->isEnabled(), c.disabled) << "usable only without negotiation";
            EXPECT_EQ(Radio(id)->IsReadOnlyLook(), !c.disabled);
        }
    }
}

// What each login may do on this page: the description needs Write or Admin, the network
// settings Admin.
TEST_F(DlgDevTest, RightsDecideWhatIsReadOnly)
{
    for (const RightsCase& c : kRightsCases) {
        SCOPED_TRACE(c.name);
        CLUMDevice* device = UseDevice(0, c.rights);
        // True marks the value as a pending change. The IP address is left out, so that one field
        // of the network group has no changed look to show.
        device->SetDescription("changed", true);
        device->SetNetmask(0xFFFF0000, true);
        // State 0 has negotiation off, which frees the radio buttons. What still disables them
        // below can then be nothing but the login's rights.
        device->SetEthernetState(0, true);
        page = MakePage<Dev>();

        EXPECT_EQ(Edit(Dev::IDC_DESCRIPTION)->isReadOnly(), !c.write);
        EXPECT_EQ(Edit(Dev::IDC_DESCRIPTION)->IsReadOnlyLook(), !c.write);
        EXPECT_EQ(Edit(Dev::IDC_DESCRIPTION)->GetStateA(), c.write)
            << "changed look only with the right";
        for (int id : {Dev::IDC_IP_ADDRESS, Dev::IDC_NETMASK, Dev::IDC_GATEWAY}) {
            EXPECT_EQ(Edit(id)->isReadOnly(), !c.admin) << id;
            EXPECT_EQ(Edit(id)->IsReadOnlyLook(), !c.admin) << id;
        }
        EXPECT_EQ(Edit(Dev::IDC_NETMASK)->GetStateA(), c.admin);
        EXPECT_FALSE(Edit(Dev::IDC_IP_ADDRESS)->GetStateA()) << "not changed";
        // Without Admin the frame is plain and hides the pending change, although the device still
        // carries it.
        EXPECT_EQ(EthernetFrame()->IsPlain(), !c.admin);
        EXPECT_EQ(EthernetFrame()->IsChanged(), c.admin);
        EXPECT_EQ(AutoNegotiationOff()->isEnabled(), c.admin);
        EXPECT_EQ(Radio(Dev::IDC_HALF_DUPLEX)->isEnabled(), c.admin);

        StartOver(page);
    }
}

// Each text field: typing and leaving writes one pending change with one undo step and one
// notice with the page's group; leaving it unchanged writes nothing.
TEST_F(DlgDevTest, TextFieldEditsMakeOneUndoStepAndOneNotice)
{
    struct Case
    {
        int id;
        const char* typed;
        // Value and flag are asked separately, since a write has to set both and an undo has to
        // take both back.
        std::function<bool(const CLUMDevice&)> isNew;
        std::function<bool(const CLUMDevice&)> isFlagged;
    };
    const Case cases[] = {
        {Dev::IDC_DESCRIPTION, "Stage left",
         [](const CLUMDevice& d) { return d.GetDescription() == "Stage left"; },
         [](const CLUMDevice& d) { return d.IsDescriptionChanged(); }},
        {Dev::IDC_IP_ADDRESS, "10.1.2.3",
         [](const CLUMDevice& d) { return d.GetConfigIPAddress() == 0x0A010203; },
         [](const CLUMDevice& d) { return d.IsConfigIPAddressChanged(); }},
        {Dev::IDC_NETMASK, "255.255.0.0",
         [](const CLUMDevice& d) { return d.GetNetmask() == 0xFFFF0000; },
         [](const CLUMDevice& d) { return d.IsNetmaskChanged(); }},
        {Dev::IDC_GATEWAY, "10.1.0.254",
         [](const CLUMDevice& d) { return d.GetGateway() == 0x0A0100FE; },
         [](const CLUMDevice& d) { return d.IsGatewayChanged(); }},
    };
    CLUMDevice* device = UseDevice(0, kAdmin);
    // The starting values are unflagged, so that after the undo the flag has to be gone as well.
    device->SetDescription("Studio", false);
    device->SetConfigIPAddress(0x0A000001, false);
    device->SetNetmask(0xFFFFFF00, false);
    device->SetGateway(0x0A0000FE, false);
    page = MakePage<Dev>();
    ShowView();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        CEditEx* field = Edit(c.id);
        const QString before = field->text();
        TypeAndLeave(field, QString::fromLatin1(c.typed));
        EXPECT_TRUE(c.isNew(*device));
        EXPECT_TRUE(c.isFlagged(*device));
        EXPECT_TRUE(field->GetStateA());
        // The group is kChangeNetwork for every field here, the description included.
        EXPECT_EQ(TakeDeviceChanged(), std::vector<PostedMessage>{Changed(kChangeNetwork)});

        // The field now holds what the device holds, so leaving it must post nothing. The single
        // undo step checked next shows that no second one was recorded either.
        TypeAndLeave(field, QString::fromLatin1(c.typed));
        EXPECT_TRUE(TakeDeviceChanged().empty()) << "the same value again is no change";

        // The condition describes the device after the undo: old value back and no longer flagged.
        ExpectOneUndoStep(device, [&] { return !c.isNew(*device) && !c.isFlagged(*device); });
        // The undo works on the device, so the page is refreshed before its text is compared with
        // the one read at the start.
        page->UpdateFromDevice();
        EXPECT_EQ(field->text(), before);
        EXPECT_FALSE(field->GetStateA());
    }
}

TEST_F(DlgDevTest, AnEmptyAddressFieldIsZeroNotAllOnes)
{
    CLUMDevice* device = UseDevice(0, kAdmin);
    // Starts from a gateway other than zero; otherwise emptying the field would be no change and
    // would post no notice.
    device->SetGateway(0x0A0000FE, false);
    page = MakePage<Dev>();
    ShowView();
    TypeAndLeave(Edit(Dev::IDC_GATEWAY), QString());
    EXPECT_EQ(device->GetGateway(), 0u);
    EXPECT_TRUE(device->IsGatewayChanged());
    EXPECT_EQ(TakeDeviceChanged().size(), 1u);
}

TEST_F(DlgDevTest, WithoutTheRightNothingIsWritten)
{
    // Write is enough for the description but not for the network settings, which are what this
    // test tries to change.
    CLUMDevice* device = UseDevice(0, kWrite);
    device->SetNetmask(0xFFFFFF00, false);
    page = MakePage<Dev>();
    ShowView();
    CEditEx* netmask = Edit(Dev::IDC_NETMASK);
    // Even text that reached a read-only field (set by a program, not typed) is not taken.
    netmask->setText(QStringLiteral("255.0.0.0"));
    // Focus goes in and out again so that the check on leaving runs while the text differs from
    // the device's netmask.
    netmask->setFocus();
    Key(netmask, Qt::Key_Tab);
    DeliverPosted();
    EXPECT_EQ(device->GetNetmask(), 0xFFFFFF00u);
    EXPECT_FALSE(device->CanUndo());

    AutoNegotiationOff()->click();
    EXPECT_FALSE(AutoNegotiationOff()->isChecked()) << "the click is undone";
    // 7 is the state the device had from the start, as the test never sets one.
    EXPECT_EQ(device->GetEthernetState(), 7);
    EXPECT_TRUE(TakeDeviceChanged().empty());
}

TEST_F(DlgDevTest, EthernetClicksWriteTheThreeBitsAndEnableTheRadios)
{
    CLUMDevice* device = UseDevice(0, kAdmin);
    page = MakePage<Dev>();
    ShowView();
    EXPECT_FALSE(Radio(Dev::IDC_HALF_DUPLEX)->isEnabled());

    AutoNegotiationOff()->click();
    // Ticking the box clears bit 0x01: 7 becomes 6. The other two bits stay as they were.
    EXPECT_EQ(device->GetEthernetState(), 6);
    EXPECT_TRUE(device->IsEthernetStateChanged());
    EXPECT_TRUE(Radio(Dev::IDC_HALF_DUPLEX)->isEnabled());
    EXPECT_TRUE(EthernetFrame()->IsChanged());
    EXPECT_TRUE(AutoNegotiationOff()->GetStateA());
    EXPECT_EQ(TakeDeviceChanged(), std::vector<PostedMessage>{Changed(kChangeNetwork)});

    // Half duplex clears 0x02 and speed 10 clears 0x04, so the state runs from 6 over 4 to 0.
    Radio(Dev::IDC_HALF_DUPLEX)->click();
    Radio(Dev::IDC_SPEED_10)->click();
    EXPECT_EQ(device->GetEthernetState(), 0);
    EXPECT_EQ(TakeDeviceChanged().size(), 2u);
    Radio(Dev::IDC_SPEED_10)->click();
    EXPECT_TRUE(TakeDeviceChanged().empty()) << "the checked button again is no change";

    // Each undo takes back one click: from 0 to 4, to 6, to 7.
    ASSERT_TRUE(device->Undo());
    ASSERT_TRUE(device->Undo());
    ASSERT_TRUE(device->Undo());
    EXPECT_EQ(device->GetEthernetState(), 7);
    EXPECT_FALSE(device->CanUndo()) << "three clicks, three undo steps";
}

TEST_F(DlgDevTest, ARefreshLeavesAFieldBeingTypedInAlone)
{
    CLUMDevice* device = nullptr;
    CEditEx* description = FocusedDescription(device);
    // Puts the cursor at the end with nothing selected, so the typing extends "Studio" instead of
    // replacing it.
    description->end(false);
    Type(description, QStringLiteral(" B"));

    // Unflagged values stand for what a poll brings in. The netmask changes too, to show that the
    // refresh ran and passed over just the field being edited.
    device->SetDescription("Polled", false);
    device->SetNetmask(0xFF000000, false);
    page->UpdateFromDevice();
    EXPECT_EQ(description->text(), QStringLiteral("Studio B"));
    EXPECT_EQ(TextOf(Dev::IDC_NETMASK), QStringLiteral("255.0.0.0"));
    EXPECT_TRUE(TakeDeviceChanged().empty()) << "a refresh makes no change";

    // Return commits the typed text, which wins over the polled "Polled".
    Key(description, Qt::Key_Return);
    EXPECT_EQ(device->GetDescription(), "Studio B");
    EXPECT_EQ(TakeDeviceChanged().size(), 1u);
}

TEST_F(DlgDevTest, EscapeRevertsTheTypingAndWritesNothing)
{
    CLUMDevice* device = nullptr;
    CEditEx* description = FocusedDescription(device);
    Type(description, QStringLiteral("xyz"));
    Key(description, Qt::Key_Escape);
    EXPECT_EQ(description->text(), QStringLiteral("Studio"));
    // The second Escape meets a field with nothing left to revert. Neither it nor leaving with Tab
    // may write anything.
    Key(description, Qt::Key_Escape);
    Key(description, Qt::Key_Tab);
    DeliverPosted();
    EXPECT_EQ(device->GetDescription(), "Studio");
    EXPECT_FALSE(device->CanUndo());
    EXPECT_TRUE(page->isVisible()) << "Escape never closes a page";
}

TEST_F(DlgDevTest, DescriptionTakesSixtyThreeCharacters)
{
    UseDevice(0, kAdmin);
    page = MakePage<Dev>();
    EXPECT_EQ(Edit(Dev::IDC_DESCRIPTION)->maxLength(), 63);
    // 15 characters hold the longest dotted address: four parts of three digits and three dots.
    EXPECT_EQ(Edit(Dev::IDC_IP_ADDRESS)->maxLength(), 15);
}

TEST_F(DlgDevTest, AnInvalidAddressIsReportedAndTheFieldKeepsTheFocus)
{
    struct Case
    {
        int id;
        const char* message;
    };
    CLUMDevice* device = UseDevice(0, kAdmin);
    device->SetNetmask(0xFFFFFF00, false);
    page = MakePage<Dev>();
    ShowView();
    for (const Case& c :
         {Case{Dev::IDC_IP_ADDRESS, "Invalid IP Address"},
          Case{Dev::IDC_NETMASK, "Invalid Netmask"}, Case{Dev::IDC_GATEWAY, "Invalid Gateway"}}) {
        SCOPED_TRACE(c.message);
        CEditEx* field = Edit(c.id);
        // Three parts instead of four, so the text is no address and must not be completed or cut
        // to one.
        TypeAndLeave(field, QStringLiteral("10.0.0"));
        auto* box = qobject_cast<QMessageBox*>(page->GetOpenMessageBox());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), QString::fromLatin1(c.message));
        EXPECT_EQ(box->icon(), QMessageBox::Critical);
        // Checked while the box is still open: the refused text has not reached the device.
        EXPECT_FALSE(device->CanUndo());
        box->accept();
        // Answering the box is not enough; the focus is looked at after the posted messages have
        // been delivered.
        DeliverPosted();
        EXPECT_TRUE(field->hasFocus());
        EXPECT_EQ(field->text(), QStringLiteral("10.0.0"));
        EXPECT_TRUE(field->GetStateB()) << "still being edited";
        EXPECT_FALSE(SkipNextFieldCheck());
        const auto focus = host.Notices(UWM_CONTROL_FOCUS);
        // Stops the test on an empty list, as back() on it would be undefined.
        ASSERT_FALSE(focus.empty()) << "the page forwards the field's focus notice";
        EXPECT_EQ(focus.back().wParam, NoticeParam(field));
        // The next round must find its own focus notice and not this one.
        host.notices.clear();

        // Escape drops the bad text first, so that Tab can leave the field without a second
        // report.
        Key(field, Qt::Key_Escape);
        Key(field, Qt::Key_Tab);
        DeliverPosted();
        EXPECT_FALSE(device->CanUndo());
    }
    EXPECT_TRUE(TakeDeviceChanged().empty());
}

} // namespace
} // namespace lumo::test

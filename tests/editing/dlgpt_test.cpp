// The Pass-Through and GPIO page: per port, per device type, with the GPIO settings and their
// modes, its combo boxes and its section titles.
#include <QAbstractItemView>
#include <QGroupBox>
#include <QMessageBox>

#include "controls/combo.h"
#include "controls/ipedit.h"
#include "controls/sharedcolors.h"
#include "dlgpage_fixture.h"
#include "editing/dlgpt.h"
#include "editing/lampstrip.h"
#include "res/stringids.h"

namespace lumo::test {
namespace {

using PT = CDlgPT;

// Tests first choose a device and rights, then make the page on it; Remake does both again inside
// loops. A value set on the device after the page exists shows up once UpdateFromDevice has run.
class DlgPTTest : public PageTest
{
protected:
    CCombo* Combo(int id) { return Find<CCombo>(page, id); }
    CEditEx* Edit(int id) { return Find<CEditEx>(page, id); }
    QString TextOf(int id) { return Find<QLineEdit>(page, id)->text(); }
    QGroupBox* GpioGroup() { return Find<QGroupBox>(page, PT::IDC_GPIO_GROUP); }
    const LampRow& Lamps(int id) { return Find<CLampStrip>(page, id)->GetLamps(); }
    // Reads the item's data, not its text: a destination port with data 1 is shown as " 2".
    std::uint32_t Selected(int id) { return Combo(id)->currentData().toUInt(); }

    // A user's choice of the item with that data in a closed combo.
    void Choose(int id, std::uint32_t data)
    {
        CCombo* combo = Combo(id);
        const int index = combo->FindItemData(data);
        // Leaves only this helper when the item is missing; the test goes on and its own checks
        // fail.
        ASSERT_GE(index, 0);
        combo->setCurrentIndex(index);
        // setCurrentIndex does not emit activated, the signal Qt keeps for a user's choice, so it
        // is sent by hand. Without it the page would take the change for one made by the program.
        emit combo->activated(index);
        // The page may answer through posted messages, so these are delivered before the test
        // looks at the result.
        DeliverPosted();
    }

    void Remake(unsigned type, std::uint16_t rights, unsigned port = 0)
    {
        // The old page goes before the new device and page are made, so nothing stays tied to the
        // previous case.
        StartOver(page);
        device = UseDevice(type, rights);
        page = MakePage<PT>(port);
    }

    PT* page = nullptr;
    CLUMDevice* device = nullptr;
};

TEST_F(DlgPTTest, ShowsThePortsValuesAndCounters)
{
    device = UseDevice(4, kWrite);
    device->SetPTIPAddress(1, 0x0A000063, false);
    device->SetPTDestPort(1, 1, false);
    device->SetPTBaudRate(1, 19200, false);
    // The counters have different values, so two fields wired the wrong way round would fail.
    device->SetPTTxBytesTransferred(1, 1234);
    device->SetPTTxBytesLost(1, 5);
    device->SetPTTxErrors(1, 6);
    device->SetPTRxIPAddress(1, 0x0A000064);
    device->SetPTRxDestPort(1, 2);
    device->SetPTRxUnexpectedBytes(1, 7);
    device->SetPTRxBytesTransferred(1, 4321);
    device->SetPTRxBytesLost(1, 8);
    device->SetPTRxErrors(1, 9);
    // The first port gets a value of its own: a page that read port 0 would show 999 and not 1234.
    device->SetPTTxBytesTransferred(0, 999);
    page = MakePage<PT>(1);

    EXPECT_EQ(TextOf(PT::IDC_TX_IP_ADDRESS), QStringLiteral("10.0.0.99"));
    EXPECT_EQ(Selected(PT::IDC_DEST_PORT), 1u);
    // The data counts ports from 0 and the text from 1. The received port further down is shown as
    // it is stored, so 2 stays "2".
    EXPECT_EQ(Combo(PT::IDC_DEST_PORT)->currentText(), QStringLiteral(" 2"));
    EXPECT_EQ(Selected(PT::IDC_BAUD_RATE), 19200u);
    EXPECT_EQ(Combo(PT::IDC_BAUD_RATE)->currentText(), QStringLiteral(" 19200"));
    EXPECT_EQ(TextOf(PT::IDC_TX_BYTES_TRANSFERRED), QStringLiteral("1234"));
    EXPECT_EQ(TextOf(PT::IDC_TX_BYTES_LOST), QStringLiteral("5"));
    EXPECT_EQ(TextOf(PT::IDC_TX_ERRORS), QStringLiteral("6"));
    EXPECT_EQ(TextOf(PT::IDC_RX_IP_ADDRESS), QStringLiteral("10.0.0.100"));
    EXPECT_EQ(TextOf(PT::IDC_RX_DEST_PORT), QStringLiteral("2"));
    EXPECT_EQ(TextOf(PT::IDC_RX_UNEXPECTED_BYTES), QStringLiteral("7"));
    EXPECT_EQ(TextOf(PT::IDC_RX_BYTES_TRANSFERRED), QStringLiteral("4321"));
    EXPECT_EQ(TextOf(PT::IDC_RX_BYTES_LOST), QStringLiteral("8"));
    EXPECT_EQ(TextOf(PT::IDC_RX_ERRORS), QStringLiteral("9"));
    EXPECT_FALSE(GpioGroup()->isVisibleTo(&host));
    EXPECT_FALSE(Combo(PT::IDC_DEST_PORT)->IsReadOnlyLook()) << "a device with several ports";
}

// One device type with its local mode and what the page should show for it. The mode matters for
// type 2, where it changes the number of GPIO modes on offer from one to three.
struct TypeCase
{
    unsigned type;
    std::uint8_t mode;
    bool gpio;
    int modeItems;
    bool destPortReadOnly;
};

TEST_F(DlgPTTest, EachDeviceType)
{
    // Type 2 is the one with the GPIO group, and type 4, with two ports, the one whose destination
    // port can be chosen.
    for (const TypeCase& c : {TypeCase{0, 0, false, 3, true}, TypeCase{1, 0, false, 3, true},
                              TypeCase{2, 0, true, 1, true}, TypeCase{2, 1, true, 3, true},
                              TypeCase{3, 0, false, 3, true}, TypeCase{4, 0, false, 3, false}}) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " mode " << int(c.mode));
        Remake(c.type, kAdmin);
        device->SetLocalMode(c.mode);
        device->SetGPIOInputs(0x05);
        device->SetGPIOOutputs(0x80);
        // The mode and the lamp bits were set after the page was made, so it has to be refreshed
        // to show them.
        page->UpdateFromDevice();
        EXPECT_EQ(GpioGroup()->isVisibleTo(&host), c.gpio);
        EXPECT_EQ(GpioGroup()->isEnabled(), c.gpio);
        EXPECT_EQ(Combo(PT::IDC_GPIO_MODE)->count(), c.modeItems);
        EXPECT_EQ(Combo(PT::IDC_DEST_PORT)->IsReadOnlyLook(), c.destPortReadOnly);
        // Without GPIO the strip holds no lamps at all, so the single lamps are looked at only
        // when c.gpio is set.
        EXPECT_EQ(Lamps(PT::IDC_INPUT_LAMPS).size(), c.gpio ? 8u : 0u);
        if (c.gpio) {
            const COLORREF off = LampOffColor(ReadOnlyColor());
            // Lamp i follows bit i. Inputs 0x05 have bits 0 and 2 set, so lamps 0 and 2 are lit
            // and lamp 1 is off; outputs 0x80 have bit 7 set, so the last lamp is lit. The first
            // number rises by one per lamp, from 0x8C to 0x8C + 7 = 0x93.
            EXPECT_EQ(Lamps(PT::IDC_INPUT_LAMPS)[0], (Lamp{0x8C, kLampNavy}));
            EXPECT_EQ(Lamps(PT::IDC_INPUT_LAMPS)[1], (Lamp{0x8D, off}));
            EXPECT_EQ(Lamps(PT::IDC_INPUT_LAMPS)[2], (Lamp{0x8E, kLampNavy}));
            EXPECT_EQ(Lamps(PT::IDC_OUTPUT_LAMPS)[7], (Lamp{0x93, kLampPurple}));
        }
    }
    // A remote unit switched to local mode offers the three modes again at the next refresh.
    Remake(2, kAdmin);
    // A new type 2 device starts with a single mode on offer, which makes the change to three
    // visible.
    ASSERT_EQ(Combo(PT::IDC_GPIO_MODE)->count(), 1);
    device->SetLocalMode(1);
    page->UpdateFromDevice();
    EXPECT_EQ(Combo(PT::IDC_GPIO_MODE)->count(), 3);
}

TEST_F(DlgPTTest, WithoutDeviceTheBaudRateIs38400AndTheCountersAreEmpty)
{
    // No UseDevice here, so the rights are given directly. Even with Admin there is nothing to
    // show but the start values.
    LogIn(kAdmin);
    page = MakePage<PT>();
    EXPECT_EQ(Selected(PT::IDC_BAUD_RATE), 38400u);
    EXPECT_EQ(Selected(PT::IDC_DEST_PORT), 0u);
    for (int id : {PT::IDC_TX_IP_ADDRESS, PT::IDC_TX_BYTES_TRANSFERRED, PT::IDC_RX_ERRORS,
                   PT::IDC_RX_IP_ADDRESS, PT::IDC_GPIO_IP_ADDRESS})
        EXPECT_TRUE(TextOf(id).isEmpty()) << id;
    EXPECT_FALSE(GpioGroup()->isVisibleTo(&host));
}

// GPIO mode 0 uses the address, mode 1 the keypanel, mode 2 neither; the address field keeps
// taking typing in every mode, it only looks read-only.
TEST_F(DlgPTTest, GpioModeDecidesWhichSettingLooksUsable)
{
    struct Case
    {
        std::uint8_t mode;
        bool addressGrey;
        bool keypanelGrey;
    };
    device = UseDevice(2, kWrite);
    // Without local mode the combo box would offer one GPIO mode, and the three cases could not be
    // shown.
    device->SetLocalMode(1);
    page = MakePage<PT>();
    for (const Case& c : {Case{0, false, true}, Case{1, true, false}, Case{2, true, true}}) {
        SCOPED_TRACE(int(c.mode));
        device->SetGPIOMode(c.mode, false);
        page->UpdateFromDevice();
        EXPECT_EQ(Selected(PT::IDC_GPIO_MODE), c.mode);
        EXPECT_EQ(Edit(PT::IDC_GPIO_IP_ADDRESS)->IsReadOnlyLook(), c.addressGrey);
        EXPECT_FALSE(Edit(PT::IDC_GPIO_IP_ADDRESS)->isReadOnly());
        EXPECT_EQ(Combo(PT::IDC_GPIO_KEYPANEL)->IsReadOnlyLook(), c.keypanelGrey);
    }
    // Choosing a mode re-derives the looks at once.
    Choose(PT::IDC_GPIO_MODE, 1);
    EXPECT_EQ(device->GetGPIOMode(), 1);
    EXPECT_FALSE(Combo(PT::IDC_GPIO_KEYPANEL)->IsReadOnlyLook());
    EXPECT_TRUE(Edit(PT::IDC_GPIO_IP_ADDRESS)->IsReadOnlyLook());
    EXPECT_TRUE(Combo(PT::IDC_GPIO_MODE)->GetStateA());
}

TEST_F(DlgPTTest, RightsDecideWhatIsReadOnly)
{
    for (const RightsCase& c : kRightsCases) {
        SCOPED_TRACE(c.name);
        // A type with several ports is needed: on a single-port device the destination port looks
        // read-only whatever the rights are.
        Remake(4, c.rights, 1);
        // Set with true as the last argument, so the value counts as changed; the combo box shows
        // that state only to users who may write.
        device->SetPTBaudRate(1, 9600, true);
        page->UpdateFromDevice();
        EXPECT_EQ(Edit(PT::IDC_TX_IP_ADDRESS)->isReadOnly(), !c.write);
        EXPECT_EQ(Edit(PT::IDC_TX_IP_ADDRESS)->IsReadOnlyLook(), !c.write);
        for (int id : {PT::IDC_DEST_PORT, PT::IDC_BAUD_RATE, PT::IDC_GPIO_MODE})
            EXPECT_EQ(Combo(id)->IsReadOnlyLook(), !c.write) << id;
        EXPECT_EQ(Combo(PT::IDC_BAUD_RATE)->GetStateA(), c.write);

        // The combo box still takes the choice when it looks read-only, so the refusal has to come
        // from the page: the device keeps 9600, the box goes back to it and no notice is sent.
        Choose(PT::IDC_BAUD_RATE, 38400);
        EXPECT_EQ(device->GetPTBaudRate(1), c.write ? 38400u : 9600u);
        EXPECT_EQ(Selected(PT::IDC_BAUD_RATE), device->GetPTBaudRate(1))
            << "a refused choice shows the device's value again";
        EXPECT_EQ(TakeDeviceChanged().size(), c.write ? 1u : 0u);
    }
}

// Each setting: one undo step, its flag, one notice with its group.
TEST_F(DlgPTTest, EditsMakeOneUndoStepAndOneNoticeWithTheirGroup)
{
    device = UseDevice(2, kWrite);
    device->SetLocalMode(1);
    // GPIO mode 1 makes the keypanel usable and gives the address a read-only look. The address
    // typed below must still be accepted.
    device->SetGPIOMode(1, false);
    page = MakePage<PT>();
    // The view must be on screen, because these edits are taken over when the field loses focus.
    ShowView();

    TypeAndLeave(Edit(PT::IDC_TX_IP_ADDRESS), QStringLiteral("10.9.8.7"));
    EXPECT_EQ(device->GetPTIPAddress(0), 0x0A090807u);
    EXPECT_TRUE(device->IsPTIPAddressChanged(0));
    EXPECT_TRUE(Edit(PT::IDC_TX_IP_ADDRESS)->GetStateA());
    // Taking the notices also empties the list, so each check sees just what came since the last
    // one.
    EXPECT_EQ(TakeDeviceChanged(), std::vector<PostedMessage>{Changed(kChangePassThrough)});

    TypeAndLeave(Edit(PT::IDC_GPIO_IP_ADDRESS), QStringLiteral("10.9.8.6"));
    EXPECT_EQ(device->GetGPIOIPAddress(), 0x0A090806u);
    EXPECT_EQ(TakeDeviceChanged(), std::vector<PostedMessage>{Changed(kChangeGpio)});

    Choose(PT::IDC_GPIO_KEYPANEL, 5);
    EXPECT_EQ(device->GetGPIOKeypanel(), 5);
    EXPECT_TRUE(device->IsGPIOKeypanelChanged());
    EXPECT_EQ(TakeDeviceChanged(), std::vector<PostedMessage>{Changed(kChangeGpio)});
    Choose(PT::IDC_GPIO_KEYPANEL, 5);
    EXPECT_TRUE(TakeDeviceChanged().empty()) << "the same choice again is no change";

    // Steps come back newest first: the keypanel, then the GPIO address, and last the Pass-Through
    // address as the one step that remains.
    ASSERT_TRUE(device->Undo());
    EXPECT_EQ(device->GetGPIOKeypanel(), 0);
    ASSERT_TRUE(device->Undo());
    EXPECT_EQ(device->GetGPIOIPAddress(), 0u);
    ExpectOneUndoStep(device, [&] { return device->GetPTIPAddress(0) == 0; });
}

TEST_F(DlgPTTest, DestinationPortOfASinglePortDeviceIsRefused)
{
    device = UseDevice(0, kAdmin);
    page = MakePage<PT>();
    EXPECT_TRUE(Combo(PT::IDC_DEST_PORT)->IsReadOnlyLook());
    // The item for the second port is in the list even here, so the choice can be made; the page
    // then refuses it and shows port 0 again.
    Choose(PT::IDC_DEST_PORT, 1);
    EXPECT_EQ(device->GetPTDestPort(0), 0);
    EXPECT_EQ(Selected(PT::IDC_DEST_PORT), 0u);
    EXPECT_TRUE(TakeDeviceChanged().empty());
}

TEST_F(DlgPTTest, AnOpenListIsLeftAloneAndClosingItShowsTheDevicesValue)
{
    device = UseDevice(0, kAdmin);
    page = MakePage<PT>();
    ShowView();
    CCombo* baud = Combo(PT::IDC_BAUD_RATE);
    baud->showPopup();
    DeliverPosted();
    ASSERT_TRUE(baud->view()->isVisible());
    // Moves the selection without sending activated, just as a user does who has not chosen yet.
    baud->setCurrentIndex(baud->FindItemData(9600)); // the user moves through the list

    device->SetPTBaudRate(0, 19200, false);
    page->UpdateFromDevice();
    // The device now has 19200, but changing the box at this point would move the selection under
    // the user's hand.
    EXPECT_EQ(Selected(PT::IDC_BAUD_RATE), 9600u) << "not reset under the open list";

    baud->hidePopup(); // closed without a choice
    // The refresh put off while the list was open arrives as a posted message after closing, so it
    // must be delivered before the check.
    DeliverPosted();
    EXPECT_EQ(Selected(PT::IDC_BAUD_RATE), 19200u);
    // The 9600 that was merely passed over never reached the device, and so no notice was sent
    // either.
    EXPECT_EQ(device->GetPTBaudRate(0), 19200u);
    EXPECT_TRUE(TakeDeviceChanged().empty());
}

TEST_F(DlgPTTest, ArrowsOnAClosedComboOpenItsListInsteadOfEditing)
{
    device = UseDevice(0, kAdmin);
    page = MakePage<PT>();
    ShowView();
    CCombo* baud = Combo(PT::IDC_BAUD_RATE);
    // The key goes to the closed box, where a plain Qt combo box would change its value at once.
    baud->setFocus();
    Key(baud, Qt::Key_Up); // 38400 is the last item: Up would step to 19200
    DeliverPosted();
    EXPECT_TRUE(baud->view()->isVisible());
    EXPECT_EQ(device->GetPTBaudRate(0), 38400u);
    EXPECT_FALSE(device->CanUndo());
    // Closes the list again so that it does not stay open when the page goes.
    baud->hidePopup();
}

TEST_F(DlgPTTest, InvalidAddressesAreReportedWithTheirOwnMessage)
{
    device = UseDevice(2, kAdmin);
    page = MakePage<PT>();
    ShowView();
    struct Case
    {
        int id;
        const char* message;
    };
    for (const Case& c : {Case{PT::IDC_TX_IP_ADDRESS, "Invalid Pass-Through IP Address"},
                          Case{PT::IDC_GPIO_IP_ADDRESS, "Invalid GPIO Pass-Through IP Address"}}) {
        SCOPED_TRACE(c.message);
        CEditEx* field = Edit(c.id);
        // Five groups of digits do not make an IPv4 address, so leaving the field must bring up
        // the message.
        TypeAndLeave(field, QStringLiteral("1.2.3.4.5"));
        // The page keeps its message box open without blocking, so the test can read it and close
        // it by itself.
        auto* box = qobject_cast<QMessageBox*>(page->GetOpenMessageBox());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), QString::fromLatin1(c.message));
        box->accept();
        // Focus returns to the field through a posted message after the box has closed.
        DeliverPosted();
        EXPECT_TRUE(field->hasFocus());
        // Ends the edit of the bad text before the next case moves the focus to another field.
        Key(field, Qt::Key_Escape);
    }
    // Neither bad address reached the device, so there is no step to undo.
    EXPECT_FALSE(device->CanUndo());
}

// The title comes from a static function of a device and a port, so no page or logged-in user is
// needed.
TEST(DlgPTTitle, NamesThePortAndGpio)
{
    struct Case
    {
        unsigned ports;
        std::uint32_t caps;
        unsigned port;
        const char* title;
    };
    // The port number appears when the device has several ports, and GPIO is named on the first
    // port alone: port index 1 has the same title with and without HAS_GPIO. The texts are
    // compared exactly, including the space in "(Port 1 )".
    const Case cases[] = {
        {1, HAS_PASS_THROUGH, 0, "Pass-Through Information"},
        {1, HAS_PASS_THROUGH | HAS_GPIO, 0, "Pass-Through / GPIO Information"},
        {2, HAS_PASS_THROUGH | SUPPORTS_MULTIPLE_PT, 0, "Pass-Through Information (Port 1)"},
        {2, HAS_PASS_THROUGH | SUPPORTS_MULTIPLE_PT | HAS_GPIO, 0,
         "Pass-Through (Port 1 ) / GPIO Information"},
        {2, HAS_PASS_THROUGH | SUPPORTS_MULTIPLE_PT, 1, "Pass-Through Information (Port 2)"},
        {2, HAS_PASS_THROUGH | SUPPORTS_MULTIPLE_PT | HAS_GPIO, 1,
         "Pass-Through Information (Port 2)"},
    };
    for (const Case& c : cases) {
        CLUMDevice device;
        device.SetPortCount(c.ports);
        device.SetCapabilities(c.caps);
        EXPECT_EQ(CDlgPT::GetSectionTitle(&device, c.port), QString::fromLatin1(c.title));
    }
    // Without a device the title is the plain one, with neither a port number nor GPIO.
    EXPECT_EQ(CDlgPT::GetSectionTitle(nullptr, 0), QStringLiteral("Pass-Through Information"));
}

} // namespace
} // namespace lumo::test

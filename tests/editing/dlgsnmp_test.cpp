// The SNMP page: texts, communities, the use-host-list switch and both address lists with Add,
// in-place editing, Remove and the compaction of their entries.
#include <QMessageBox>
#include <QPushButton>

#include "controls/checkbox.h"
#include "controls/sharedcolors.h"
#include "controls/staticex.h"
#include "dlgpage_fixture.h"
#include "editing/dlgsnmp.h"
#include "support/pasteroutes.h"

namespace lumo::test {
namespace {

using SNMP = CDlgSNMP;

// Drives the page through its controls and handlers and checks the outcome on the device behind
// it. A test runs Make first, since page and device are null until then, writes its starting
// values straight to the device and calls UpdateFromDevice so that the page shows them. After an
// edit, a click or a handler call it compares three things: the values the device holds, the
// change messages taken with TakeDeviceChanged, and the undo steps.
class DlgSNMPTest : public PageTest, public ListEditing
{
protected:
    // SUPPORTS_SNMP is added to the capabilities the device already has, and before the page is
    // made, so the page meets a device with SNMP from its first update.
    void Make(std::uint16_t rights = kAdmin)
    {
        device = UseDevice(0, rights);
        device->SetCapabilities(device->GetCapabilities() | SUPPORTS_SNMP);
        page = MakePage<SNMP>();
        ShowView();
    }

    CQuickList* Hosts() { return Find<CQuickList>(page, SNMP::IDC_VALID_HOSTS); }
    CQuickList* Traps() { return Find<CQuickList>(page, SNMP::IDC_TRAP_TARGETS); }
    CEditEx* Edit(int id) { return Find<CEditEx>(page, id); }
    QPushButton* Button(int id) { return Find<QPushButton>(page, id); }
    CCheckBox* UseHosts() { return Find<CCheckBox>(page, SNMP::IDC_USE_HOSTS); }

    // Reads the shown text of the first column from top to bottom. Free positions of the device do
    // not appear here, so row numbers and device positions can differ.
    std::vector<QString> Rows(CQuickList* list)
    {
        std::vector<QString> rows;
        for (int r = 0; r < list->GetItemCount(); ++r)
            rows.push_back(CellText(list, r, 0));
        return rows;
    }

    // Returns all five positions, with 0 for a free one. Compared with Rows, this shows where an
    // address is stored and not just that it is there.
    std::vector<std::uint32_t> DeviceHosts()
    {
        std::vector<std::uint32_t> hosts;
        for (std::size_t i = 0; i < 5; ++i)
            hosts.push_back(device->GetValidHost(i));
        return hosts;
    }

    SNMP* page = nullptr;
    CLUMDevice* device = nullptr;
};

TEST_F(DlgSNMPTest, ShowsTextsSwitchAndCompactedLists)
{
    Make();
    device->SetSysName("Rack 3", false);
    device->SetSysLocation("Basement", false);
    device->SetContactInfo("ops@example.org", false);
    device->SetReadCommunity("public", false);
    device->SetWriteCommunity("private", false);
    device->SetTrapCommunity("traps", false);
    device->SetUseHostList(1, false);
    // The last argument is the changed flag. Position 1 gets false and position 4 true, so that
    // the colour checks below can tell whether the flag follows its entry to another row.
    device->SetValidHost(1, 0x0A000002, false);
    device->SetValidHost(4, 0x0A000005, true);
    device->SetTrapTarget(0, 0xC0A80001, false);
    page->UpdateFromDevice();

    const std::pair<int, const char*> texts[] = {{SNMP::IDC_NAME, "Rack 3"},
                                                 {SNMP::IDC_LOCATION, "Basement"},
                                                 {SNMP::IDC_CONTACT, "ops@example.org"},
                                                 {SNMP::IDC_READ_COMMUNITY, "public"},
                                                 {SNMP::IDC_WRITE_COMMUNITY, "private"},
                                                 {SNMP::IDC_TRAP_COMMUNITY, "traps"}};
    for (const auto& [id, text] : texts)
        EXPECT_EQ(Edit(id)->text(), QString::fromLatin1(text)) << id;
    EXPECT_TRUE(UseHosts()->isChecked());
    // Positions 1 and 4 are shown as rows 0 and 1, because the free positions between them are
    // left out.
    EXPECT_EQ(Rows(Hosts()), (std::vector<QString>{"10.0.0.2", "10.0.0.5"}));
    EXPECT_EQ(Hosts()->GetCellInfo(0, 0).background, kQuickListDefaultColor);
    EXPECT_EQ(Hosts()->GetCellInfo(1, 0).background, kChangedColor) << "its device flag";
    // 15 characters hold the longest dotted address, such as 255.255.255.255.
    EXPECT_EQ(Hosts()->GetCellInfo(1, 0).maxTextLength, 15);
    EXPECT_EQ(Rows(Traps()), (std::vector<QString>{"192.168.0.1"}));
    EXPECT_EQ(Edit(SNMP::IDC_NAME)->maxLength(), 100);
    EXPECT_EQ(Edit(SNMP::IDC_TRAP_COMMUNITY)->maxLength(), 64);

    // The next commit stores the two hosts at the first positions and clears the others.
    EditCell(Hosts(), 0, 0, QStringLiteral("10.0.0.12"));
    EXPECT_EQ(DeviceHosts(), (std::vector<std::uint32_t>{0x0A00000C, 0x0A000005, 0, 0, 0}));
    EXPECT_EQ(TakeDeviceChanged(), std::vector<PostedMessage>{Changed(kChangeSnmp)});
    // One undo has to bring back the old positions too, gaps included: the edit and the moves it
    // caused belong to the same step.
    ExpectOneUndoStep(device, [&] {
        return DeviceHosts() == std::vector<std::uint32_t>{0, 0x0A000002, 0, 0, 0x0A000005};
    });
}

TEST_F(DlgSNMPTest, EverythingNeedsAdmin)
{
    for (const RightsCase& c : kRightsCases) {
        SCOPED_TRACE(c.name);
        StartOver(page);
        Make(c.rights);
        device->SetValidHost(0, 0x0A000002, false);
        // The name is flagged as changed for every login, yet the edit is expected to show that
        // state for an admin alone.
        device->SetSysName("x", true);
        page->UpdateFromDevice();
        Hosts()->SelectOnly(0);
        for (int id : {SNMP::IDC_NAME, SNMP::IDC_CONTACT, SNMP::IDC_WRITE_COMMUNITY}) {
            EXPECT_EQ(Edit(id)->isReadOnly(), !c.admin);
            EXPECT_EQ(Edit(id)->IsReadOnlyLook(), !c.admin);
        }
        EXPECT_EQ(Edit(SNMP::IDC_NAME)->GetStateA(), c.admin);
        EXPECT_EQ(Find<CStaticEx>(page, SNMP::IDC_USE_HOSTS_FRAME)->IsPlain(), !c.admin);
        for (int id :
             {SNMP::IDC_ADD_VALID_HOST, SNMP::IDC_REMOVE_VALID_HOST, SNMP::IDC_ADD_TRAP_TARGET})
            EXPECT_EQ(Button(id)->isEnabled(), c.admin) << id;
        EXPECT_EQ(Hosts()->GetCellInfo(0, 0).editable, c.admin);
        EXPECT_EQ(Hosts()->EditSubItem(0, 0) != nullptr, c.admin);
        // Where an editor was opened it is ended here, and the posted messages are delivered,
        // before the switch and the list are used again.
        Hosts()->StopEditHelper(false);
        DeliverPosted();

        UseHosts()->click();
        // A click turns the box by itself before the page can object, so the page has to turn it
        // back for a login without admin rights. For an admin this line holds either way; the
        // device value on the next line decides.
        EXPECT_FALSE(UseHosts()->isChecked() && !c.admin) << "a refused click is undone";
        EXPECT_EQ(device->GetUseHostList(), c.admin ? 1u : 0u);
        page->OnRemoveValidHost();
        EXPECT_EQ(device->GetValidHost(0), c.admin ? 0u : 0x0A000002u);
        // An admin's two messages are the switch and the removal. The editor opened and ended
        // above adds none.
        EXPECT_EQ(TakeDeviceChanged().size(), c.admin ? 2u : 0u);
    }
}

TEST_F(DlgSNMPTest, TextsAndTheSwitchMakeOneUndoStepEach)
{
    Make();
    TypeAndLeave(Edit(SNMP::IDC_CONTACT), QStringLiteral("noc"));
    EXPECT_EQ(device->GetContactInfo(), "noc");
    EXPECT_TRUE(device->IsContactInfoChanged());
    EXPECT_TRUE(Edit(SNMP::IDC_CONTACT)->GetStateA());
    EXPECT_EQ(TakeDeviceChanged(), std::vector<PostedMessage>{Changed(kChangeSnmp)});
    // Entering the same text again is no change, so nothing is announced.
    TypeAndLeave(Edit(SNMP::IDC_CONTACT), QStringLiteral("noc"));
    EXPECT_TRUE(TakeDeviceChanged().empty());

    UseHosts()->click();
    EXPECT_EQ(device->GetUseHostList(), 1u);
    EXPECT_TRUE(Find<CStaticEx>(page, SNMP::IDC_USE_HOSTS_FRAME)->IsChanged());
    EXPECT_EQ(TakeDeviceChanged(), std::vector<PostedMessage>{Changed(kChangeSnmp)});
    // This takes back the switch, the later of the two actions. What remains has to be the single
    // contact step, without one for the repeated text.
    ASSERT_TRUE(device->Undo());
    ExpectOneUndoStep(device, [&] { return device->GetContactInfo().empty(); });
}

TEST_F(DlgSNMPTest, AddOpensAnEditorAndOnlyAnAddressLeavesARow)
{
    Make();
    page->OnAddTrapTarget();
    ASSERT_EQ(Traps()->GetItemCount(), 1);
    ASSERT_NE(Traps()->GetEditor(), nullptr);
    EXPECT_TRUE(TakeDeviceChanged().empty()) << "nothing written before the edit ends";
    // No value stands for a cancelled edit. The row exists in the list alone until the edit ends,
    // so cancelling just has to drop it.
    Finish(Traps(), std::nullopt);
    EXPECT_EQ(Traps()->GetItemCount(), 0) << "a cancelled edit leaves nothing";

    page->OnAddTrapTarget();
    Finish(Traps(), QStringLiteral("not an address"));
    EXPECT_EQ(Traps()->GetItemCount(), 0) << "an unparsable text is an empty entry";
    EXPECT_FALSE(device->CanUndo());

    page->OnAddTrapTarget();
    Finish(Traps(), QStringLiteral("10.1.1.1"));
    EXPECT_EQ(device->GetTrapTarget(0), 0x0A010101u);
    EXPECT_TRUE(device->IsTrapTargetChanged(0));
    EXPECT_EQ(Rows(Traps()), std::vector<QString>{"10.1.1.1"});
    // The messages were last taken before the cancelled edit, so a count of one also shows that
    // neither failed attempt announced anything.
    EXPECT_EQ(TakeDeviceChanged().size(), 1u);
}

TEST_F(DlgSNMPTest, APasteIntoAnAddressTakesOneWholeAddressOrNothingByEveryRoute)
{
    struct Case
    {
        const char* name;
        const char* pasted;
        const char* taken; // the editor's text afterwards; nullptr: refused
    };
    const Case cases[] = {
        {"an address with blanks and its line end", " 10.1.1.1\r\n", "10.1.1.1"},
        {"an address longer than the editor takes", "192.168.100.1000", nullptr},
        {"an address with its prefix length", "10.0.0.1/24", nullptr},
        {"two addresses", "10.1.1.1\n10.1.1.2", nullptr},
    };
    Make();
    test::PasteRoutes pastes;
    for (const auto& [route, paste] : pastes.Routes()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(route + ": " + c.name);
            page->OnAddValidHost();
            CQuickEdit* editor = Hosts()->GetEditor();
            ASSERT_NE(editor, nullptr);
            editor->setText(QStringLiteral("10.0.0.1"));
            // Beeps are counted for each paste. A refusal has to give exactly one, an accepted
            // paste none.
            pastes.beeps = 0;

            paste(editor, QString::fromLatin1(c.pasted));
            EXPECT_EQ(editor->text().toStdString(), c.taken ? c.taken : "10.0.0.1");
            EXPECT_EQ(pastes.beeps, c.taken ? 0 : 1);
            // Cancelling removes the added row, so each case starts from an empty list and the
            // repeated adding does not reach the limit of five hosts.
            Finish(Hosts(), std::nullopt);
        }
    }
}

TEST_F(DlgSNMPTest, APollWhileAddingKeepsTheNewRow)
{
    Make();
    device->SetValidHost(0, 0x0A000002, false);
    page->UpdateFromDevice();
    page->OnAddValidHost();
    // The second row is not in the device yet. A list rebuilt from the device alone would have one
    // row and would lose the open editor.
    ASSERT_EQ(Hosts()->GetItemCount(), 2);
    page->UpdateFromDevice(); // the poll
    EXPECT_EQ(Hosts()->GetItemCount(), 2);
    ASSERT_NE(Hosts()->GetEditor(), nullptr);
    Finish(Hosts(), QStringLiteral("10.0.0.3"));
    EXPECT_EQ(DeviceHosts(), (std::vector<std::uint32_t>{0x0A000002, 0x0A000003, 0, 0, 0}));
}

TEST_F(DlgSNMPTest, DuplicatesAreRefusedAndEmptyEntriesDisappear)
{
    Make();
    device->SetValidHost(0, 0x0A000002, false);
    device->SetValidHost(1, 0x0A000003, false);
    device->SetValidHost(2, 0x0A000004, false);
    page->UpdateFromDevice();

    EditCell(Hosts(), 2, 0, QStringLiteral("10.0.0.2"));
    auto* box = qobject_cast<QMessageBox*>(page->GetOpenMessageBox());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("An entry for this host already exists!     "));
    box->accept();
    EXPECT_EQ(device->GetValidHost(2), 0x0A000004u);
    EXPECT_FALSE(device->CanUndo());

    // The search for duplicates has to pass over the edited row itself, or confirming an unchanged
    // address would open the box.
    EditCell(Hosts(), 1, 0, QStringLiteral("10.0.0.3"));
    EXPECT_FALSE(device->CanUndo()) << "its own address again is no change";
    EXPECT_EQ(page->GetOpenMessageBox(), nullptr);

    // An emptied entry stays a gap in the device until the next commit moves the others up.
    EditCell(Hosts(), 0, 0, QStringLiteral("0.0.0.0"));
    EXPECT_EQ(DeviceHosts(), (std::vector<std::uint32_t>{0, 0x0A000003, 0x0A000004, 0, 0}));
    EXPECT_EQ(Rows(Hosts()), (std::vector<QString>{"10.0.0.3", "10.0.0.4"}));
    EXPECT_EQ(TakeDeviceChanged().size(), 1u);
}

TEST_F(DlgSNMPTest, FiveHostsDisableAddAndRemovingOneEnablesIt)
{
    Make();
    for (std::size_t i = 0; i < 5; ++i)
        device->SetValidHost(i, 0x0A000010 + static_cast<std::uint32_t>(i), false);
    page->UpdateFromDevice();
    EXPECT_FALSE(Button(SNMP::IDC_ADD_VALID_HOST)->isEnabled());
    Hosts()->SelectOnly(1);
    // SelectOnly leaves row 1 as the whole selection and this adds row 3, so a single click
    // removes two rows that are not neighbours.
    Hosts()->SetRowSelected(3, true);
    EXPECT_TRUE(Button(SNMP::IDC_REMOVE_VALID_HOST)->isEnabled());
    Button(SNMP::IDC_REMOVE_VALID_HOST)->click();
    // Removing clears positions 1 and 3 without moving the others. The last bytes 0x10, 0x12 and
    // 0x14 are the 16, 18 and 20 in the rows below.
    EXPECT_EQ(DeviceHosts(),
              (std::vector<std::uint32_t>{0x0A000010, 0, 0x0A000012, 0, 0x0A000014}));
    EXPECT_EQ(Rows(Hosts()), (std::vector<QString>{"10.0.0.16", "10.0.0.18", "10.0.0.20"}));
    // Adding depends on how many positions are used, not on the last one being free: position 4 is
    // still taken here.
    EXPECT_TRUE(Button(SNMP::IDC_ADD_VALID_HOST)->isEnabled());
    ExpectOneUndoStep(device, [&] { return device->GetValidHost(4) == 0x0A000014; });
}

TEST_F(DlgSNMPTest, TheFocusedRowStaysFocusedOrMovesToTheLast)
{
    Make();
    for (std::size_t i = 0; i < 4; ++i)
        device->SetValidHost(i, 0x0A000010 + static_cast<std::uint32_t>(i), false);
    page->UpdateFromDevice();
    Hosts()->SelectOnly(2);
    page->UpdateFromDevice();
    EXPECT_EQ(Hosts()->GetFocusItem(), 2);
    // With positions 2 and 3 cleared, rows 0 and 1 remain. The focus was on row 2, which is gone,
    // so it falls back to row 1 and the selection goes with it.
    device->SetValidHost(2, 0, false);
    device->SetValidHost(3, 0, false);
    page->UpdateFromDevice();
    EXPECT_EQ(Hosts()->GetFocusItem(), 1);
    EXPECT_TRUE(Hosts()->IsRowSelected(1));
}

} // namespace
} // namespace lumo::test

// The Authentication page: the user table with its rights rules, names, passwords, Add and
// Remove, which all need the Admin right.
#include <QMessageBox>
#include <QPushButton>

#include "controls/sharedcolors.h"
#include "dlgpage_fixture.h"
#include "editing/dlgauth.h"

namespace lumo::test {
namespace {

using Auth = CDlgAuth;

// Drives the user table of a page and compares it with the account entries of a fake frame's
// device. Tests write accounts straight into the device, call UpdateFromDevice to fill the list,
// then edit through the page and look at the device, the posted change notices and the undo steps.
// List rows and device entries are numbered apart: the list leaves out unused entries, so the two
// agree only when the used entries stand first.
constexpr AccessRights A = ACCESS_ADMIN, R = ACCESS_READ, W = ACCESS_WRITE, T = ACCESS_TELNET,
                       D = ACCESS_DOWNLOAD, U = ACCESS_IN_USE;

class DlgAuthTest : public PageTest, public ListEditing
{
protected:
    // Makes the device before the page. Accounts added afterwards appear in the list only after
    // UpdateFromDevice.
    void Make(std::uint16_t rights = kAdmin)
    {
        device = UseDevice(0, rights);
        page = MakePage<Auth>();
        ShowView();
    }

    // Adds the in-use flag itself, so callers name only the rights proper; an entry without that
    // flag is not listed.
    void AddAccount(std::size_t index, const char* user, AccessRights rights)
    {
        CAuthEntry* entry = device->GetAuthEntry(index);
        entry->SetUser(user, false);
        entry->SetRights(static_cast<AccessRights>(rights | U), false);
    }

    // Looked up at each call and not kept, because some tests replace the page.
    CQuickList* Users() { return Find<CQuickList>(page, Auth::IDC_USERS); }
    QPushButton* Button(int id) { return Find<QPushButton>(page, id); }

    // Reads the list and not the device, so it tells what the user would see.
    std::vector<QString> Names()
    {
        std::vector<QString> names;
        for (int r = 0; r < Users()->GetItemCount(); ++r)
            names.push_back(CellText(Users(), r, Auth::kUserColumn));
        return names;
    }

    // Calls the page's handler without a real mouse click, then delivers the posted messages so
    // that the notices can be checked at once.
    void ClickCheck(int row, int column)
    {
        page->OnCellClick(*Users(), QuickListHit{row, column, false, true});
        DeliverPosted();
    }

    AccessRights RightsOf(std::size_t index) { return device->GetAuthEntry(index)->GetRights(); }

    Auth* page = nullptr;
    CLUMDevice* device = nullptr;
};

TEST_F(DlgAuthTest, ShowsTheAccountsInUseCompacted)
{
    Make();
    // Entries 1 and 3 are used with gaps around them, yet they must show as rows 0 and 1.
    AddAccount(1, "admin", A | R | W);
    AddAccount(3, "guest", R | T);
    device->GetAuthEntry(3)->SetPassword("pw", true);
    page->UpdateFromDevice();

    EXPECT_EQ(Names(), (std::vector<QString>{"admin", "guest"}));
    EXPECT_EQ(CellText(Users(), 0, Auth::kPasswordColumn), QStringLiteral("<Password>"));
    EXPECT_TRUE(Users()->GetCellInfo(0, Auth::kPasswordColumn).password);
    // In column order: Admin, Read, Write, Telnet, Download.
    const bool adminChecks[] = {true, true, true, false, false};
    const bool guestChecks[] = {false, true, false, true, false};
    for (int c = Auth::kAdminColumn; c <= Auth::kDownloadColumn; ++c) {
        const QuickListCellInfo admin = Users()->GetCellInfo(0, c);
        EXPECT_TRUE(admin.hasCheckBox);
        EXPECT_EQ(admin.IsChecked(), adminChecks[c - Auth::kAdminColumn]) << c;
        EXPECT_EQ(Users()->GetCellInfo(1, c).IsChecked(), guestChecks[c - Auth::kAdminColumn]) << c;
    }
    EXPECT_EQ(Users()->GetCellInfo(0, 0).background, kQuickListDefaultColor);
    EXPECT_EQ(Users()->GetCellInfo(1, 4).background, kChangedColor) << "a pending password";
    EXPECT_EQ(Users()->GetCellInfo(0, 0).maxTextLength, 40);
}

TEST_F(DlgAuthTest, WithoutDeviceNoUsersOfThePreviousOneStay)
{
    Make();
    AddAccount(0, "admin", A | R | W);
    page->UpdateFromDevice();
    ASSERT_EQ(Users()->GetItemCount(), 1);
    frame.device = nullptr;
    page->UpdateFromDevice();
    EXPECT_EQ(Users()->GetItemCount(), 0);
    // Asking for a cell of the row that is gone gives an empty text.
    EXPECT_TRUE(CellText(Users(), 0, 0).isEmpty());
}

// Admin needs Read and Write, and Write needs Read, so setting a right brings what it needs and
// clearing one takes what depends on it. Telnet and Download stand alone. For example, clearing
// Read from Admin, Read, Write and Telnet leaves just Telnet.
TEST_F(DlgAuthTest, RightsFollowTheirRules)
{
    struct Case
    {
        const char* name;
        AccessRights before;
        int column;
        AccessRights after;
    };
    const Case cases[] = {
        {"Admin brings Read and Write", 0, Auth::kAdminColumn, A | R | W},
        {"clearing Read takes Admin and Write", A | R | W | T, Auth::kReadColumn, T},
        {"Write brings Read", 0, Auth::kWriteColumn, R | W},
        {"clearing Write takes Admin", A | R | W, Auth::kWriteColumn, R},
        {"clearing Admin leaves the rest", A | R | W, Auth::kAdminColumn, R | W},
        {"Telnet alone", R, Auth::kTelnetColumn, R | T},
        {"Download alone", D, Auth::kDownloadColumn, 0},
    };
    Make();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AddAccount(0, "user", c.before);
        // The undo list and the notices are emptied after the setup, so that the single undo step
        // and the single notice below can come only from the click.
        device->ClearUndoList();
        page->UpdateFromDevice();
        TakeDeviceChanged();
        ClickCheck(0, c.column);
        // The in-use flag stays through each change: even the last case, which ends with no
        // rights, keeps its account.
        EXPECT_EQ(RightsOf(0), U | c.after);
        EXPECT_TRUE(device->GetAuthEntry(0)->IsRightsChanged());
        EXPECT_EQ(TakeDeviceChanged(), std::vector<PostedMessage>{Changed(kChangeAuthTable)});
        ExpectOneUndoStep(device, [&] { return RightsOf(0) == (U | c.before); });
    }
    ClickCheck(0, Auth::kUserColumn);
    ClickCheck(0, Auth::kPasswordColumn);
    EXPECT_TRUE(TakeDeviceChanged().empty()) << "only the rights columns have boxes";
}

TEST_F(DlgAuthTest, EveryEditNeedsAdmin)
{
    for (const RightsCase& c : kRightsCases) {
        SCOPED_TRACE(c.name);
        // Each case needs a page and device of its own, as the edits of the case before have
        // changed them.
        StartOver(page);
        Make(c.rights);
        AddAccount(0, "admin", A | R | W);
        AddAccount(1, "guest", R);
        page->UpdateFromDevice();
        Users()->SelectOnly(1);

        EXPECT_EQ(Button(Auth::IDC_ADD_USER)->isEnabled(), c.admin);
        EXPECT_EQ(Button(Auth::IDC_REMOVE_USER)->isEnabled(), c.admin);
        EXPECT_EQ(Users()->GetCellInfo(0, 0).editable, c.admin);
        // The handlers are called directly, past the disabled buttons, so without the Admin right
        // they have to refuse by themselves.
        ClickCheck(1, Auth::kWriteColumn);
        page->OnRemoveUser();
        page->OnAddUser();
        EXPECT_EQ(Users()->GetEditor() != nullptr, c.admin);
        // Ends the name edit that Add began without keeping a new account. Entry 1 therefore reads
        // 0 with Admin, after the removal, and still holds Read without it.
        Users()->StopEditHelper(false);
        DeliverPosted();
        EXPECT_EQ(RightsOf(1), c.admin ? AccessRights{0} : AccessRights{U | R});
        EXPECT_EQ(device->CanUndo(), c.admin);
    }
}

TEST_F(DlgAuthTest, NamesAreUniqueCaseSensitivelyAndAnEmptyNameRemovesTheAccount)
{
    Make();
    AddAccount(0, "admin", A | R | W);
    AddAccount(1, "guest", R);
    AddAccount(2, "tech", R | D);
    page->UpdateFromDevice();

    EditCell(Users(), 2, Auth::kUserColumn, QStringLiteral("guest"));
    auto* box = qobject_cast<QMessageBox*>(page->GetOpenMessageBox());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("A user with this name already exists!     "));
    // The box is closed before the next edit.
    box->accept();
    // Row 1 is already called guest. Typing the same name must neither count as a clash with
    // itself nor make an undo step.
    EditCell(Users(), 1, Auth::kUserColumn, QStringLiteral("guest"));
    EXPECT_FALSE(device->CanUndo()) << "a refused and an unchanged name";

    EditCell(Users(), 2, Auth::kUserColumn, QStringLiteral("Guest"));
    EXPECT_EQ(device->GetAuthEntry(2)->GetUser(), "Guest");
    // One notice for the three edits so far: the refused and the unchanged name posted none.
    EXPECT_EQ(TakeDeviceChanged().size(), 1u);

    EditCell(Users(), 1, Auth::kUserColumn, QString());
    // The removal only empties entry 1 and leaves Guest in entry 2, while the list already shows
    // it as row 1.
    EXPECT_EQ(RightsOf(1), 0u) << "the account is gone";
    EXPECT_EQ(Names(), (std::vector<QString>{"admin", "Guest"}));
    // The next commit moves the remaining accounts up.
    ClickCheck(1, Auth::kTelnetColumn);
    EXPECT_EQ(device->GetAuthEntry(1)->GetUser(), "Guest");
    // Guest brings its Read and Download from entry 2, and the click adds Telnet; entry 2 is then
    // empty.
    EXPECT_EQ(RightsOf(1), U | R | D | T);
    EXPECT_EQ(RightsOf(2), 0u);
    EXPECT_TRUE(device->GetAuthEntry(4)->IsRightsChanged()) << "every unused entry is rewritten";
}

TEST_F(DlgAuthTest, PasswordsAreWrittenAndNeverShown)
{
    Make();
    AddAccount(0, "admin", A | R | W);
    page->UpdateFromDevice();
    EditCell(Users(), 0, Auth::kPasswordColumn, QStringLiteral("s3cret"));
    EXPECT_EQ(device->GetAuthEntry(0)->GetPassword(), "s3cret");
    EXPECT_TRUE(device->GetAuthEntry(0)->IsPasswordChanged());
    // The cell holds the same fixed text whatever the password is.
    EXPECT_EQ(CellText(Users(), 0, Auth::kPasswordColumn), QStringLiteral("<Password>"));
    EXPECT_EQ(TakeDeviceChanged().size(), 1u);
}

TEST_F(DlgAuthTest, AddMakesAReadOnlyAccountThatSurvivesAPoll)
{
    Make();
    AddAccount(0, "admin", A | R | W);
    page->UpdateFromDevice();
    page->OnAddUser();
    ASSERT_EQ(Users()->GetItemCount(), 2);
    // The new account is so far only a row in the list, so a plain refill from the device would
    // drop it and its open editor.
    page->UpdateFromDevice(); // the poll
    ASSERT_EQ(Users()->GetItemCount(), 2);
    ASSERT_NE(Users()->GetEditor(), nullptr);
    Finish(Users(), QStringLiteral("operator"));
    EXPECT_EQ(device->GetAuthEntry(1)->GetUser(), "operator");
    EXPECT_EQ(RightsOf(1), U | R);
    // Undoing takes the whole account away again, name and rights in one step.
    ExpectOneUndoStep(device, [&] { return RightsOf(1) == 0; });

    // Brings the list back in line with the device after the undo, so the next Add starts from the
    // admin row alone.
    page->UpdateFromDevice();
    page->OnAddUser();
    Finish(Users(), std::nullopt);
    EXPECT_EQ(Names(), std::vector<QString>{"admin"}) << "a cancelled name leaves no row";
}

TEST_F(DlgAuthTest, FiveAccountsDisableAdd)
{
    Make();
    // Fills entries 0 to 4, the whole table; removing one account frees a place and enables Add
    // again.
    for (std::size_t i = 0; i < 5; ++i)
        AddAccount(i, ("user" + std::to_string(i)).c_str(), R);
    page->UpdateFromDevice();
    EXPECT_FALSE(Button(Auth::IDC_ADD_USER)->isEnabled());
    Users()->SelectOnly(4);
    Button(Auth::IDC_REMOVE_USER)->click();
    EXPECT_EQ(Users()->GetItemCount(), 4);
    EXPECT_TRUE(Button(Auth::IDC_ADD_USER)->isEnabled());
}

TEST_F(DlgAuthTest, TheFocusColumnStopsAtDownload)
{
    Make();
    AddAccount(0, "admin", A | R | W);
    page->UpdateFromDevice();
    Users()->SelectOnly(0);
    EXPECT_TRUE(Users()->RequestFocusColumn(Auth::kDownloadColumn));
    EXPECT_FALSE(Users()->RequestFocusColumn(Auth::kDownloadColumn + 1));
    // The refused request leaves the focus column where it was.
    EXPECT_EQ(Users()->GetFocusColumn(), Auth::kDownloadColumn);
}

TEST_F(DlgAuthTest, TheColumnLayoutIsSavedInTheWindowsListsSection)
{
    Make();
    Users()->SetColumnWidth(Auth::kUserColumn, 177);
    // The layout is written by the time the page is destroyed, so the profile is read only after
    // this. The pointer is cleared because it would dangle until the new page is made.
    delete page;
    page = nullptr;
    const std::string section = frame.GetProfileSection("Lists");
    EXPECT_TRUE(frame.profile.HasValue(section, "AuthTableColumnWidths"));
    EXPECT_TRUE(frame.profile.HasValue(section, "AuthTableColumnOrder"));
    page = MakePage<Auth>();
    // The second page takes the width from the profile, as nothing else carries 177 over.
    EXPECT_EQ(Users()->GetColumnWidth(Auth::kUserColumn), 177);
}

} // namespace
} // namespace lumo::test

// Manage Logins over a catalog node's devices: the user name the checked devices share, storing
// for the checked devices and as the application default (the catalog's devices then log in
// with what was stored), the buttons' rules, the Done/Cancel caption as the user types and
// abandons, a typed name surviving check changes, and an empty node.
#include <memory>
#include <string>

#include <QPushButton>

#include <gtest/gtest.h>

#include "checkgrid_fixture.h"
#include "controls/editex.h"
#include "editing/dlgmanagepasswords.h"
#include "model/lumdevicelist.h"
#include "model/lumsettings.h"
#include "model/storedlogin.h"
#include "platform/autolock.h"
#include "platform/profile.h"
#include "support/storedlogins.h"

namespace lumo::test {
namespace {

// Each test builds a small catalog node, seeds an in-memory profile, opens the real dialog over
// both and drives it through its grid, fields and buttons. Results are read back from two places:
// the profile, where logins are stored per address with address 0 as the default, and the device
// objects in the global list, which hold the login in use. Seeding the profile changes neither the
// list nor a dialog already open, so a test seeds first and then calls Open, again if it needs
// fresh values.
constexpr std::uint32_t kFirst = 0x0A000011;
constexpr int kDevices = 3;

class ManageLoginsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Two separate objects are made per address: the node's copy is what the dialog lists, the
        // global copy is where a stored login must show up. With three devices the addresses end
        // in 0x11, 0x12 and 0x13, and row r of the grid stands for kFirst + r.
        for (int i = 0; i < kDevices; ++i) {
            const std::uint32_t address = kFirst + static_cast<std::uint32_t>(i);
            node.Add(MakeDevice(0, address));
            GlobalDeviceList().Add(MakeDevice(0, address));
        }
    }

    void TearDown() override
    {
        // The dialog was given the global list and a pointer to the node, so it goes before the
        // devices do.
        dialog.reset();
        GlobalDeviceList().DeleteAll();
    }

    void Open()
    {
        // On a second call the new dialog is built before the assignment destroys the old one, so
        // both exist for a moment.
        dialog = std::make_unique<CDlgManagePasswords>(&node, GlobalDeviceList(),
                                                       kStoredLoginValueName, profile, settings);
        dialog->show();
        QApplication::processEvents();
    }

    void Store(std::uint32_t address, const char* user, const char* password)
    {
        // Writes to the profile only, bypassing the dialog; the device in memory keeps the login
        // it had.
        StoreLogin(profile, address, user, password);
    }

    CLoginEntry Stored(std::uint32_t address) const
    {
        CLoginEntry login;
        // Loading falls back from the address's own entry to the default at address 0, then to the
        // built-in login. The result is therefore the login that applies, not proof that the
        // address has an entry.
        login.LoadFromRegistry(profile, address, kStoredLoginValueName);
        return login;
    }

    void Check(long row, bool checked)
    {
        CDevSelGrid* grid = dialog->GetGrid();
        // Dropping the selection and moving to the row first confines the key to that row. Plus
        // and minus set a state rather than toggle it, so repeating a call is harmless.
        grid->ClearSelections();
        grid->GotoCell(0, row);
        SendKey(grid->GetArea(), checked ? Qt::Key_Plus : Qt::Key_Minus,
                checked ? QStringLiteral("+") : QStringLiteral("-"));
    }

    QString User() const { return dialog->GetUserField()->text(); }

    void Type(const char* user, const char* password)
    {
        dialog->GetUserField()->setText(QString::fromUtf8(user));
        dialog->GetPasswordField()->setText(QString::fromUtf8(password));
    }

    MemoryProfile profile;
    CLumSettings settings;
    CLUMDeviceList node;
    // Declared last, so it is destroyed before the node, settings and profile it refers to.
    std::unique_ptr<CDlgManagePasswords> dialog;
};

TEST_F(ManageLoginsTest, ShowsTheUserNameTheCheckedDevicesShare)
{
    Open();
    EXPECT_EQ(User(), QString::fromLatin1(kBuiltInLoginUser)) << "nothing stored anywhere";
    EXPECT_TRUE(dialog->GetPasswordField()->text().isEmpty());
    for (long r = 0; r < kDevices; ++r)
        EXPECT_TRUE(dialog->GetGrid()->GetChecked(r));

    Store(0, "fallback", "pw");
    Store(kFirst, "alice", "a1");
    // The passwords differ on purpose: only the user name has to match for it to be shown.
    Store(kFirst + 1, "alice", "a2");
    Open();
    EXPECT_TRUE(User().isEmpty()) << "the third device has the default";
    EXPECT_TRUE(dialog->GetPasswordField()->text().isEmpty());
    // With the third row out, the names left are alice and alice, so the field fills again.
    Check(2, false);
    EXPECT_EQ(User(), QStringLiteral("alice"));
    Check(0, false);
    Check(1, false);
    // The third device has no entry of its own, so its name comes from the default at address 0.
    Check(2, true);
    EXPECT_EQ(User(), QStringLiteral("fallback"));
}

TEST_F(ManageLoginsTest, StoresForTheCheckedDevicesAndTheCatalogLogsInWithIt)
{
    Store(kFirst + 1, "bob", "b");
    Open();
    Check(1, false);
    Type("carol", "c-secret");
    dialog->GetStoreButton()->click();
    for (std::uint32_t address : {kFirst, kFirst + 2}) {
        const CLoginEntry stored = Stored(address);
        EXPECT_EQ(stored.GetUser(), "carol");
        EXPECT_EQ(stored.GetPassword(), "c-secret");
        // The catalog's device in memory has it too.
        const CLUMDevice* listed = GlobalDeviceList().FindByKey(address);
        ASSERT_NE(listed, nullptr);
        EXPECT_EQ(listed->GetLogin()->GetUser(), "carol");
        EXPECT_EQ(listed->GetLogin()->GetPassword(), "c-secret");
    }
    EXPECT_EQ(Stored(kFirst + 1).GetUser(), "bob");
    EXPECT_EQ(GlobalDeviceList().FindByKey(kFirst + 1)->GetLogin()->GetUser(), "")
        << "an unchecked device is not touched";
    EXPECT_EQ(Stored(0).GetUser(), kBuiltInLoginUser) << "the default is untouched";
    EXPECT_TRUE(dialog->GetPasswordField()->text().isEmpty());
    // The name is still shown because both checked devices now share it; only the password is
    // cleared.
    EXPECT_EQ(User(), QStringLiteral("carol"));
}

TEST_F(ManageLoginsTest, EmptyLoginsFallBackToTheDefaultAndTheBuiltInLogin)
{
    Open();
    Type("dave", "d");
    dialog->GetSetDefaultButton()->click();
    EXPECT_EQ(Stored(0).GetUser(), "dave");
    EXPECT_EQ(Stored(kFirst).GetUser(), "dave") << "devices without their own";
    EXPECT_EQ(GlobalDeviceList().FindByKey(kFirst)->GetLogin()->GetUser(), "dave");

    // From here the first device has its own entry, which hides the default until it is emptied
    // below.
    Store(kFirst, "erin", "e");
    Open();
    Check(1, false);
    Check(2, false);
    EXPECT_EQ(User(), QStringLiteral("erin"));
    Type("", "");
    dialog->GetStoreButton()->click();
    EXPECT_EQ(Stored(kFirst).GetUser(), "dave") << "neither part stored: the default applies";

    Type("", "");
    dialog->GetSetDefaultButton()->click();
    EXPECT_EQ(Stored(0).GetUser(), kBuiltInLoginUser);
    // With the default emptied as well, the lookup runs through to the built-in login.
    EXPECT_EQ(Stored(kFirst + 2).GetPassword(), kBuiltInLoginPassword);
    EXPECT_EQ(GlobalDeviceList().FindByKey(kFirst + 2)->GetLogin()->GetUser(), kBuiltInLoginUser);
}

TEST_F(ManageLoginsTest, TheCatalogsDevicesKeepTheirRightsAndTheirOwnLogins)
{
    constexpr AccessRights kGranted = 0x801F;
    Store(kFirst + 2, "own", "o");
    {
        // The lock covers direct changes to the listed devices, and the block releases it before
        // the dialog opens and does its own work.
        CAutoLock lock(GlobalDeviceList().GetLock());
        for (std::uint32_t address : {kFirst, kFirst + 1, kFirst + 2})
            GlobalDeviceList().FindByKey(address)->GetLogin()->SetRights(kGranted, false);
        // The third device has a login of its own, and its window changed user for this
        // session only.
        GlobalDeviceList().FindByKey(kFirst + 2)->GetLogin()->SetUser("session", false);
    }
    Open();
    Check(1, false);
    Check(2, false);
    Type("frank", "f");
    dialog->GetStoreButton()->click();
    // The new default is set while the first device already owns frank, the second owns nothing
    // and the third owns an entry, so only the second may take grace.
    Type("grace", "g");
    dialog->GetSetDefaultButton()->click();

    // Held to the end of the test because the reference below points into a listed device.
    CAutoLock lock(GlobalDeviceList().GetLock());
    const CLoginEntry& first = *GlobalDeviceList().FindByKey(kFirst)->GetLogin();
    EXPECT_EQ(first.GetUser(), "frank");
    EXPECT_EQ(first.GetRights(), kGranted) << "granted by the device, not by the profile";
    // The default reaches the device without a login of its own...
    EXPECT_EQ(GlobalDeviceList().FindByKey(kFirst + 1)->GetLogin()->GetUser(), "grace");
    EXPECT_EQ(GlobalDeviceList().FindByKey(kFirst + 1)->GetLogin()->GetRights(), kGranted);
    // ...and no other.
    EXPECT_EQ(GlobalDeviceList().FindByKey(kFirst + 2)->GetLogin()->GetUser(), "session");
    // Reloading the third device from the profile would have given "own", so "session" above shows
    // that it was left alone.
    EXPECT_EQ(first.GetUser(), "frank");
}

TEST_F(ManageLoginsTest, ButtonsFollowTheChecksAndTheFields)
{
    Open();
    struct Case
    {
        const char* user;
        const char* password;
        bool anyChecked;
        bool store;
        bool setDefault;
    };
    // Storing needs a checked row, the default does not. Both refuse a password without a user
    // name, yet accept two empty fields, which is how a login is removed.
    const Case cases[] = {
        {"u", "p", true, true, true},   {"u", "", true, true, true},
        {"", "", true, true, true},     {"", "p", true, false, false},
        {"u", "p", false, false, true}, {"", "p", false, false, false},
    };
    for (const Case& c : cases) {
        // Rows are set before the fields are filled, since a check change can rewrite the user
        // name.
        for (long r = 0; r < kDevices; ++r)
            Check(r, c.anyChecked);
        Type(c.user, c.password);
        EXPECT_EQ(dialog->GetStoreButton()->isEnabled(), c.store) << c.user << "/" << c.password;
        EXPECT_EQ(dialog->GetSetDefaultButton()->isEnabled(), c.setDefault)
            << c.user << "/" << c.password;
    }
    // A password alone cannot be stored, even when asked.
    dialog->OnSetAsDefault();
    // The fields still hold the last case, an empty name with "p". Calling the handler directly
    // gets past the disabled button, so this proves the handler checks for itself.
    EXPECT_EQ(Stored(0).GetUser(), kBuiltInLoginUser);
}

TEST_F(ManageLoginsTest, TypingTurnsDoneIntoCancelAndATypedNameSurvivesChecks)
{
    Open();
    // Keyboard focus needs an active window, and the edit below is ended by a focus change.
    QApplication::setActiveWindow(dialog.get());
    CEditEx* user = dialog->GetUserField();
    user->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(dialog->GetDoneButton()->text(), QStringLiteral("Done"));
    SendKey(user, Qt::Key_Z, QStringLiteral("z"));
    EXPECT_EQ(dialog->GetDoneButton()->text(), QStringLiteral("Cancel"));
    // Escape drops the typed "z" and brings back the name shown before.
    SendKey(user, Qt::Key_Escape, QStringLiteral("\x1b"));
    EXPECT_EQ(dialog->GetDoneButton()->text(), QStringLiteral("Done"));
    EXPECT_EQ(User(), QString::fromLatin1(kBuiltInLoginUser));

    // Typed and left: the name stays whatever is checked.
    user->selectAll();
    SendKey(user, Qt::Key_F, QStringLiteral("f"));
    // Leaving the field is what commits the typed name; until then the edit is still open.
    dialog->GetPasswordField()->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(dialog->IsEditCommitted());
    Check(0, false);
    // Rows 1 and 2 share the built-in name, which would have replaced "f" had the edit not been
    // committed.
    EXPECT_EQ(User(), QStringLiteral("f"));
    EXPECT_EQ(dialog->GetDoneButton()->text(), QStringLiteral("Cancel"));

    // Storing ends the edit.
    dialog->GetStoreButton()->click();
    EXPECT_FALSE(dialog->IsEditCommitted());
    EXPECT_EQ(dialog->GetDoneButton()->text(), QStringLiteral("Done"));
    EXPECT_EQ(Stored(kFirst + 1).GetUser(), "f");
    // Row 0 was unchecked before storing, so its lookup still ends at the built-in login.
    EXPECT_EQ(Stored(kFirst).GetUser(), kBuiltInLoginUser);
}

TEST_F(ManageLoginsTest, ANodeWithoutDevicesEndsAtOnce)
{
    CLUMDeviceList empty;
    CDlgManagePasswords none(&empty, GlobalDeviceList(), kStoredLoginValueName, profile, settings);
    // exec() normally blocks until the dialog is closed; here it must return by itself, or the
    // test would hang.
    EXPECT_EQ(none.exec(), QDialog::Rejected);
    CDlgManagePasswords null(nullptr, GlobalDeviceList(), kStoredLoginValueName, profile, settings);
    EXPECT_EQ(null.exec(), QDialog::Rejected);
    // Neither dialog may leave an entry behind in the profile.
    EXPECT_TRUE(profile.SubSections("").empty());
}

} // namespace
} // namespace lumo::test

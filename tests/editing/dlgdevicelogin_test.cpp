// Change User: what the fields open with, when Save is offered, what OK, Save and Cancel do to
// the caller's login and the stored record, and the road on to a fake device: a login typed in
// the dialog (stored or not) is the one the session logs in with.
#include <memory>
#include <string>
#include <vector>

#include <QPushButton>

#include <gtest/gtest.h>

#include "comm/enginecommand.h"
#include "comm/framelist.h"
#include "comm/lumsession.h"
#include "comm/sessiondriver.h"
#include "comm/sessionstatus.h"
#include "controls/editnc.h"
#include "editing/dlgdevicelogin.h"
#include "model/devicelogin.h"
#include "model/lumdevicelist.h"
#include "model/lumsettings.h"
#include "model/storedlogin.h"
#include "platform/profile.h"
#include "sim/simdevice.h"
#include "support/loopbacklease.h"
#include "support/recordingsink.h"

namespace lumo::test {
namespace {

constexpr std::uint32_t kAddress = 0x0A000001; // 10.0.0.1

CDeviceLogin Login(const char* user, const char* password)
{
    CDeviceLogin login;
    login.SetUser(user, false);
    login.SetPassword(password, false);
    return login;
}

// The stored record's size, 0 when there is none.
std::size_t RecordSize(const Profile& profile, std::uint32_t address)
{
    std::vector<std::uint8_t> record;
    profile.GetBinary(StoredLoginSection(address), kStoredLoginValueName, record);
    return record.size();
}

// What the profile holds for the device (the application default and the built-in login
// behind it when the device has none).
CLoginEntry Stored(const Profile& profile, std::uint32_t address)
{
    CLoginEntry entry;
    entry.LoadFromRegistry(profile, address, kStoredLoginValueName);
    return entry;
}

class DlgDeviceLoginTest : public ::testing::Test
{
protected:
    std::unique_ptr<CDlgDeviceLogin> Open(const char* valueName = kStoredLoginValueName,
                                          std::uint32_t address = kAddress)
    {
        auto dialog =
            std::make_unique<CDlgDeviceLogin>(&login, address, valueName, &profile, nullptr);
        dialog->show();
        return dialog;
    }

    static void Type(CDlgDeviceLogin& dialog, const char* user, const char* password)
    {
        dialog.GetUserField()->setText(QString::fromUtf8(user));
        dialog.GetPasswordField()->setText(QString::fromUtf8(password));
    }

    CDeviceLogin login = Login("operator", "hidden");
    MemoryProfile profile;
};

TEST_F(DlgDeviceLoginTest, OpensWithTheUserNameAndAnEmptyPassword)
{
    auto dialog = Open();
    EXPECT_EQ(dialog->GetUserField()->text(), QStringLiteral("operator"));
    EXPECT_TRUE(dialog->GetPasswordField()->text().isEmpty());
    EXPECT_EQ(dialog->GetPasswordField()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dialog->GetUserField()->maxLength(), 40);
    EXPECT_EQ(dialog->GetPasswordField()->maxLength(), 40);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Change User"));
}

TEST_F(DlgDeviceLoginTest, SaveIsOfferedWithAValueNameAndSomethingTyped)
{
    struct Case
    {
        const char* user;
        const char* password;
        bool enabled;
    };
    const Case cases[] = {{"", "", false}, {"a", "", true}, {"", "b", true}, {"a", "b", true}};
    auto withSave = Open();
    auto without = Open("");
    for (const Case& c : cases) {
        Type(*withSave, c.user, c.password);
        EXPECT_EQ(withSave->GetSaveButton()->isEnabled(), c.enabled) << c.user << "/" << c.password;
        EXPECT_TRUE(withSave->GetSaveButton()->isVisible());
        Type(*without, c.user, c.password);
        EXPECT_FALSE(without->GetSaveButton()->isVisible());
        EXPECT_FALSE(without->GetSaveButton()->isEnabled());
    }
}

TEST_F(DlgDeviceLoginTest, OkSetsTheLoginAndCancelLeavesIt)
{
    {
        auto dialog = Open();
        Type(*dialog, "reader", "look");
        dialog->reject();
        EXPECT_EQ(login.GetUser(), "operator");
        EXPECT_EQ(login.GetPassword(), "hidden");
    }
    auto dialog = Open();
    Type(*dialog, "reader", "look");
    dialog->accept();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(login.GetUser(), "reader");
    EXPECT_EQ(login.GetPassword(), "look");
    EXPECT_TRUE(login.IsUserChanged());
    EXPECT_TRUE(login.IsPasswordChanged());
    EXPECT_TRUE(profile.SubSections("").empty()) << "OK alone stores nothing";
}

TEST_F(DlgDeviceLoginTest, SaveStoresForTheDeviceAndSurvivesCancel)
{
    auto dialog = Open();
    Type(*dialog, "reader", "look");
    dialog->GetSaveButton()->click();
    EXPECT_TRUE(dialog->isVisible()) << "Save keeps the dialog open";
    dialog->reject();
    EXPECT_EQ(login.GetUser(), "reader");
    EXPECT_TRUE(login.HasStoredUser());
    EXPECT_TRUE(login.HasStoredPassword());
    const CLoginEntry stored = Stored(profile, kAddress);
    EXPECT_EQ(stored.GetUser(), "reader");
    EXPECT_EQ(stored.GetPassword(), "look");
    EXPECT_EQ(RecordSize(profile, kAddress), kStoredLoginRecordSize);
    EXPECT_EQ(RecordSize(profile, 0), 0u) << "not the application default";
}

TEST_F(DlgDeviceLoginTest, SaveWithoutAUserNameKeepsNeitherPart)
{
    auto dialog = Open();
    Type(*dialog, "", "only-a-password");
    dialog->GetSaveButton()->click();
    EXPECT_FALSE(login.HasStoredUser());
    EXPECT_FALSE(login.HasStoredPassword());
    ASSERT_EQ(RecordSize(profile, kAddress), kStoredLoginRecordSize);
    // Nothing kept: the device falls back to the built-in login.
    const CLoginEntry stored = Stored(profile, kAddress);
    EXPECT_EQ(stored.GetUser(), kBuiltInLoginUser);
    EXPECT_EQ(stored.GetPassword(), kBuiltInLoginPassword);

    // Without a device address Save sets the login but stores nothing.
    MemoryProfile other;
    CDlgDeviceLogin noDevice(&login, 0, kStoredLoginValueName, &other);
    noDevice.GetUserField()->setText(QStringLiteral("x"));
    noDevice.GetSaveButton()->click();
    EXPECT_EQ(login.GetUser(), "x");
    EXPECT_TRUE(other.SubSections("").empty());
}

// The road to a fake device: the session logs in with what the dialog left in the login.
class ChangeUserRoadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        settings.SetAutoConnect(true);
        lease = StartOnLoopback(simDevice);
        ASSERT_TRUE(lease);
        address = lease.Address();
        auto listed = std::make_unique<CLUMDevice>();
        listed->SetIPAddress(address);
        devices.Add(std::move(listed));
        frames.RegisterFrame(&frame);
        session.SetNotifySink(&own);
        session.SetFrameList(&frames);
        ASSERT_TRUE(thread.Start());
    }

    void TearDown() override
    {
        thread.Stop();
        frames.UnregisterFrame(&frame);
    }

    // The user changes the login in the dialog, saving it or not, and presses OK.
    void ChangeUser(const char* user, const char* password, bool save)
    {
        CDlgDeviceLogin dialog(&login, address, kStoredLoginValueName, &profile);
        dialog.GetUserField()->setText(QString::fromUtf8(user));
        dialog.GetPasswordField()->setText(QString::fromUtf8(password));
        if (save)
            dialog.GetSaveButton()->click();
        dialog.accept();
    }

    bool LoggedInWith(std::uint16_t rights)
    {
        return frame.WaitFor(UWM_LOGGED_IN, address, rights);
    }

    CLumSettings settings;
    sim::SimDevice simDevice{sim::MakeSampleState(0)};
    LoopbackLease lease;
    std::uint32_t address = 0;
    CLUMDeviceList devices;
    CFrameList frames;
    RecordingSink own;
    RecordingSink frame;
    CLUMSession session{devices, settings};
    CSessionThread thread{session};
    MemoryProfile profile;
    CDeviceLogin login;
};

TEST_F(ChangeUserRoadTest, ConnectsWithTheTypedLoginStoredOrNot)
{
    constexpr std::uint16_t kReaderRights = 0x8001;
    constexpr std::uint16_t kAdminRights = 0x801F;

    // Stored: the reader's login, then the session connects with it.
    ChangeUser("reader", "look", true);
    thread.QueueCommand({kSessionChangeDevice, address, 0, login});
    ASSERT_TRUE(LoggedInWith(kReaderRights));

    // Not stored: the administrator for this session only.
    frame.Clear();
    ChangeUser("admin", "secret", false);
    thread.QueueCommand({kSessionChangeLogin, 0, 0, login});
    ASSERT_TRUE(LoggedInWith(kAdminRights));
    EXPECT_TRUE(session.GetLogin().IsAdmin());

    // What was stored is what a later connection finds: the reader, not the administrator.
    CDeviceLogin later;
    later.LoadFromRegistry(profile, address, kStoredLoginValueName);
    EXPECT_EQ(later.GetUser(), "reader");
    frame.Clear();
    thread.QueueCommand({kSessionChangeLogin, 0, 0, later});
    ASSERT_TRUE(LoggedInWith(kReaderRights));

    // A wrong password typed in the dialog is refused by the device.
    own.Clear();
    ChangeUser("admin", "wrong", false);
    thread.QueueCommand({kSessionChangeLogin, 0, 0, login});
    EXPECT_TRUE(own.WaitFor(UWM_SESSION_STATUS, kStatusAuthFailed, 0));
    EXPECT_FALSE(session.IsLoggedIn());
}

} // namespace
} // namespace lumo::test

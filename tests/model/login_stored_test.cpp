/*
 * Checks how a login is saved to a profile and found again. Loading for an address tries that
 * device's record, then the record for address 0, then the built-in login. The fixture gives each
 * test its own in-memory profile, and Store and Load each use a new CLoginEntry, so what a test
 * saved reaches a later load only through that profile. Other tests look at the raw record bytes,
 * at copying a device login and at the state of a new login.
 */
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/devicelogin.h"
#include "model/loginentry.h"
#include "model/storedlogin.h"
#include "platform/profile.h"

namespace lumo {
namespace {

constexpr std::uint32_t kDevice = 0xC0A80105; // 192.168.1.5
constexpr const char* kDeviceSection = "Devices\\192_168_1_5";

struct StoredLoginTest : ::testing::Test
{
    MemoryProfile profile;

    // A null text is saved as an empty one with its stored flag off, so null means "not part of
    // the record" while "" would be a stored empty text.
    void Store(std::uint32_t address, const char* user, const char* password)
    {
        CLoginEntry login;
        login.SetUser(user ? user : "", true);
        login.SetPassword(password ? password : "", true);
        login.SetStoredUser(user != nullptr);
        login.SetStoredPassword(password != nullptr);
        // A failed ASSERT here leaves only Store; the calling test runs on.
        ASSERT_TRUE(login.SaveToRegistry(profile, address, kStoredLoginValueName));
    }

    CLoginEntry Load(std::uint32_t address)
    {
        CLoginEntry login;
        login.LoadFromRegistry(profile, address, kStoredLoginValueName);
        return login;
    }
};

TEST_F(StoredLoginTest, SectionNames)
{
    // Address 0 names the shared section; another address adds its four bytes joined by
    // underscores, so 0xC0A80105 gives 192_168_1_5.
    EXPECT_EQ(StoredLoginSection(0), "Devices");
    EXPECT_EQ(StoredLoginSection(kDevice), kDeviceSection);
}

TEST_F(StoredLoginTest, LookupOrder)
{
    // Nothing stored: the built-in login.
    CLoginEntry builtIn = Load(kDevice);
    EXPECT_EQ(builtIn.GetUser(), "rzmyzg");
    EXPECT_EQ(builtIn.GetPassword(), "tarnwick");
    EXPECT_EQ(builtIn.GetRights(), 0x8003);
    EXPECT_FALSE(builtIn.HasStoredUser() || builtIn.HasStoredPassword());

    // The application default serves a device without a record of its own.
    Store(0, "admin", "dflt");
    CLoginEntry fromDefault = Load(kDevice);
    EXPECT_EQ(fromDefault.GetUser(), "admin");
    EXPECT_EQ(fromDefault.GetPassword(), "dflt");
    EXPECT_TRUE(fromDefault.HasStoredUser() && fromDefault.HasStoredPassword());

    // A device record with only the user name does not fall back.
    Store(kDevice, "tech", nullptr);
    // One stored part is enough for the record to win, so the password comes back empty and not as
    // "dflt" from the default.
    CLoginEntry own = Load(kDevice);
    EXPECT_EQ(own.GetUser(), "tech");
    EXPECT_EQ(own.GetPassword(), "");
    EXPECT_EQ(own.GetRights(), 0x8003);
    EXPECT_TRUE(own.HasStoredUser());
    EXPECT_FALSE(own.HasStoredPassword());

    // A record with neither part falls back to the default.
    Store(kDevice, nullptr, nullptr);
    EXPECT_EQ(Load(kDevice).GetUser(), "admin");
}

TEST_F(StoredLoginTest, RecordOfAnotherSizeCountsAsMissing)
{
    Store(0, "admin", "dflt");
    Store(kDevice, "tech", "pw");
    std::vector<std::uint8_t> record;
    ASSERT_TRUE(profile.GetBinary(kDeviceSection, kStoredLoginValueName, record));
    // The 82 bytes are 40 for the user, a flag byte at 40, 40 for the password from 41 and a flag
    // byte at 81.
    ASSERT_EQ(record.size(), 82u);
    for (std::size_t size : {81u, 83u, 0u}) {
        // Each round starts from the good record: 81 cuts off the last flag byte, 83 adds one byte
        // of 0xFF and 0 leaves an empty value.
        std::vector<std::uint8_t> other = record;
        other.resize(size, 0xFF);
        profile.WriteBinary(kDeviceSection, kStoredLoginValueName, other);
        CLoginEntry login = Load(kDevice);
        EXPECT_EQ(login.GetUser(), "admin") << size;
        EXPECT_EQ(login.GetPassword(), "dflt");
    }
}

TEST_F(StoredLoginTest, EncodedPasswordIsNotStored)
{
    CLoginEntry login;
    login.SetUser("tech", true);
    std::array<std::uint8_t, 80> deviceKey{};
    deviceKey.fill(0x33);
    login.SetPasswordRaw(deviceKey, true);
    login.SetStoredUser(true);
    login.SetStoredPassword(true);
    ASSERT_TRUE(login.SaveToRegistry(profile, kDevice, kStoredLoginValueName));

    std::vector<std::uint8_t> record;
    ASSERT_TRUE(profile.GetBinary(kDeviceSection, kStoredLoginValueName, record));
    EXPECT_EQ(record[40] & 1, 1);
    // The flag stays off although SetStoredPassword(true) was called, because the password is held
    // in encoded form.
    EXPECT_EQ(record[81] & 1, 0);
    EXPECT_FALSE(std::equal(record.begin() + 41, record.begin() + 81, deviceKey.begin()));

    CLoginEntry loaded = Load(kDevice);
    EXPECT_EQ(loaded.GetUser(), "tech");
    EXPECT_EQ(loaded.GetPassword(), "");
    EXPECT_FALSE(loaded.HasStoredPassword());
    EXPECT_FALSE(loaded.IsPasswordEncoded());
}

TEST_F(StoredLoginTest, FortyCharacterTextsComeBackAsThemselves)
{
    // Forty characters fill a field to its last byte and leave no room for a terminator, so the
    // length has to come from the field size.
    const std::string user(40, 'u');
    const std::string password(40, 'p');
    Store(kDevice, user.c_str(), password.c_str());
    for (int i = 0; i < 20; ++i) // the filler behind the record differs on every load
    {
        CLoginEntry login = Load(kDevice);
        EXPECT_EQ(login.GetUser(), user);
        EXPECT_EQ(login.GetPassword(), password);
    }
}

TEST_F(StoredLoginTest, DeviceLoginCopiesEverything)
{
    CDeviceLogin a;
    a.SetUser("u", true);
    a.SetStoredUser(true);
    a.SetLoggedIn(true);
    a.SetStatusText("invalid username or password");
    CDeviceLogin b;
    b = a;
    EXPECT_EQ(b.GetUser(), "u");
    EXPECT_TRUE(b.HasStoredUser() && b.IsLoggedIn() && b.IsUserChanged());
    EXPECT_EQ(b.GetStatusText(), "invalid username or password");
    // Changing the copy must leave the source logged in, which shows that the two share no state.
    b.SetLoggedIn(false);
    EXPECT_TRUE(a.IsLoggedIn());
}

} // namespace
} // namespace lumo

namespace lumo {
namespace {

TEST(LoginEntry, NewLoginIsInUseWithReadAndWriteAndNothingPending)
{
    CLoginEntry login;
    EXPECT_EQ(login.GetRights(), 0x8003);
    EXPECT_FALSE(login.IsRightsChanged());
    EXPECT_FALSE(login.GetChangeFlags().IsAnyChanged());
}

} // namespace
} // namespace lumo

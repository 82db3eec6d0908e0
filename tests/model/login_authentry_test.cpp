/*
 * Exercises CAuthEntry, which holds a user name, a password and access rights, each with its own
 * changed flag. Texts go in through setters that either refresh a value or mark it as edited, and
 * are kept as scrambled bytes with random filler behind the terminator. A password can also be an
 * opaque 80-byte block, which is kept as it is and never shown as text. The whole entry can be
 * written as a hex string and read back, and a refused string must leave the entry untouched. The
 * tests compare entries mostly through Snapshot, which gathers the values and flags.
 */
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/authentry.h"
#include "model/scramble.h"
#include "res/stringtable.h"

namespace lumo {
namespace {

// Builds a hex string by hand, so that FromHexString can be given blocks that ToHexString might
// not produce. The block is passed by value, so scrambling leaves the caller's copy plain for
// further changes. The high four bits come first: 0x5A becomes 5A.
std::string HexOfBlock(std::array<std::uint8_t, CAuthEntry::kHexBlockSize> block)
{
    Scramble(block);
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (std::uint8_t b : block) {
        text += kDigits[b >> 4];
        text += kDigits[b & 15];
    }
    return text;
}

// The defaulted comparison checks every member, so one assertion covers values and flags together.
// An encoded password reads as empty text here, so its bytes have to be compared separately.
struct Snapshot
{
    std::string user;
    std::string password;
    AccessRights rights;
    bool userChanged;
    bool passwordChanged;
    bool rightsChanged;
    bool encoded;
    bool operator==(const Snapshot&) const = default;
};

Snapshot Snap(const CAuthEntry& e)
{
    return {e.GetUser(),           e.GetPassword(),     e.GetRights(),        e.IsUserChanged(),
            e.IsPasswordChanged(), e.IsRightsChanged(), e.IsPasswordEncoded()};
}

TEST(AuthEntryTest, NewEntryIsEmptyAndHeldScrambled)
{
    CAuthEntry e;
    EXPECT_EQ(Snap(e), (Snapshot{"", "", 0, false, false, false, false}));
    EXPECT_FALSE(e.GetChangeFlags().IsAnyChanged());

    e.SetUser("abcd", false);
    const auto raw = e.GetUserRaw();
    EXPECT_NE(std::string(raw.begin(), raw.begin() + 4), "abcd");
    const auto key = ScrambleKey();
    // Scrambling is an XOR with a key that repeats every four bytes, so byte 4 uses key[0] again.
    // XORing once more gives back the plain byte.
    EXPECT_EQ(raw[0] ^ key[0], 'a');
    EXPECT_EQ(raw[4] ^ key[0], 0); // the terminator is scrambled too
}

// The filler behind texts: every byte asked for is filled, none past them, and no two fields
// share it.
TEST(AuthEntryTest, FillerCoversEveryByteAskedForAndDiffersBetweenFields)
{
    constexpr std::uint8_t kUntouched = 0xAA;
    constexpr int kFills = 8; // a filled byte keeps kUntouched in all of them once in 2^64
    // The lengths lie on both sides of eight and include uneven ones; 40 and 80 are the sizes of
    // the user and password fields in the hex block.
    for (const std::size_t length : {1, 7, 8, 9, 13, 40, 80}) {
        std::vector<bool> filled(length, false);
        for (int fill = 0; fill < kFills; ++fill) {
            // The extra byte at the end is a guard that must keep its value.
            std::vector<std::uint8_t> bytes(length + 1, kUntouched);
            FillRandom(std::span(bytes).first(length));
            EXPECT_EQ(bytes[length], kUntouched) << "past the end of " << length;
            for (std::size_t i = 0; i < length; ++i)
                filled[i] = filled[i] || bytes[i] != kUntouched;
        }
        EXPECT_EQ(std::count(filled.begin(), filled.end(), false), 0) << length;
    }

    CAuthEntry first;
    CAuthEntry second;
    first.SetUser("same", true);
    second.SetUser("same", true);
    // Both names are equal and so is the key, so a difference can come only from the filler behind
    // the terminator.
    EXPECT_FALSE(std::ranges::equal(first.GetUserRaw(), second.GetUserRaw()));
}

// The user name setter follows the same refresh rule as every other setter.
TEST(AuthEntryTest, TextSettersFollowTheRefreshRule)
{
    struct Case
    {
        const char* name;
        bool flagBefore;
        const char* value;
        bool mark;
        bool result;
        const char* after;
        bool flagAfter;
    };
    // With mark false the setter refreshes: it stores the value unless an edit is pending, and
    // leaves the flag alone. With mark true it stores and sets the flag, but only if the text
    // differs. The result tells whether anything was stored.
    const Case cases[] = {
        {"refresh stores", false, "bob", false, true, "bob", false},
        {"refresh keeps a pending edit", true, "bob", false, false, "alice", true},
        {"edit stores and marks", false, "bob", true, true, "bob", true},
        {"equal edit changes nothing", false, "alice", true, false, "alice", false},
        {"texts compare case-sensitively", false, "Alice", true, true, "Alice", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CAuthEntry user;
        user.SetUser("alice", false);
        user.SetUserChanged(c.flagBefore);
        EXPECT_EQ(user.SetUser(c.value, c.mark), c.result);
        EXPECT_EQ(user.GetUser(), c.after);
        EXPECT_EQ(user.IsUserChanged(), c.flagAfter);

        CAuthEntry raw;
        raw.SetUser("alice", false);
        raw.SetUserChanged(c.flagBefore);
        CAuthEntry source;
        // The source has its own random filler, so the equal case passes only if the comparison
        // ends at the terminator and ignores the bytes behind it.
        source.SetUser(c.value, false);
        EXPECT_EQ(raw.SetUserFromRaw(source.GetUserRaw(), c.mark), c.result);
        EXPECT_EQ(raw.GetUser(), c.after);

        CAuthEntry password;
        password.SetPassword("alice", false);
        password.SetPasswordChanged(c.flagBefore);
        EXPECT_EQ(password.SetPassword(c.value, c.mark), c.result);
        EXPECT_EQ(password.GetPassword(), c.after);
        EXPECT_EQ(password.IsPasswordChanged(), c.flagAfter);
    }
}

TEST(AuthEntryTest, TextsAreEightBitAndAtMostFortyCharacters)
{
    const std::string forty(40, 'x');
    std::string accented;
    for (int i = 0; i < 41; ++i)
        accented += "\xC3\xA9"; // é, one Windows-1252 byte
    struct Case
    {
        std::string in;
        std::string out;
    };
    // The limit counts Windows-1252 bytes, not UTF-8 bytes: 41 accented letters are 82 bytes going
    // in, and the 40 that are kept come back as 80. A zero byte inside the text ends it.
    const Case cases[] = {
        {forty, forty},
        {forty + "yz", forty},
        {accented, accented.substr(0, 80)},
        {"ab\xE2\x82\xAC", "ab\xE2\x82\xAC"}, // the euro sign has a Windows-1252 byte
        {"a\xE4\xB8\x80", "a?"},              // a character without one
        {std::string("ab\0cd", 5), "ab"},
    };
    for (const Case& c : cases) {
        CAuthEntry e;
        e.SetUser(c.in, true);
        e.SetPassword(c.in, true);
        EXPECT_EQ(e.GetUser(), c.out);
        EXPECT_EQ(e.GetPassword(), c.out);
    }
}

TEST(AuthEntryTest, EncodedPasswordShowsAsPlaceholder)
{
    std::array<std::uint8_t, 80> deviceKey{};
    deviceKey.fill(0x5A);
    CAuthEntry e;
    e.SetPasswordRaw(deviceKey, true);
    EXPECT_TRUE(e.IsPasswordEncoded());
    EXPECT_EQ(e.GetPassword(), "");
    EXPECT_FALSE(e.IsPasswordChanged());
    EXPECT_TRUE(std::equal(deviceKey.begin(), deviceKey.end(), e.GetPasswordRaw().begin()));

    // Setting the placeholder text counts as no edit, so the stored block survives even with mark
    // true. Any real text replaces the block and ends the encoded state.
    EXPECT_FALSE(e.SetPassword(LoadStr(CAuthEntry::kPasswordPlaceholderId), true));
    EXPECT_TRUE(e.IsPasswordEncoded());
    EXPECT_TRUE(e.SetPassword("secret", true));
    EXPECT_FALSE(e.IsPasswordEncoded());
    EXPECT_EQ(e.GetPassword(), "secret");
}

// A plain field of 40 characters has no terminator inside its first 40 bytes.
TEST(AuthEntryTest, FortyCharacterPasswordFromRawComesBackWhole)
{
    const std::string forty(40, 'p');
    CAuthEntry source;
    source.SetPassword(forty, true);

    std::array<std::uint8_t, 40> first40{};
    std::copy_n(source.GetPasswordRaw().begin(), 40, first40.begin());
    CAuthEntry e;
    e.SetPasswordRaw(first40, false);
    EXPECT_EQ(e.GetPassword(), forty);

    // Filler behind the 40 bytes that happens to be text (as older records hold it).
    std::array<std::uint8_t, 80> runOn{};
    std::copy(first40.begin(), first40.end(), runOn.begin());
    const auto key = ScrambleKey();
    // Scrambles a q with the key byte of its own position, so that each byte behind the first 40
    // would read as text once unscrambled.
    for (std::size_t i = 40; i < 80; ++i)
        runOn[i] = static_cast<std::uint8_t>('q' ^ key[i % 4]);
    CAuthEntry old;
    old.SetPassword("z", false);
    // The order matters: the encoded call stores all 80 bytes, and the plain call then replaces
    // just the first 40. The q bytes stay behind them, so reading must stop at 40 characters by
    // itself.
    old.SetPasswordRaw(runOn, true);
    old.SetPasswordRaw(runOn, false); // copies 40 bytes only
    EXPECT_EQ(old.GetPassword(), forty);
}

TEST(AuthEntryTest, RightsTextAndTests)
{
    struct Case
    {
        AccessRights rights;
        const char* text;
        bool read, write, admin;
    };
    // Bit 0x8000 is needed for the text but not for the tests: 0x001F gives no letters, yet every
    // right is granted. The admin bit 0x10 alone also grants reading and writing, as 0x8010 shows.
    // The letters always come in the order ARWTD.
    const Case cases[] = {
        {0x801F, "ARWTD", true, true, true}, {0x001F, "", true, true, true},
        {0x8003, "RW", true, true, false},   {0x8001, "R", true, false, false},
        {0x8010, "A", true, true, true},     {0x800C, "TD", false, false, false},
        {0x0000, "", false, false, false},
    };
    for (const Case& c : cases) {
        CAuthEntry e;
        e.SetRights(c.rights, false);
        EXPECT_EQ(e.GetRightsText(), c.text) << std::hex << c.rights;
        EXPECT_EQ(e.CanRead(), c.read);
        EXPECT_EQ(e.CanWrite(), c.write);
        EXPECT_EQ(e.IsAdmin(), c.admin);
    }
}

TEST(AuthEntryTest, ResetsMarkEveryField)
{
    CAuthEntry e;
    e.SetUser("u", false);
    e.SetPassword("p", false);
    e.ResetReadOnly();
    EXPECT_EQ(Snap(e), (Snapshot{"", "", 0x8001, true, true, true, false}));

    CAuthEntry none;
    none.ResetNoRights();
    EXPECT_EQ(Snap(none), (Snapshot{"", "", 0, true, true, true, false}));

    // The group works on the entry's own flags, so a change made through it shows at once in the
    // three single queries.
    none.GetChangeFlags().SetAll(0);
    EXPECT_FALSE(none.IsRightsChanged() || none.IsUserChanged() || none.IsPasswordChanged());
    none.GetChangeFlags().SetAll(1);
    EXPECT_TRUE(none.IsRightsChanged() && none.IsUserChanged() && none.IsPasswordChanged());
}

TEST(AuthEntryTest, AssignmentCopiesValuesAndFlagsButNotTheGroup)
{
    CAuthEntry a;
    a.SetUser("anna", true);
    a.SetPassword("pw", false);
    a.SetRights(0x8011, false);
    CAuthEntry b;
    b = a;
    CAuthEntry c(a);
    EXPECT_EQ(Snap(b), Snap(a));
    EXPECT_EQ(Snap(c), Snap(a));
    // Clearing the flags of a must not reach b, which has to hold flags of its own after the
    // assignment. The calls on c check the same for the copy constructor.
    a.GetChangeFlags().SetAll(0);
    EXPECT_TRUE(b.IsUserChanged());
    c.GetChangeFlags().SetAll(0);
    EXPECT_FALSE(c.GetChangeFlags().IsAnyChanged());
    EXPECT_TRUE(b.GetChangeFlags().IsAnyChanged());
}

TEST(AuthEntryHexTest, RoundTrip)
{
    std::array<std::uint8_t, 80> deviceKey{};
    // The factor 7 is odd, so the 80 bytes all differ even after wrapping at 256, and a byte that
    // lands in the wrong place is noticed.
    for (std::size_t i = 0; i < deviceKey.size(); ++i)
        deviceKey[i] = static_cast<std::uint8_t>(i * 7 + 1);

    CAuthEntry plain;
    plain.SetUser(std::string(40, 'u'), false);
    plain.SetPassword(std::string(40, 'p'), false);
    plain.SetRights(0x801F, false);
    CAuthEntry encoded;
    encoded.SetUser("op", false);
    encoded.SetPasswordRaw(deviceKey, true);
    encoded.SetRights(0x8001, false);

    for (const CAuthEntry* source : {&plain, &encoded}) {
        const std::string hex = source->ToHexString();
        // Two digits for each of 123 bytes: 3 for the rights and the byte after them, 40 for the
        // user and 80 for the password.
        ASSERT_EQ(hex.size(), 246u);
        EXPECT_EQ(hex.find_first_not_of("0123456789ABCDEF"), std::string::npos);
        CAuthEntry e;
        EXPECT_TRUE(e.FromHexString(hex));
        EXPECT_EQ(e.GetUser(), source->GetUser());
        EXPECT_EQ(e.GetPassword(), source->GetPassword());
        EXPECT_EQ(e.GetRights(), source->GetRights());
        EXPECT_EQ(e.IsPasswordEncoded(), source->IsPasswordEncoded());
        // Reading marks the user and the rights as changed, but the password only if it is plain
        // text; an encoded one arrives unmarked.
        EXPECT_TRUE(e.IsRightsChanged() && e.IsUserChanged());
        if (source->IsPasswordEncoded()) {
            EXPECT_TRUE(std::equal(deviceKey.begin(), deviceKey.end(), e.GetPasswordRaw().begin()));
            EXPECT_FALSE(e.IsPasswordChanged());
        } else {
            EXPECT_TRUE(e.IsPasswordChanged());
        }
    }
}

TEST(AuthEntryHexTest, RefusedTextsLeaveTheEntryUnchanged)
{
    CAuthEntry good;
    good.SetUser("new", false);
    good.SetPassword("newpw", false);
    good.SetRights(0x801F, false);
    const std::string hex = good.ToHexString();
    std::string lower = hex;
    for (char& ch : lower)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    std::string badDigit = hex;
    // Digit 101 belongs to byte 50, inside the password field, so the rights and the user before
    // it are valid. Storing them before the whole text was checked would show up in the comparison
    // with before.
    badDigit[101] = 'G';

    // The length must be exactly 246 and the digits upper case. The last text swaps its first
    // digit for a blank, so its length is right and only the character is wrong.
    const std::string texts[] = {
        "",
        hex.substr(0, 244), // short, at a pair boundary
        hex.substr(0, 245), // odd
        hex + "0",          // 247
        hex + "00",         // 248
        lower,
        badDigit,
        " " + hex.substr(1),
    };
    for (const std::string& text : texts) {
        CAuthEntry e;
        e.SetUser("old", false);
        e.SetPassword("oldpw", false);
        e.SetRights(0x8003, false);
        const Snapshot before = Snap(e);
        EXPECT_FALSE(e.FromHexString(text)) << text.size();
        EXPECT_EQ(Snap(e), before);
    }
}

// Texts without a terminator inside their field end at the field.
TEST(AuthEntryHexTest, ReadsEachTextWithinItsField)
{
    std::array<std::uint8_t, CAuthEntry::kHexBlockSize> block{};
    // The rights are stored high byte first, so 0x80 and 0x03 read as 0x8003. With 0 in the third
    // byte the password is read as plain text.
    block[0] = 0x80;
    block[1] = 0x03;
    block[2] = 0x00;
    // The user fills bytes 3 to 42 without a terminator and the password follows directly, so
    // reading too far would add P to the name. The password field is 80 bytes long, yet only 40
    // characters may come out.
    std::fill(block.begin() + 3, block.begin() + 43, 'U');
    std::fill(block.begin() + 43, block.end(), 'P');
    CAuthEntry e;
    EXPECT_TRUE(e.FromHexString(HexOfBlock(block)));
    EXPECT_EQ(e.GetUser(), std::string(40, 'U'));
    EXPECT_EQ(e.GetPassword(), std::string(40, 'P'));
    EXPECT_EQ(e.GetRights(), 0x8003);

    // Now each field has a terminator, at its offsets 5 and 3. The letters behind them are still
    // there and must be ignored.
    block[3 + 5] = 0;
    block[43 + 3] = 0;
    CAuthEntry f;
    EXPECT_TRUE(f.FromHexString(HexOfBlock(block)));
    EXPECT_EQ(f.GetUser(), "UUUUU");
    EXPECT_EQ(f.GetPassword(), "PPP");
}

} // namespace
} // namespace lumo

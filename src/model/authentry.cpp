/*
 * Keeps one account's name and password scrambled in fixed-size fields, and reads, compares and
 * replaces them as 8-bit text. The text setters share one path: an unmarked write gives way to a
 * field already flagged as changed, an equal text is no change, and otherwise the text is stored
 * and, if marked, flagged. encoded_ tells whether password_ holds scrambled text or the device's
 * own form, which is carried as bytes and not read as text. Scramble undoes itself, so the same
 * call serves for storing and reading.
 */
#include "model/authentry.h"

#include <algorithm>
#include <cstddef>

#include "model/scramble.h"
#include "model/setters.h"
#include "platform/textcodec.h"
#include "res/stringtable.h"

namespace lumo {

namespace {

// The 8-bit form of a UTF-8 text as a field holds it: it ends at a terminator and has at most
// 40 characters.
std::string ToFieldText(std::string_view utf8)
{
    // Converting comes before cutting, so the limit counts characters and not UTF-8 bytes: forty
    // "é" are 80 bytes in UTF-8 but fit here as 40.
    std::string text8 = Utf8ToCp1252(utf8);
    const std::size_t end = text8.find('\0');
    if (end != std::string::npos)
        text8.resize(end);
    if (text8.size() > CAuthEntry::kMaxTextLength)
        text8.resize(CAuthEntry::kMaxTextLength);
    return text8;
}

// Text of plain (unscrambled) bytes up to the first terminator, never past bytes.
std::string TextWithin(std::span<const std::uint8_t> bytes)
{
    const auto end = std::find(bytes.begin(), bytes.end(), std::uint8_t{0});
    return std::string(bytes.begin(), end);
}

// Text of a scrambled field up to the first terminator, never past the field.
std::string ScrambledTextWithin(std::span<const std::uint8_t> field)
{
    // Unscrambles a copy, so the field itself stays scrambled. The bytes must start at the field's
    // beginning, because the key byte depends on the position.
    std::array<std::uint8_t, CAuthEntry::kPasswordSize> plain{};
    const std::size_t n = std::min(field.size(), plain.size());
    std::copy_n(field.begin(), n, plain.begin());
    Scramble(std::span<std::uint8_t>(plain.data(), n));
    return TextWithin(std::span<const std::uint8_t>(plain.data(), n));
}

// Text, its terminator when there is room, random bytes behind.
void FillTextField(std::span<std::uint8_t> field, std::string_view text8)
{
    // The filler goes in first and the text over it. A 40-character text fills the user name field
    // with no terminator, while in the 80-byte password field its terminator lands at index 40.
    FillRandom(field);
    const std::size_t n = std::min(text8.size(), field.size());
    std::copy_n(text8.begin(), n, field.begin());
    if (n < field.size())
        field[n] = 0;
}

// Value of an upper-case hex digit ('B' gives 11), or -1 for any other character, lower-case
// letters included; FromHexString refuses the text on -1.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

CAuthEntry::CAuthEntry()
{
    constexpr std::size_t kFlags = 3;
    flags_.Reserve(kFlags);
    flags_.AddFlag(&rightsChanged_);
    flags_.AddFlag(&userChanged_);
    flags_.AddFlag(&passwordChanged_);
    StoreUser8({});
    StorePassword8({});
}

// The default constructor registers this object's own flag words; the assignment then copies
// values only.
CAuthEntry::CAuthEntry(const CAuthEntry& other) : CAuthEntry()
{
    *this = other;
}

CAuthEntry& CAuthEntry::operator=(const CAuthEntry& other)
{
    if (this == &other)
        return *this;
    // flags_ is left out on purpose: its pointers must go on naming this object's flag words, not
    // those of other.
    user_ = other.user_;
    password_ = other.password_;
    encoded_ = other.encoded_;
    rights_ = other.rights_;
    rightsChanged_ = other.rightsChanged_;
    userChanged_ = other.userChanged_;
    passwordChanged_ = other.passwordChanged_;
    return *this;
}

std::string CAuthEntry::UserText8() const
{
    return ScrambledTextWithin(std::span<const std::uint8_t>(user_.data(), kUserSize));
}

std::string CAuthEntry::PasswordText8() const
{
    if (encoded_ != 0)
        return {};
    // Records written before the terminator was kept behind a 40-character password hold
    // filler there; the length limit still gives the password back.
    std::string text8 =
        ScrambledTextWithin(std::span<const std::uint8_t>(password_.data(), kPasswordSize));
    if (text8.size() > kMaxTextLength)
        text8.resize(kMaxTextLength);
    return text8;
}

std::string CAuthEntry::GetUser() const
{
    return Cp1252ToUtf8(UserText8());
}

std::string CAuthEntry::GetPassword() const
{
    return Cp1252ToUtf8(PasswordText8());
}

void CAuthEntry::StoreUser8(std::string_view text8)
{
    FillTextField(std::span<std::uint8_t>(user_.data(), kUserSize), text8);
    Scramble(std::span<std::uint8_t>(user_.data(), kUserSize));
    // The extra byte lies behind the field, outside what GetUserRaw hands out.
    user_[kUserSize] = 0;
}

void CAuthEntry::StorePassword8(std::string_view text8)
{
    FillTextField(std::span<std::uint8_t>(password_.data(), kPasswordSize), text8);
    Scramble(std::span<std::uint8_t>(password_.data(), kPasswordSize));
    password_[kPasswordSize] = 0;
    // Storing a text ends the encoded state, so the field is read as text from here on.
    encoded_ = 0;
}

bool CAuthEntry::SetUser8(std::string_view text8, bool mark)
{
    if (!mark && userChanged_ != 0)
        return false;
    // The texts are compared, not the raw bytes: random filler makes the bytes differ even for
    // equal names.
    if (UserText8() == text8)
        return false;
    StoreUser8(text8);
    if (mark)
        userChanged_ = 1;
    return true;
}

bool CAuthEntry::SetUser(std::string_view text, bool mark)
{
    return SetUser8(ToFieldText(text), mark);
}

bool CAuthEntry::SetUserFromRaw(std::span<const std::uint8_t> bytes, bool mark)
{
    if (!mark && userChanged_ != 0)
        return false;
    // Input beyond 40 bytes is ignored, and shorter input leaves random filler behind it. The
    // bytes arrive scrambled, so they are stored as they come.
    const std::size_t n = std::min(bytes.size(), kUserSize);
    if (ScrambledTextWithin(bytes.first(n)) == UserText8())
        return false;
    FillRandom(std::span<std::uint8_t>(user_.data(), kUserSize));
    std::copy_n(bytes.begin(), n, user_.begin());
    user_[kUserSize] = 0;
    if (mark)
        userChanged_ = 1;
    return true;
}

bool CAuthEntry::SetPassword8(std::string_view text8, bool mark)
{
    if (!mark && passwordChanged_ != 0)
        return false;
    // PasswordText8 is empty for an encoded password, so the placeholder stands in for it,
    // converted the same way as the text SetPassword passes in.
    const std::string current =
        encoded_ != 0 ? ToFieldText(LoadStr(kPasswordPlaceholderId)) : PasswordText8();
    if (current == text8)
        return false;
    StorePassword8(text8);
    if (mark)
        passwordChanged_ = 1;
    return true;
}

bool CAuthEntry::SetPassword(std::string_view text, bool mark)
{
    return SetPassword8(ToFieldText(text), mark);
}

void CAuthEntry::SetPasswordRaw(std::span<const std::uint8_t> bytes, bool encoded)
{
    FillRandom(std::span<std::uint8_t>(password_.data(), kPasswordSize));
    // A plain password takes at most 40 bytes, which leaves index 40 for the terminator. That is
    // stored in scrambled form: 40 % 4 is 0, so the first key byte goes there and reads back as
    // zero.
    const std::size_t wanted = encoded ? kPasswordSize : kMaxTextLength;
    std::copy_n(bytes.begin(), std::min(bytes.size(), wanted), password_.begin());
    if (!encoded) {
        // A 40-character password fills all 40 bytes; without a terminator behind them it
        // would run on into the filler.
        password_[kMaxTextLength] = ScrambleKey()[kMaxTextLength % 4];
    }
    password_[kPasswordSize] = 0;
    encoded_ = encoded ? 1 : 0;
}

std::span<const std::uint8_t, CAuthEntry::kUserSize> CAuthEntry::GetUserRaw() const
{
    return std::span<const std::uint8_t, kUserSize>(user_.data(), kUserSize);
}

std::span<const std::uint8_t, CAuthEntry::kPasswordSize> CAuthEntry::GetPasswordRaw() const
{
    return std::span<const std::uint8_t, kPasswordSize>(password_.data(), kPasswordSize);
}

bool CAuthEntry::SetRights(AccessRights rights, bool mark)
{
    return SetConfigField(rights_, rightsChanged_, rights, mark);
}

void CAuthEntry::SetRightsChanged(bool flag)
{
    SetFlag(rightsChanged_, flag);
}

void CAuthEntry::SetUserChanged(bool flag)
{
    SetFlag(userChanged_, flag);
}

void CAuthEntry::SetPasswordChanged(bool flag)
{
    SetFlag(passwordChanged_, flag);
}

std::string CAuthEntry::GetRightsText() const
{
    std::string text;
    // Without the in-use bit the other rights are not shown. Letters follow the table's order and
    // stand for bits actually set, not implied ones: 0x8013 gives "ARW", but 0x8010 gives just "A"
    // although CanWrite is true.
    if ((rights_ & ACCESS_IN_USE) == 0)
        return text;
    const struct
    {
        AccessRights bit;
        char letter;
    } letters[] = {{ACCESS_ADMIN, 'A'},
                   {ACCESS_READ, 'R'},
                   {ACCESS_WRITE, 'W'},
                   {ACCESS_TELNET, 'T'},
                   {ACCESS_DOWNLOAD, 'D'}};
    for (const auto& l : letters) {
        if ((rights_ & l.bit) != 0)
            text += l.letter;
    }
    return text;
}

// Storing the empty password also drops the encoded form.
void CAuthEntry::Clear()
{
    StoreUser8({});
    StorePassword8({});
}

void CAuthEntry::ResetReadOnly()
{
    Clear();
    // Clear sets no flags, so they are set here; name and password count as changed even if they
    // were empty before.
    userChanged_ = 1;
    passwordChanged_ = 1;
    SetRights(ACCESS_IN_USE | ACCESS_READ, true);
}

void CAuthEntry::ResetNoRights()
{
    Clear();
    userChanged_ = 1;
    passwordChanged_ = 1;
    SetRights(0, true);
    // Flags the rights as changed even when they were 0 already.
    rightsChanged_ = 1;
}

// Block layout: two bytes of rights (high byte first), one byte with the encoded mark, 40 of user
// name, 80 of password, 123 in all. The random filler makes two calls on the same entry give
// different texts.
std::string CAuthEntry::ToHexString() const
{
    std::array<std::uint8_t, kHexBlockSize> block{};
    block[0] = static_cast<std::uint8_t>(rights_ >> 8);
    block[1] = static_cast<std::uint8_t>(rights_ & 0xFF);
    // Only bit 0 carries meaning; the other seven are random and FromHexString ignores them.
    block[2] = static_cast<std::uint8_t>((RandomByte() & 0xFE) | (encoded_ != 0 ? 1 : 0));
    FillTextField(std::span<std::uint8_t>(block.data() + 3, kUserSize), UserText8());
    std::span<std::uint8_t> password(block.data() + 3 + kUserSize, kPasswordSize);
    // The device's form is copied unchanged, while a plain password is written as text again,
    // since the scrambling below covers the whole block.
    if (encoded_ != 0)
        std::copy_n(password_.begin(), kPasswordSize, password.begin());
    else
        FillTextField(password, PasswordText8());
    Scramble(block);

    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(kHexTextLength);
    for (std::uint8_t b : block) {
        text += kDigits[b >> 4];
        text += kDigits[b & 0x0F];
    }
    return text;
}

bool CAuthEntry::FromHexString(std::string_view text)
{
    if (text.size() != kHexTextLength)
        return false;
    std::array<std::uint8_t, kHexBlockSize> block{};
    // All digits are decoded into the local block before any member is touched, so a bad digit at
    // the very end still leaves the entry as it was. "B4" becomes 11 * 16 + 4 = 180.
    for (std::size_t i = 0; i < kHexBlockSize; ++i) {
        const int high = HexDigit(text[2 * i]);
        const int low = HexDigit(text[2 * i + 1]);
        if (high < 0 || low < 0)
            return false;
        block[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    Scramble(block);

    const std::span<const std::uint8_t> bytes(block);
    // High byte first, as ToHexString writes it: 0x80 and 0x03 give 0x8003.
    SetRights(static_cast<AccessRights>((block[0] << 8) | block[1]), true);
    std::string user8 = TextWithin(bytes.subspan(3, kUserSize));
    SetUser8(user8, true);
    const std::span<const std::uint8_t> password = bytes.subspan(3 + kUserSize, kPasswordSize);
    if ((block[2] & 1) != 0) {
        SetPasswordRaw(password, true);
    } else {
        std::string password8 = TextWithin(password);
        // The field has room for 80 characters, twice what a password may have.
        if (password8.size() > kMaxTextLength)
            password8.resize(kMaxTextLength);
        SetPassword8(password8, true);
    }
    return true;
}

} // namespace lumo

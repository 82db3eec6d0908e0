// Fills a profile with arbitrary values where the program keeps window placements, attribute
// grid sizes and layouts, list column layouts and stored logins (settings_input.h), and reads
// them back as the program does: whatever a settings file holds, each reader must come back
// with values in the ranges its users rely on. The same bytes are then read as the settings
// file itself: any bytes read as values, which the program writes in a form that reads back as
// the same values, and the readers hold to their ranges over them too.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "controls/columnlayout.h"
#include "editing/editgridlayout.h"
#include "editing/editgridsizes.h"
#include "model/loginentry.h"
#include "model/storedlogin.h"
#include "model/windowplacement.h"
#include "platform/inifile.h"
#include "platform/iniprofile.h"
#include "platform/profile.h"
#include "platform/textcodec.h"
#include "settings_input.h"

namespace {

using namespace lumo;
using namespace lumo::fuzzsettings;

// Put first in the list of screens, so the list is never empty and screens.back() is valid even
// for an input too short to carry a screen.
constexpr ScreenRect kPrimary{0, 0, 1920, 1040};
constexpr unsigned kDeviceTypes = 6; // the five types and one unknown

void Require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// A cursor over the fuzzer's bytes that answers zero once they run out, so a record cut short
// still yields a value. It borrows the buffer, which must outlive it.
class Input
{
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool Empty() const { return pos_ >= size_; }
    std::uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    // Builds the value from the low byte up: FE FF FF FF gives -2, and an input that ends after 05
    // 01 gives 261, the absent bytes counting as zero.
    std::int32_t Int()
    {
        std::uint32_t bits = 0;
        for (int shift = 0; shift < 32; shift += 8)
            bits |= static_cast<std::uint32_t>(Byte()) << shift;
        return static_cast<std::int32_t>(bits);
    }
    std::vector<std::uint8_t> Bytes()
    {
        const std::size_t wanted = Byte();
        // Takes what is left when the length byte promises more: a length of 10 with 3 bytes
        // remaining yields those 3. The length byte itself is already consumed here.
        const std::size_t n = std::min(wanted, size_ - std::min(pos_, size_));
        std::vector<std::uint8_t> bytes(data_ + pos_, data_ + pos_ + n);
        pos_ += n;
        return bytes;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    // Never exceeds size_, which keeps the subtraction and the pointer arithmetic in Bytes within
    // the buffer.
    std::size_t pos_ = 0;
};

// The area two rectangles share, in 64 bits so that a far edge near INT_MAX cannot overflow. A
// window at left 1800, 400 wide, overlaps a screen spanning 0 to 1920 by 120. Each overlap is held
// at zero, otherwise two negative ones would multiply to a positive area.
std::int64_t Shown(const ScreenRect& a, const ScreenRect& b)
{
    const auto overlap = [](std::int64_t s1, std::int64_t l1, std::int64_t s2, std::int64_t l2) {
        return std::max<std::int64_t>(std::min(s1 + l1, s2 + l2) - std::max(s1, s2), 0);
    };
    return overlap(a.left, a.width, b.left, b.width) * overlap(a.top, a.height, b.top, b.height);
}

void CheckPlacement(const Profile& profile, const std::vector<ScreenRect>& screens)
{
    WindowPlacement placement;
    if (!LoadWindowPlacement(profile, kPlacementSection, placement))
        return;
    const ScreenRect fitted = FitToScreens(placement, screens);
    // Corners that coincide or are reversed enclose nothing, and the fitted rectangle must be
    // empty in exactly that case.
    const bool empty =
        std::int64_t{placement.x2} <= placement.x1 || std::int64_t{placement.y2} <= placement.y1;
    Require(fitted.IsEmpty() == empty);
    if (empty)
        return;
    // On a screen that shows some of it and is at least as large.
    bool home = false;
    // One and the same screen has to meet both conditions; the window may still hang partly over
    // its edge.
    for (const ScreenRect& screen : screens) {
        if (!screen.IsEmpty() && Shown(fitted, screen) > 0 && fitted.width <= screen.width &&
            fitted.height <= screen.height)
            home = true;
    }
    Require(home);
    // The last screen may come from the input with a zero or negative size, and the default
    // rectangle must have an area even then.
    Require(!DefaultWindowRect(screens.back()).IsEmpty());
}

// Checks the values as found first, because the Save further down overwrites them in the same
// profile.
void CheckGridSizes(Profile& profile)
{
    CEditGridSizes sizes;
    sizes.Load(profile, kWindowPrefix);
    Require(sizes.HeaderHeight() >= CEditGridSizes::kMinHeight &&
            sizes.HeaderHeight() <= CEditGridSizes::kMaxHeight);
    Require(sizes.RowHeight() >= CEditGridSizes::kMinHeight &&
            sizes.RowHeight() <= CEditGridSizes::kMaxHeight);
    Require(sizes.ColumnWidth() >= 1 && sizes.ColumnWidth() <= CEditGridSizes::kMaxWidth);
    std::vector<int> widths;
    for (int col = 0; col < kGridColumns; ++col) {
        const CEditGridSizes::Column column = sizes.LoadColumn(profile, kWindowPrefix, col);
        // Save takes one signed width per column: a hidden column that keeps 128 goes in as -128,
        // a visible one of 96 as 96. Both bounds start at 1, so the sign is never lost on a zero.
        if (column.hidden()) {
            Require(column.keptWidth >= 1 && column.keptWidth <= CEditGridSizes::kMaxWidth);
            widths.push_back(-column.keptWidth);
        } else {
            Require(column.width >= 1 && column.width <= CEditGridSizes::kMaxWidth);
            widths.push_back(column.width);
        }
    }
    // What the grid saves reads back the same.
    CEditGridSizes::Save(profile, kWindowPrefix, sizes.HeaderHeight(), sizes.RowHeight(), widths);
    CEditGridSizes again;
    again.Load(profile, kWindowPrefix);
    Require(again.HeaderHeight() == sizes.HeaderHeight() && again.RowHeight() == sizes.RowHeight());
    for (int col = 0; col < kGridColumns; ++col) {
        const CEditGridSizes::Column column = again.LoadColumn(profile, kWindowPrefix, col);
        Require((column.hidden() ? -column.keptWidth : column.width) ==
                widths[static_cast<std::size_t>(col)]);
    }
}

// Rows() mixes section headings with attribute rows. Each attribute row listed must have a
// definition, lie in an expanded section and not be among that section's hidden rows.
void CheckGridLayout(Profile& profile, unsigned type)
{
    {
        CEditGridLayout layout;
        layout.Load(&profile, kWindowPrefix, type);
        const std::vector<EditGridRowInfo>& rows = layout.Rows();
        std::size_t sections = 0;
        for (const EditGridRowInfo& info : rows) {
            if (info.isSection) {
                ++sections;
                continue;
            }
            Require(layout.RowDef(info) != nullptr);
            const std::vector<std::size_t> hidden = layout.HiddenRows(info.section);
            Require(layout.IsExpanded(info.section) &&
                    std::find(hidden.begin(), hidden.end(), info.row) == hidden.end());
        }
        // Headings stay listed even for collapsed sections, so their number does not depend on the
        // profile.
        Require(sections == kEditGridSectionCount);
    }
}

void CheckColumns(Profile& profile, const std::string& section, const std::string& prefix)
{
    ColumnLayout layout;
    layout.SetProfile(&profile);
    layout.SetSection(section);
    // An empty prefix is not passed on, which leaves the layout with the value names it starts
    // with.
    if (!prefix.empty())
        layout.SetPrefix(prefix);
    const ColumnLayout::Stored stored = layout.Read();
    for (const int width : stored.widths)
        Require(width >= 0 && width <= ColumnLayout::kMaxStoredWidth);
    // The stored order may repeat, omit or exceed the columns a list really has, so it is resolved
    // for every count from 0 to 8. The right size, the range and no repeats together make a
    // permutation: a stored 3, 3, -1, 7 with four columns must still name each of 0 to 3 once.
    for (int count = 0; count <= kGridColumns; ++count) {
        const std::vector<int> order = ColumnLayout::ResolveOrder(stored.order, count);
        Require(order.size() == static_cast<std::size_t>(count));
        std::vector<bool> seen(order.size(), false);
        for (const int column : order) {
            Require(column >= 0 && column < count && !seen[static_cast<std::size_t>(column)]);
            seen[static_cast<std::size_t>(column)] = true;
        }
    }
    // Compares the values after reading, not the raw profile text, which may be damaged.
    Require(ColumnLayout::DecodeWidths(ColumnLayout::EncodeWidths(stored.widths)) == stored.widths);
    Require(ColumnLayout::DecodeOrder(ColumnLayout::EncodeOrder(stored.order)) == stored.order);
}

void CheckLogins(Profile& profile)
{
    // Address 0 is the application default, the other a single device's login.
    for (const std::uint32_t address : {std::uint32_t{0}, kDevice}) {
        CLoginEntry login;
        login.LoadFromRegistry(profile, address, kStoredLoginValueName);
        Require(Utf8Length(login.GetUser()) <= CAuthEntry::kMaxTextLength);
        Require(Utf8Length(login.GetPassword()) <= CAuthEntry::kMaxTextLength);
        Require(login.GetRights() == ACCESS_NEW_LOGIN);
        // A login stored again reads back as the same login.
        MemoryProfile copy;
        // The copy starts empty, so what is read back can only come from this save.
        Require(login.SaveToRegistry(copy, address, kStoredLoginValueName));
        CLoginEntry again;
        again.LoadFromRegistry(copy, address, kStoredLoginValueName);
        Require(again.GetUser() == login.GetUser());
        Require(again.HasStoredUser() == login.HasStoredUser());
        // A password not marked as stored is left out of the comparison, as the save is not bound
        // to keep it.
        if (login.HasStoredPassword())
            Require(again.GetPassword() == login.GetPassword());
    }
}

// Runs every reader over one profile, which some of them also write to. The size only picks a
// device type: 20 bytes give 20 % 6 = 2.
void CheckReaders(Profile& profile, const std::vector<ScreenRect>& screens, std::size_t size)
{
    CheckPlacement(profile, screens);
    CheckGridSizes(profile);
    CheckGridLayout(profile, static_cast<unsigned>(size % kDeviceTypes));
    CheckColumns(profile, "", "");
    CheckColumns(profile, kListSection, kListPrefix);
    CheckLogins(profile);
}

void CheckSettingsFile(std::string_view contents, const std::vector<ScreenRect>& screens)
{
    IniValues values = ParseIniFile(contents);
    // Only stable keys are held to the round trip. The profile below is built from the original
    // contents, so the readers still meet the keys dropped here.
    values.EraseIf([](std::string_view key) { return !IsStableIniKey(key); });
    Require(ParseIniFile(FormatIniFile(values)) == values);
    IniProfile profile(contents);
    CheckReaders(profile, screens, contents.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Built once and only read afterwards, so a slot byte means the same entry on every run.
    static const std::vector<Slot> slots = SettingsSlots();
    Input input(data, size);
    std::vector<ScreenRect> screens{kPrimary};
    // Shorter inputs have no screen part and are read as records from their first byte. Otherwise
    // these 16 bytes are consumed even if the screen is then left out.
    if (size >= kScreenBytes) {
        ScreenRect screen;
        screen.left = input.Int();
        screen.top = input.Int();
        screen.width = input.Int();
        screen.height = input.Int();
        // A screen reported with a size that does not fit its place is a window system's
        // mistake, not a settings file's.
        if (std::int64_t{screen.left} + screen.width <= INT32_MAX &&
            std::int64_t{screen.top} + screen.height <= INT32_MAX)
            screens.push_back(screen);
    }

    MemoryProfile profile;
    // Each pass consumes at least the slot byte, so the loop ends. Several records may name the
    // same slot.
    while (!input.Empty()) {
        const Slot& slot = slots[input.Byte() % slots.size()];
        // The modulo turns any byte into a kind: 5 % 3 = 2 is binary, the one kind left for the
        // default branch.
        switch (input.Byte() % kKindCount) {
        case kInt:
            profile.WriteInt(slot.section, slot.name, input.Int());
            break;
        case kText: {
            const std::vector<std::uint8_t> bytes = input.Bytes();
            profile.WriteString(slot.section, slot.name, std::string(bytes.begin(), bytes.end()));
            break;
        }
        default:
            profile.WriteBinary(slot.section, slot.name, input.Bytes());
            break;
        }
    }

    CheckReaders(profile, screens, size);
    // Reads the same bytes again as file text, in a profile of its own that the records above do
    // not touch.
    CheckSettingsFile(std::string_view(reinterpret_cast<const char*>(data), size), screens);
    return 0;
}

// Paste Special: which rows the grid shows for which devices and rights (and that the flags of
// absent rows are dropped), where it starts, how the check boxes edit the selection, the Options
// commands with the saved defaults round trip through the profile, the dialog's width, its help
// identifiers, and what Paste and Cancel hand back.
#include <cstdint>
#include <memory>
#include <vector>

#include <QMenu>

#include <gtest/gtest.h>

#include "checkgrid_fixture.h"
#include "controls/loadqstring.h"
#include "editgrid_fixture.h"
#include "editing/clipboard.h"
#include "editing/dlgpastespecial.h"
#include "grid/gridtab.h"
#include "grid/gridtypes.h"
#include "model/lumsettings.h"
#include "platform/profile.h"
#include "res/stringids.h"

namespace lumo::test {
namespace {

using Flags = CLUMAttributeFlags;
using Ids = std::vector<std::uint32_t>;

// The channel rows expected for each device pairing below; a type 2 pair adds gain and polling
// rows after them. The order matters, because the tests compare whole vectors with RowIds().
const Ids kBaseChannelRows = {IDS_CHANNEL_DESCRIPTION,    IDS_DESTINATION_TYPE,
                              IDS_DESTINATION_IP_ADDRESS, IDS_DESTINATION_CHANNEL,
                              IDS_CODING_PROFILE,         IDS_VAD_THRESHOLD};

// Takes a by value so that it can grow the copy and return it. b goes after a, so the nesting of
// Join calls spells out the row order from top to bottom.
Ids Join(Ids a, const Ids& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The clipboard and the application settings are global and outlive a test, so this class saves
// them before each test and puts them back afterwards. A test fills theClipBoard first, then calls
// Open, then looks at the dialog through Grid() and Selection().
class PasteSpecialTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        saved_ = theClipBoard;
        hideSnmp_ = AppSettings().IsHideSNMPConfig();
        hideAuth_ = AppSettings().IsHideAuthTable();
        // With both hide settings off, the SNMP and user table rows depend on the devices, the
        // rights and the selection alone, not on what an earlier test left in the settings.
        AppSettings().SetHideSNMPConfig(false);
        AppSettings().SetHideAuthTable(false);
    }

    void TearDown() override
    {
        // The dialog goes first, so it is gone before the globals it was opened on change back.
        dialog.reset();
        theClipBoard = saved_;
        AppSettings().SetHideSNMPConfig(hideSnmp_);
        AppSettings().SetHideAuthTable(hideAuth_);
    }

    // theClipBoard holds source: as a whole-device copy from the grid (every channel attribute,
    // m_allAttributes), or with exactly the given words.
    static void CopyWholeDevice(const CLUMDevice& source)
    {
        // Starting from a fresh clipboard drops the words of an earlier copy; some tests copy
        // twice.
        theClipBoard = CClipBoard();
        theClipBoard.SetDevice(&source);
        // The range ends at the source's visible channel count, which is 8 for types 0 and 2. No
        // device word is set here, so a test that needs one adds it afterwards.
        theClipBoard.GetSelection()->SetChannels(
            1, source.GetVisibleChannelCount(AppSettings().GetHideLUMOWrenAuxChannel()));
    }
    static void CopyWords(const CLUMDevice& source, const std::vector<std::size_t>& words)
    {
        theClipBoard = CClipBoard();
        theClipBoard.SetDevice(&source);
        // This flag decides how the dialog starts: cleared, it opens on the clipboard's own words;
        // in a whole-device copy, which leaves the flag alone, it opens on the defaults.
        theClipBoard.SetAllAttributes(false);
        for (std::size_t w : words)
            theClipBoard.GetSelection()->SetWord(w, true);
    }

    // Reads theClipBoard as it is at this moment, so the copy must come first. Passing false for
    // admin stands for a user with Write rights only.
    void Open(const CLUMDevice& target, bool admin = true)
    {
        dialog.reset();
        // The same profile goes to each dialog of a test, which is how defaults saved in one
        // dialog can be read back by the next.
        dialog = std::make_unique<CDlgPasteSpecial>(target, admin, profile, AppSettings());
        dialog->show();
    }

    CPasteGrid& Grid() { return *dialog->GetGrid(); }
    // A reference into the dialog's own clipboard, so it follows later edits and ends with the
    // dialog. A test that needs the state of one moment copies it into a Flags value.
    const Flags& Selection() { return dialog->GetClipboard()->Selection(); }

    // Column 0 is the row's own box and column n is channel index n - 1, so index 2 is read with
    // col 3. On the device sheet only column 0 is asked for.
    bool Checked(int sheet, std::uint32_t id, int col)
    {
        const Ids& ids = Grid().RowIds(sheet);
        const auto it = std::find(ids.begin(), ids.end(), id);
        EXPECT_NE(it, ids.end()) << id;
        // GetCell takes no sheet, so the grid must be turned to the right one first. It stays
        // there afterwards; a test that checks which sheet the dialog opened on has to do so
        // before its first call of Checked.
        Grid().SetSheetNumber(sheet);
        CGridCell cell;
        Grid().GetCell(col, static_cast<long>(it - ids.begin()), &cell);
        return cell.GetNumber() != 0;
    }

    // Gives the row's position on that sheet, counted from 0. An id that is not on the sheet gives
    // the row count, one past the last row, so ask only for rows the test knows are there.
    long RowOf(int sheet, std::uint32_t id)
    {
        const Ids& ids = Grid().RowIds(sheet);
        return static_cast<long>(std::find(ids.begin(), ids.end(), id) - ids.begin());
    }

    // The section numbers in the profile count from 1, so channel index 7 is "Channel 8". The
    // dialog saves 0 or 1, so getting -7 back means that nothing was written under that name.
    int Saved(const char* section, const char* name, int missing = -7)
    {
        return profile.GetInt(std::string("Settings\\PasteSpecial\\") + section, name, missing);
    }

    // Declared before the dialog that is given it, so it is also destroyed after the dialog.
    MemoryProfile profile;
    std::unique_ptr<CDlgPasteSpecial> dialog;

private:
    CClipBoard saved_;
    bool hideSnmp_ = false;
    bool hideAuth_ = false;
};

TEST_F(PasteSpecialTest, AWholeDeviceCopyOpensOnTheDefaultsOfEveryChannelAttribute)
{
    const auto source = MakeDevice(2, 0x0A000001);
    const auto target = MakeDevice(2, 0x0A000002);
    CopyWholeDevice(*source);
    // A device word missing from the whole-device copy does not change the start: the dialog still
    // opens on the defaults.
    theClipBoard.GetSelection()->SetWord(Flags::kSNMPConfiguration, false);
    Open(*target);
    EXPECT_TRUE(dialog->IsShowingDefaults());
    EXPECT_FALSE(dialog->IsShowingClipboard());
    EXPECT_EQ(Grid().GetSheetNumber(), CPasteGrid::kChannelSheet);
    for (std::uint32_t id : Grid().RowIds(CPasteGrid::kDeviceSheet))
        EXPECT_FALSE(Checked(CPasteGrid::kDeviceSheet, id, 0)) << id;
    const Ids channelRows = Grid().RowIds(CPasteGrid::kChannelSheet);
    // Ten rows for two type 2 devices: the six base rows, two gains and two polling rows.
    EXPECT_EQ(channelRows.size(), 10u);
    // c runs over the row's own box (0) and the boxes of the eight channels (1 to 8).
    for (std::uint32_t id : channelRows)
        for (int c = 0; c <= 8; ++c)
            EXPECT_TRUE(Checked(CPasteGrid::kChannelSheet, id, c)) << id << " " << c;
    const Ids deviceRows = Grid().RowIds(CPasteGrid::kDeviceSheet);
    // Admin rights alone do not bring these two rows.
    // RowsFollowBothDevicesAndTheRightsAndAbsentRowsLoseTheirFlags shows them with SUPPORTS_SNMP
    // on both devices and with the whole selection set.
    EXPECT_EQ(std::count(deviceRows.begin(), deviceRows.end(), IDS_SNMP_INFORMATION), 0);
    EXPECT_EQ(std::count(deviceRows.begin(), deviceRows.end(), IDS_AUTHENTICATION_INFORMATION), 0);
    // Comparing whole sets also catches what the boxes cannot show: a stray device flag, or a
    // channel flag past the eighth channel, would make the two unequal.
    Flags expected;
    expected.SetChannels(1, 8);
    EXPECT_EQ(Selection(), expected);
}

TEST_F(PasteSpecialTest, APageCopyOpensOnTheDeviceSheetWithThePageRows)
{
    const auto source = MakeDevice(0, 0x0A000001);
    const auto target = MakeDevice(0, 0x0A000002);
    // Device words only, as a page copies them, so the dialog has no reason to open on the channel
    // sheet.
    CopyWords(*source, {Flags::kIPAddress, Flags::kNetmask, Flags::kGateway, Flags::kDescription,
                        Flags::kEthernetState});
    Open(*target);
    EXPECT_TRUE(dialog->IsShowingClipboard());
    EXPECT_EQ(Grid().GetSheetNumber(), CPasteGrid::kDeviceSheet);
    for (std::uint32_t id :
         {IDS_IP_ADDRESS, IDS_NETMASK, IDS_GATEWAY, IDS_DESCRIPTION, IDS_ETHERNET_SETTINGS})
        EXPECT_TRUE(Checked(CPasteGrid::kDeviceSheet, id, 0)) << id;
    // This row is present for a type 0 pair but its word was not copied, so it starts unchecked.
    EXPECT_FALSE(Checked(CPasteGrid::kDeviceSheet, IDS_PASS_THROUGH_IP_ADDRESS, 0));

    // Cells from the grid open on the channel sheet.
    CopyWords(*source, {Flags::kDestType + 2});
    // One device word beside one channel word: the channel word decides, and the dialog opens on
    // the channel sheet.
    theClipBoard.GetSelection()->SetWord(Flags::kDescription, true);
    Open(*target);
    EXPECT_EQ(Grid().GetSheetNumber(), CPasteGrid::kChannelSheet);
    // Channel words lie one after another from the attribute's base, so kDestType + 2 is channel
    // index 2 and shows in column 3. Column 2, index 1, stays clear.
    EXPECT_TRUE(Checked(CPasteGrid::kChannelSheet, IDS_DESTINATION_TYPE, 3));
    // One checked channel is enough to check the row's own box.
    EXPECT_TRUE(Checked(CPasteGrid::kChannelSheet, IDS_DESTINATION_TYPE, 0));
    EXPECT_FALSE(Checked(CPasteGrid::kChannelSheet, IDS_DESTINATION_TYPE, 2));
}

TEST_F(PasteSpecialTest, RowsFollowBothDevicesAndTheRightsAndAbsentRowsLoseTheirFlags)
{
    // Of these five rows, a user with Write rights keeps just the description; the other four need
    // Admin.
    const Ids network = {IDS_IP_ADDRESS, IDS_NETMASK, IDS_GATEWAY, IDS_DESCRIPTION,
                         IDS_ETHERNET_SETTINGS};
    const Ids onePort = {IDS_PASS_THROUGH_IP_ADDRESS, IDS_PASS_THROUGH_DESTINATION_PORT,
                         IDS_PASS_THROUGH_BAUD_RATE};
    // A pair of devices with two ports gets a set of rows for each port in place of the
    // single-port rows. If the target has one port, the single-port rows are shown even though the
    // source has two.
    const Ids twoPorts = {IDS_PT_IP_ADDRESS_PORT1,       IDS_PT_DESTINATION_PORT_PORT1,
                          IDS_PT_BAUD_RATE_PORT1,        IDS_PT_IP_ADDRESS_PORT2,
                          IDS_PT_DESTINATION_PORT_PORT2, IDS_PT_BAUD_RATE_PORT2};
    const Ids gpio = {IDS_GPIO_MODE, IDS_GPIO_IP_ADDRESS, IDS_GPIO_KEYPANEL};
    const Ids gains = {IDS_CHANNEL_INPUT_GAIN, IDS_CHANNEL_OUTPUT_GAIN};
    const Ids polling = {IDS_KEYPANEL_POLLING_ID, IDS_KEYPANEL_POLLING_BAUD_RATE};
    const Ids users = {IDS_AUTHENTICATION_INFORMATION};
    // One pairing of devices and rights, with the rows expected on each sheet from top to bottom.
    struct Case
    {
        const char* name;
        unsigned sourceType;
        unsigned targetType;
        std::uint32_t extraCaps; // given to both devices
        bool admin;
        Ids deviceRows;
        Ids channelRows;
    };
    // A row needs support on both sides. Type 2 into type 0 therefore loses the GPIO, gain and
    // polling rows that two type 2 devices have, and type 4 into type 0 falls back to the
    // single-port rows.
    const Case cases[] = {
        // Everything is selected, the user table too: with Admin its row is there.
        {"two type 0, Admin", 0, 0, 0, true, Join(Join(network, onePort), users), kBaseChannelRows},
        {"two type 2", 2, 2, 0, true, Join(Join(Join(network, onePort), gpio), users),
         Join(Join(kBaseChannelRows, gains), polling)},
        {"type 2 into type 0", 2, 0, 0, true, Join(Join(network, onePort), users),
         kBaseChannelRows},
        {"two type 4", 4, 4, 0, true, Join(Join(network, twoPorts), users), kBaseChannelRows},
        {"type 4 into type 0", 4, 0, 0, true, Join(Join(network, onePort), users),
         kBaseChannelRows},
        {"two type 0, Write", 0, 0, 0, false, Join({IDS_DESCRIPTION}, onePort), kBaseChannelRows},
        {"SNMP and users, Admin", 0, 0, SUPPORTS_SNMP, true,
         Join(Join(network, onePort), {IDS_SNMP_INFORMATION, IDS_AUTHENTICATION_INFORMATION}),
         kBaseChannelRows},
        {"SNMP and users, Write", 0, 0, SUPPORTS_SNMP, false, Join({IDS_DESCRIPTION}, onePort),
         kBaseChannelRows},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto source = MakeDevice(c.sourceType, 0x0A000001);
        const auto target = MakeDevice(c.targetType, 0x0A000002);
        // The extra bits are added to what the type already has. Replacing the capabilities would
        // take away the rows that come with the type.
        source->SetCapabilities(source->GetCapabilities() | c.extraCaps);
        target->SetCapabilities(target->GetCapabilities() | c.extraCaps);
        // Everything selected, so that every row present starts checked.
        theClipBoard = CClipBoard();
        theClipBoard.SetDevice(source.get());
        theClipBoard.SetAllAttributes(false);
        // Also sets words that will have no row, so the comparison at the end can tell whether the
        // dialog dropped them. With Write rights, for example, the IP address word is set here but
        // its row is absent.
        theClipBoard.GetSelection()->SetAll(1);
        Open(*target, c.admin);
        EXPECT_EQ(Grid().RowIds(CPasteGrid::kDeviceSheet), c.deviceRows);
        EXPECT_EQ(Grid().RowIds(CPasteGrid::kChannelSheet), c.channelRows);
        // What the grid shows is exactly what is left selected.
        Flags shown;
        // Builds the expected set through the grid's own mapping from row to flags, writing into
        // shown and not into the dialog's selection.
        for (std::uint32_t id : c.deviceRows)
            Grid().SetDeviceAttrFlag(id, true, &shown);
        // The loop stops at the target's channels. A type 4 source has 16 channels and a type 0
        // target 8, so flags for channel indexes 8 to 15 must be gone from the selection.
        for (std::uint32_t id : c.channelRows)
            for (std::size_t ch = 0;
                 ch < target->GetVisibleChannelCount(AppSettings().GetHideLUMOWrenAuxChannel());
                 ++ch)
                Grid().SetChannelAttrFlag(id, ch, true, &shown);
        // Equality works in both directions: a shown row that is not selected fails, and so does a
        // selected flag without a row.
        EXPECT_EQ(Selection(), shown);
    }
}

TEST_F(PasteSpecialTest, CheckBoxesEditTheSelectionRowsAndChannels)
{
    const auto source = MakeDevice(0, 0x0A000001);
    const auto target = MakeDevice(0, 0x0A000002);
    // Channel indexes 0 and 2, so columns 1 and 3 start checked and columns 2 and 4 clear.
    CopyWords(*source, {Flags::kDestType + 0, Flags::kDestType + 2});
    Open(*target);
    CPasteGrid& grid = Grid();
    ASSERT_EQ(grid.GetSheetNumber(), CPasteGrid::kChannelSheet);
    const long row = RowOf(CPasteGrid::kChannelSheet, IDS_DESTINATION_TYPE);

    // Space over channels 1 to 4 (checked, clear, checked, clear): all take the inverse of the
    // first.
    grid.ClearSelections();
    // Column 1 is made current before the range is selected, so the range starts at a checked box
    // and its inverse is clear.
    grid.GotoCell(1, row);
    grid.SelectRange(1, row, 4, row);
    SendKey(grid.GetArea(), Qt::Key_Space, QStringLiteral(" "));
    for (std::size_t ch = 0; ch < 4; ++ch)
        EXPECT_FALSE(Selection().GetDestType(ch)) << ch;
    // The row's box has no flag of its own; it follows the channels, and after the range was
    // cleared none is left.
    EXPECT_FALSE(Checked(CPasteGrid::kChannelSheet, IDS_DESTINATION_TYPE, 0))
        << "the last channel unchecked unchecks the row";

    // The row's own box checks every channel of the row.
    grid.ClearSelections();
    // Column 0 is the row's own box, and a key pressed there acts on the whole row.
    grid.GotoCell(0, row);
    SendKey(grid.GetArea(), Qt::Key_Plus, QStringLiteral("+"));
    for (std::size_t ch = 0; ch < 8; ++ch)
        EXPECT_TRUE(Selection().GetDestType(ch)) << ch;
    // Index 8 would be the ninth channel, and a type 0 target has eight. The selection has room
    // for it, so the row must stop at the target's count by itself.
    EXPECT_FALSE(Selection().GetDestType(8)) << "not past the target's channels";
    EXPECT_TRUE(Checked(CPasteGrid::kChannelSheet, IDS_DESTINATION_TYPE, 5));

    // A click on one channel's box.
    ClickCheckBox(grid, 6, row);
    EXPECT_FALSE(Selection().GetDestType(5));
    EXPECT_TRUE(Checked(CPasteGrid::kChannelSheet, IDS_DESTINATION_TYPE, 0));

    // The device sheet.
    grid.SetTabSelected(CPasteGrid::kDeviceSheet);
    const long gateway = RowOf(CPasteGrid::kDeviceSheet, IDS_GATEWAY);
    grid.ClearSelections();
    grid.GotoCell(0, gateway);
    // Y checks and N unchecks. One is sent in lower case and the other in upper case, so both
    // spellings are covered.
    SendKey(grid.GetArea(), Qt::Key_Y, QStringLiteral("y"));
    EXPECT_TRUE(Selection().GetGateway());
    SendKey(grid.GetArea(), Qt::Key_N, QStringLiteral("N"));
    EXPECT_FALSE(Selection().GetGateway());
}

// By keyboard alone: Tab reaches the grid, Ctrl+PgUp and Ctrl+PgDn turn its sheets as a click
// on their tabs does, and the check boxes of each sheet are set with the keys; a screen reader
// hears the sheet that is turned to.
TEST_F(PasteSpecialTest, TheKeyboardAloneTurnsTheSheetsAndChecksOnEach)
{
    const auto source = MakeDevice(0, 0x0A000001);
    const auto target = MakeDevice(0, 0x0A000002);
    CopyWholeDevice(*source);
    Open(*target);
    // Qt gives keyboard focus to widgets of the active window, so without this the Tab and focus
    // checks below would have nothing to work on.
    QApplication::setActiveWindow(dialog.get());
    CPasteGrid& grid = Grid();
    ASSERT_TRUE(TabTo(grid.GetArea()));
    ASSERT_EQ(grid.GetSheetNumber(), CPasteGrid::kChannelSheet);
    EXPECT_EQ(HeardName(grid.GetTab()), LoadQString(IDS_CHANNEL_CONFIGURATION));

    PressAtFocus(Qt::Key_PageUp, Qt::ControlModifier);
    ASSERT_EQ(grid.GetSheetNumber(), CPasteGrid::kDeviceSheet);
    EXPECT_EQ(grid.GetTab()->GetCurrentTab(), CPasteGrid::kDeviceSheet);
    EXPECT_EQ(HeardName(grid.GetTab()), LoadQString(IDS_DEVICE_CONFIGURATION));
    // Focus must stay in the cell area and not move to the tab bar, or the next keys would not
    // reach the cells.
    EXPECT_EQ(QApplication::focusWidget(), grid.GetArea());
    // Ctrl+Home goes to the first cell, so the number of Down presses equals the row index of the
    // gateway.
    PressAtFocus(Qt::Key_Home, Qt::ControlModifier);
    for (long row = 0; row < RowOf(CPasteGrid::kDeviceSheet, IDS_GATEWAY); ++row)
        PressAtFocus(Qt::Key_Down);
    // The defaults hold no device attribute when nothing is saved, so the gateway starts clear and
    // Space has to set it.
    ASSERT_FALSE(Selection().GetGateway());
    PressAtFocus(Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    EXPECT_TRUE(Selection().GetGateway());
    PressAtFocus(Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(grid.GetSheetNumber(), CPasteGrid::kDeviceSheet) << "no sheet before the first";

    PressAtFocus(Qt::Key_PageDown, Qt::ControlModifier);
    ASSERT_EQ(grid.GetSheetNumber(), CPasteGrid::kChannelSheet);
    EXPECT_EQ(HeardName(grid.GetTab()), LoadQString(IDS_CHANNEL_CONFIGURATION));
    PressAtFocus(Qt::Key_Home, Qt::ControlModifier);
    // Ctrl+Home left the cursor on the row box of the first channel row, the channel description,
    // so Minus clears that attribute for the eight channels at once.
    PressAtFocus(Qt::Key_Minus, Qt::NoModifier, QStringLiteral("-"));
    for (std::size_t ch = 0; ch < 8; ++ch)
        EXPECT_FALSE(Selection().GetChannelDescription(ch)) << ch;
    // What was set on the device sheet is still there after turning to the other sheet and editing
    // it.
    EXPECT_TRUE(Selection().GetGateway());
}

TEST_F(PasteSpecialTest, OptionsSwitchSelectAndSaveTheDefaults)
{
    // The source has two ports and 16 channels, more than the target, so the saved values further
    // down show that the target limits them.
    const auto source = MakeDevice(4, 0x0A000001);
    const auto target = MakeDevice(0, 0x0A000002); // 8 channels, one port
    // One word for each sheet, so a command that touches only one sheet can be told from one that
    // touches both.
    CopyWords(*source, {Flags::kDescription, Flags::kCodingProfile + 1});
    Open(*target);
    // Taken by value before any command runs, to compare with after switching to the defaults and
    // back.
    const Flags clipboard = Selection();

    QMenu menu;
    dialog->BuildOptionsMenu(&menu);
    const QList<QAction*> items = menu.actions();
    ASSERT_EQ(items.size(), 7);
    // The first two items show where the selection came from: a copy of chosen words opens on the
    // clipboard, so the first is checked and the second is not.
    EXPECT_TRUE(items[0]->isChecked());
    EXPECT_FALSE(items[1]->isChecked());
    EXPECT_TRUE(items[3]->isSeparator());
    ASSERT_NE(items[4]->menu(), nullptr);
    // Each item carries its command number as data, the same number that RunOptionsCommand takes.
    EXPECT_EQ(items[4]->menu()->actions()[2]->data().toInt(), CDlgPasteSpecial::ID_ALL_INVERT);

    // With nothing saved the defaults are every channel attribute.
    dialog->RunOptionsCommand(CDlgPasteSpecial::ID_SHOW_DEFAULTS);
    EXPECT_TRUE(dialog->IsShowingDefaults());
    EXPECT_FALSE(dialog->IsShowingClipboard());
    // The six base rows times eight channels, 48 flags. The gain and polling attributes are not
    // among them because a type 0 target has no such rows.
    Flags channels;
    for (std::uint32_t id : kBaseChannelRows)
        for (std::size_t ch = 0; ch < 8; ++ch)
            Grid().SetChannelAttrFlag(id, ch, true, &channels);
    EXPECT_EQ(Selection(), channels);

    dialog->RunOptionsCommand(CDlgPasteSpecial::ID_SHOW_CLIPBOARD);
    EXPECT_TRUE(dialog->IsShowingClipboard());
    // Going to the defaults and back loses nothing: the clipboard's selection returns exactly as
    // the dialog first showed it.
    EXPECT_EQ(Selection(), clipboard);

    // Works on the channel flags alone; the description, a device attribute, stays selected.
    dialog->RunOptionsCommand(CDlgPasteSpecial::ID_CHANNEL_CLEAR);
    EXPECT_FALSE(Selection().GetCodingProfile(1));
    EXPECT_TRUE(Selection().GetDescription());
    // The description was set and becomes clear, the IP address was clear and becomes set. GPIO
    // mode has no row for this target, so inverting must not leave it set.
    dialog->RunOptionsCommand(CDlgPasteSpecial::ID_DEVICE_INVERT);
    EXPECT_FALSE(Selection().GetDescription());
    EXPECT_TRUE(Selection().GetIPAddress());
    EXPECT_FALSE(Selection().GetGPIOMode()) << "no GPIO row here";
    EXPECT_TRUE(dialog->IsShowingClipboard()) << "Select, Clear, Invert keep the source";

    // Select all, then Save: 1 for shown rows, 0 for absent ones, both ports, channels 1 to 8.
    dialog->RunOptionsCommand(CDlgPasteSpecial::ID_ALL_SELECT);
    dialog->RunOptionsCommand(CDlgPasteSpecial::ID_SAVE_DEFAULTS);
    EXPECT_EQ(Saved("Device", "IPAddress"), 1);
    EXPECT_EQ(Saved("Device", "Description"), 1);
    EXPECT_EQ(Saved("Device", "GPIOMode"), 0);
    EXPECT_EQ(Saved("Device", "SNMPConfiguration"), 0);
    // Sections count ports from 1. The target has one port, so the second port's values are
    // written as 0 although the source has two.
    EXPECT_EQ(Saved("PassThroughPort 1", "PTIPAddress"), 1);
    EXPECT_EQ(Saved("PassThroughPort 2", "PTIPAddress"), 0);
    EXPECT_EQ(Saved("Channel 8", "VADThreshold"), 1);
    EXPECT_EQ(Saved("Channel 8", "InputGain"), 0);
    EXPECT_EQ(Saved("Channel 9", "VADThreshold"), -7) << "beyond the target's channels";
    // Saving also changes the defaults this dialog holds, so showing them again needs no new
    // dialog.
    EXPECT_EQ(dialog->GetDefaults(), Selection());

    // A new dialog reads them back.
    CopyWholeDevice(*source);
    Open(*target);
    EXPECT_TRUE(dialog->IsShowingDefaults());
    EXPECT_TRUE(Selection().GetIPAddress());
    EXPECT_TRUE(Selection().GetVADThreshold(7));
    EXPECT_FALSE(Selection().GetInputGain(0));

    dialog->RunOptionsCommand(CDlgPasteSpecial::ID_ALL_CLEAR);
    EXPECT_FALSE(Selection().Any());
    // Inverting an empty selection sets the flags of the shown rows, so channel flags beyond the
    // target must be dropped again.
    dialog->RunOptionsCommand(CDlgPasteSpecial::ID_ALL_INVERT);
    EXPECT_TRUE(Selection().GetDescription());
    EXPECT_FALSE(Selection().GetDestType(8)) << "the refresh drops channels beyond the target";
}

TEST_F(PasteSpecialTest, CorruptSavedValuesReadAsTheirDefaults)
{
    // The values are in the profile before Open, since the dialog starts from them. Text that is
    // not a number falls back to the attribute's own default: clear for device attributes, set for
    // channel attributes.
    profile.WriteString("Settings\\PasteSpecial\\Device", "Netmask", "garbage");
    profile.WriteString("Settings\\PasteSpecial\\Channel 2", "DestinationType", "x1");
    // A proper 0 next to the unreadable value of channel 2 shows that the fallback does not
    // override what was really saved.
    profile.WriteInt("Settings\\PasteSpecial\\Channel 3", "DestinationType", 0);
    profile.WriteInt("Settings\\PasteSpecial\\Device", "Gateway", 5);
    const auto source = MakeDevice(0, 0x0A000001);
    const auto target = MakeDevice(0, 0x0A000002);
    CopyWholeDevice(*source);
    Open(*target);
    EXPECT_FALSE(Selection().GetNetmask());
    EXPECT_TRUE(Selection().GetGateway()) << "any number but 0 is set";
    // Index 1 is "Channel 2" with the unreadable text, index 2 is "Channel 3" with the saved 0,
    // and index 3 has no saved value at all.
    EXPECT_TRUE(Selection().GetDestType(1));
    EXPECT_FALSE(Selection().GetDestType(2));
    EXPECT_TRUE(Selection().GetDestType(3));
}

TEST_F(PasteSpecialTest, TheDialogNarrowsWithTheTargetsChannels)
{
    const auto source = MakeDevice(4, 0x0A000001);
    const auto wide = MakeDevice(4, 0x0A000002);
    auto narrow = MakeDevice(4, 0x0A000003);
    // Cuts the type 4 device from 16 channels to 4, so the two targets differ in their channel
    // count alone.
    narrow->SetChannelCount(4);
    CopyWholeDevice(*source);
    Open(*wide);
    // Lets pending layout and resize events run, so that the width read next is the final one.
    QApplication::processEvents();
    // Kept in a variable because the next Open destroys this dialog.
    const int wideWidth = dialog->width();
    EXPECT_EQ(Grid().GetChannelCount(), 16);
    Open(*narrow);
    QApplication::processEvents();
    EXPECT_EQ(Grid().GetChannelCount(), 4);
    Grid().SetTabSelected(CPasteGrid::kChannelSheet);
    // The row's own box column plus four channels.
    EXPECT_EQ(Grid().GetNumberCols(), 5);
    // 16 - 4 = 12 columns fewer; at 27 pixels each the dialog is 324 pixels narrower.
    EXPECT_EQ(wideWidth - dialog->width(), 12 * CPasteGrid::ChannelColumnWidth());
    EXPECT_EQ(CPasteGrid::ChannelColumnWidth(), 27) << "at the standard font";
}

TEST_F(PasteSpecialTest, HelpIdentifiersNameTheDialogSectionAndAttribute)
{
    const auto device = MakeDevice(0, 0x0A000001);
    CopyWholeDevice(*device);
    Open(*device);
    // 219 is 0xDB, so the base is 0x80DB0000. The section number goes in bits 12 to 15 and the low
    // 12 bits of the row's string id go below it.
    constexpr std::uint32_t kBase = 0x80000000u | (219u << 16);
    CPasteGrid& grid = Grid();
    grid.SetTabSelected(CPasteGrid::kChannelSheet);
    const long vad = RowOf(CPasteGrid::kChannelSheet, IDS_VAD_THRESHOLD);
    // Column 0 counts as section 3 and a channel cell of the same row as section 1; the attribute
    // part is the same for both.
    EXPECT_EQ(grid.OnGetContextHelpID(0, vad, GRID_SECTION_AREA),
              kBase | (3u << 12) | (IDS_VAD_THRESHOLD & 0xFFF));
    EXPECT_EQ(grid.OnGetContextHelpID(4, vad, GRID_SECTION_AREA),
              kBase | (1u << 12) | (IDS_VAD_THRESHOLD & 0xFFF));
    EXPECT_EQ(grid.OnGetContextHelpID(0, -1, GRID_SECTION_TOPHDG),
              kBase | (2u << 12) | (IDS_CHANNEL_CONFIGURATION & 0xFFF));
    EXPECT_EQ(grid.OnGetContextHelpID(3, -1, GRID_SECTION_TOPHDG), 0xFFFFFFFFu)
        << "a channel number has no attribute";
    // The corner and the tabs belong to no attribute, so their low 12 bits stay 0.
    EXPECT_EQ(grid.OnGetContextHelpID(-1, -1, GRID_SECTION_CORNER), kBase | (4u << 12));
    EXPECT_EQ(grid.OnGetContextHelpID(0, 0, GRID_SECTION_TABS), kBase | (7u << 12));
}

TEST_F(PasteSpecialTest, PasteHandsBackAOneToOneCopyAndCancelChangesNothing)
{
    const auto source = MakeDevice(0, 0x0A000001);
    const auto target = MakeDevice(0, 0x0A000002);
    CopyWords(*source, {Flags::kDestType + 2});
    // A copy made before the dialog opens, to show later that cancelling left the global clipboard
    // alone.
    const Flags before = theClipBoard.Selection();
    Open(*target);
    SendKey(Grid().GetArea(), Qt::Key_Minus, QStringLiteral("-"));
    dialog->reject();
    EXPECT_EQ(theClipBoard.Selection(), before);
    EXPECT_FALSE(theClipBoard.IsAllAttributes());

    // Opens again from the unchanged theClipBoard, so the edit made before cancelling has no part
    // in this run.
    Open(*target);
    dialog->accept();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // The copy was made from chosen words with this flag off. Accepting sets it in the dialog's
    // own clipboard, and that is what makes the later paste go channel to channel.
    EXPECT_TRUE(dialog->GetClipboard()->IsAllAttributes());
    EXPECT_FALSE(theClipBoard.IsAllAttributes()) << "theClipBoard itself stays as it was";
}

// The main window's road: the dialog's copy pasted into the attribute grid lands channel i on
// channel i, whatever column is current.
class PasteSpecialRoadTest : public EditGridTest
{
protected:
    void SetUp() override
    {
        // The base class sets up first, because frame is used right after it; TearDown goes in the
        // opposite order.
        EditGridTest::SetUp();
        saved_ = theClipBoard;
        frame.LogIn(FakeFrameContext::kAdminRight | FakeFrameContext::kWriteRight);
    }
    void TearDown() override
    {
        theClipBoard = saved_;
        EditGridTest::TearDown();
    }
    CClipBoard saved_;
};

TEST_F(PasteSpecialRoadTest, ChosenAttributesLandOneToOneAsOneUndoStep)
{
    // Each channel gets values of its own, so a value that lands on the wrong channel is noticed.
    CLUMDevice* source = AddDevice(0, 0x0A000001);
    for (std::size_t c = 0; c < 8; ++c) {
        source->GetChannel(c)->SetDescription("from " + std::to_string(c), false);
        source->GetChannel(c)->SetVADThreshold(static_cast<std::int16_t>(100 + c), false);
    }
    frame.device = source;
    MakeGrid();
    grid->ClearSelections();
    const long row = RowOf(IDS_CHANNEL_DESCRIPTION);
    grid->GotoCell(2, row);
    // In this grid a column number is the channel index itself: columns 2 and 3 are indexes 2 and
    // 3. In the paste grid of the dialog the column is one higher.
    grid->SelectRange(2, row, 3, row);
    ASSERT_TRUE(theClipBoard.CopyFromView(grid.get()));

    CLUMDevice* target = AddDevice(0, 0x0A000002);
    // The frame's device must be the target before MakeGrid, so that the new grid shows the target
    // and not the source.
    frame.device = target;
    MakeGrid();
    // Column 6 is made current on purpose: a paste that started at the current column would write
    // to channel 6.
    grid->GotoCell(6, row);
    MemoryProfile profile;
    CDlgPasteSpecial dialog(*target, true, profile, frame.settings);
    // Also the VAD threshold of channel 3 (grid column 4).
    dialog.GetGrid()->SetChannelAttrFlag(IDS_VAD_THRESHOLD, 3, true);
    dialog.accept();
    ASSERT_TRUE(dialog.GetClipboard()->PasteTo(grid.get()));
    EXPECT_EQ(target->GetChannel(2)->GetDescription(), "from 2");
    EXPECT_EQ(target->GetChannel(3)->GetDescription(), "from 3");
    // 100 + 3, the value given to channel 3 of the source.
    EXPECT_EQ(target->GetChannel(3)->GetVADThreshold(), 103);
    EXPECT_FALSE(target->GetChannel(6)->IsDescriptionChanged());
    // Two descriptions and a threshold were pasted, yet one Undo takes them back and leaves
    // nothing more to undo.
    ASSERT_TRUE(target->Undo());
    EXPECT_FALSE(target->CanUndo());
    EXPECT_NE(target->GetChannel(2)->GetDescription(), "from 2");
}

} // namespace
} // namespace lumo::test

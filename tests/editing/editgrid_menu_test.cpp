// The attribute grid's context menus for each part and login, their commands, the double click
// on a section heading and the help identifiers.
#include <string>
#include <vector>

#include <QAction>
#include <QMenu>

#include "comm/lumattributeflags.h"
#include "editgrid_fixture.h"
#include "editing/commandids.h"
#include "grid/gridarea.h"
#include "platform/uwm.h"
#include "res/stringids.h"

namespace lumo::test {
namespace {

using Items = std::vector<std::string>;

// "id text" per item, "-" per separator, a sub-menu as "[title: items...]".
std::string Describe(QMenu* menu)
{
    // An empty menu gives an empty string, which is not the "(none)" that Menu() gives when no
    // menu comes up at all.
    std::string out;
    for (QAction* action : menu->actions()) {
        // The divider goes before each entry but the first, separators included, so a separator
        // between two items reads " | - | ".
        if (!out.empty())
            out += " | ";
        // Separators are tested first because they carry no id to print. A sub-menu shows its
        // title and its items, not the data of its own action.
        if (action->isSeparator())
            out += "-";
        else if (action->menu())
            out += "[" + action->text().toStdString() + ": " + Describe(action->menu()) + "]";
        else
            out += std::to_string(action->data().toInt()) + " " + action->text().toStdString();
    }
    return out;
}

// Gives each test an eight-channel device, an admin login and a grid. Menu() reads what a part of
// the grid offers, Choose() picks an item from the opened menu, and a direct OnMenuCommand() call
// also reaches commands that the menu of that part would not list.
class EditGridMenuTest : public EditGridTest
{
protected:
    // The grid comes last, so that it is built with the device and the login in place.
    void SetUp() override
    {
        EditGridTest::SetUp();
        device = UseDevice(0);
        frame.LogIn(FakeFrameContext::kAdminRight);
        MakeGrid();
    }

    // Columns and rows count from zero, and -1 stands for the heading: column -1 is the row
    // heading, row -1 the column heading, both together the corner. The menu is read as
    // OnMenuStart() built it, without being opened.
    std::string Menu(int col, long row, int section)
    {
        if (!grid->OnMenuStart(col, row, section))
            return "(none)";
        return Describe(grid->GetPopupMenu());
    }

    // Runs a sub-menu item as the user would.
    void Choose(int col, long row, int section, int id)
    {
        // A failed ASSERT leaves this helper, not the calling test, which goes on with its own
        // checks.
        ASSERT_TRUE(grid->OnMenuStart(col, row, section));
        // StartMenu() returns without waiting for a pick, so the popup can be hidden here and the
        // item triggered afterwards.
        ASSERT_EQ(grid->StartMenu(col, row, nullptr, section), 0);
        grid->GetPopupMenu()->hide();
        // A lambda has no name to call itself by, so it is handed to itself as "self". The return
        // type is spelled out because it could not be deduced ahead of the recursive call.
        const auto find = [id](QMenu* menu, auto&& self) -> QAction* {
            for (QAction* action : menu->actions()) {
                if (action->menu()) {
                    // The search goes down into a sub-menu and on to the next action if the id is
                    // not there. The action that opens the sub-menu is itself no match.
                    if (QAction* inner = self(action->menu(), self))
                        return inner;
                } else if (!action->isSeparator() && action->data().toInt() == id) {
                    return action;
                }
            }
            return nullptr;
        };
        QAction* action = find(grid->GetPopupMenu(), find);
        ASSERT_NE(action, nullptr) << id;
        action->trigger();
    }

    // Holds the device that SetUp() made. A later UseDevice() in a test does not change it.
    CLUMDevice* device = nullptr;
};

TEST_F(EditGridMenuTest, MenusPerPartForAWritingLogin)
{
    // Rows are looked up by string id because their numbers shift when sections collapse or
    // attributes are hidden; RowOf() gives -1 for an attribute without a row.
    const long config = RowOf(IDS_CHANNEL_CONFIGURATION);
    const long status = RowOf(IDS_CHANNEL_STATUS);
    const long errors = RowOf(IDS_ERRORS);
    const long vad = RowOf(IDS_VAD_STATE);
    // Texts count channels from one: column 2 is Channel 3.
    EXPECT_EQ(Menu(2, config, GRID_SECTION_AREA), "32813 Tear Down Channel 3");
    EXPECT_EQ(Menu(0, status, GRID_SECTION_AREA),
              "32822 Clear Connection Statistics for Channel 1");
    EXPECT_EQ(Menu(7, errors, GRID_SECTION_AREA), "32825 Clear Error Counters for Channel 8");
    EXPECT_EQ(Menu(4, -1, GRID_SECTION_TOPHDG),
              "32830 Hide Channel 5 | - | 32821 Clear All Statistics/Counters for Channel 5 | - | "
              "32813 Tear Down Channel 5 | - | [Column Size: 32833 Auto-size this column | 32834 "
              "Auto-size all columns | 32850 Auto-fit all columns to window size | 32835 Set all "
              "columns to this size]");
    // A section heading offers to collapse and adds the commands that fit its section. A plain
    // attribute row, such as VAD State below, offers just to hide itself.
    EXPECT_EQ(Menu(-1, config, GRID_SECTION_SIDEHDG),
              "32827 Collapse Channel Configuration | - | 32814 Tear Down All Channels");
    EXPECT_EQ(Menu(-1, status, GRID_SECTION_SIDEHDG),
              "32827 Collapse Channel Status | - | 32817 Clear Connection Statistics");
    EXPECT_EQ(Menu(-1, vad, GRID_SECTION_SIDEHDG), "32828 Hide VAD State");
    EXPECT_EQ(Menu(-1, -1, GRID_SECTION_CORNER),
              "32816 Clear All Statistics/Counters | - | 32814 Tear Down All Channels");
    EXPECT_EQ(Menu(-1, -1, GRID_SECTION_VSCROLL), "(none)");
}

TEST_F(EditGridMenuTest, ALoginThatMayNotWriteGetsOnlyLayoutItems)
{
    // No rebuild follows the change of login, so the rights have to be looked up each time a menu
    // is built.
    frame.LogIn(FakeFrameContext::kReadRight);
    const long config = RowOf(IDS_CHANNEL_CONFIGURATION);
    EXPECT_EQ(Menu(2, config, GRID_SECTION_AREA), "(none)");
    // Without column width adjustment the whole Column Size sub-menu goes, and its separator with
    // it.
    frame.settings.SetAllowColWidthAdjust(false);
    EXPECT_EQ(Menu(4, -1, GRID_SECTION_TOPHDG), "32830 Hide Channel 5");
    EXPECT_EQ(Menu(-1, -1, GRID_SECTION_CORNER), "(none)");
    EXPECT_EQ(Menu(-1, config, GRID_SECTION_SIDEHDG), "32827 Collapse Channel Configuration");
    // The right to write must end with the logout and not linger from the login before. The corner
    // shows this well: with no hidden channel it has nothing but device commands to offer.
    frame.LogIn(FakeFrameContext::kWriteRight);
    frame.LogOut();
    EXPECT_EQ(Menu(-1, -1, GRID_SECTION_CORNER), "(none)");
}

TEST_F(EditGridMenuTest, CopyAndPasteItems)
{
    const long description = RowOf(IDS_CHANNEL_DESCRIPTION);
    // Selects the description cells of columns 1 and 2. Copy is offered on a click inside this
    // selection, while Paste depends on frame.pasteAvailable and comes up on cells outside it too.
    SelectColumns(IDS_CHANNEL_DESCRIPTION, 1, 2);
    EXPECT_EQ(Menu(1, description, GRID_SECTION_AREA), "57634 Copy Selection");
    frame.pasteAvailable = true;
    EXPECT_EQ(Menu(1, description, GRID_SECTION_AREA),
              "57634 Copy Selection | 57637 Paste Selection Here");
    EXPECT_EQ(Menu(5, RowOf(IDS_CONNECTION_STATE), GRID_SECTION_AREA),
              "57637 Paste Selection Here");
    EXPECT_EQ(Menu(1, RowOf(IDS_CHANNEL_CONFIGURATION), GRID_SECTION_AREA),
              "32813 Tear Down Channel 2 | - | 57637 Paste Selection Here");

    // Both ids go on to the window, which records them in the order they came.
    grid->OnMenuCommand(1, description, GRID_SECTION_AREA, static_cast<int>(ID_EDIT_COPY));
    grid->OnMenuCommand(1, description, GRID_SECTION_AREA, static_cast<int>(ID_EDIT_PASTE));
    EXPECT_EQ(frame.commands, (std::vector<std::uint32_t>{ID_EDIT_COPY, ID_EDIT_PASTE}));

    // An item below the grid's own range is one of the window's commands: the user's pick
    // reaches the window as that command.
    frame.commands.clear();
    ASSERT_EQ(grid->StartMenu(1, description, nullptr, GRID_SECTION_AREA), 0);
    // This item joins the menu after StartMenu() has returned, so the pick must be handled for
    // items the grid did not add itself.
    grid->GetPopupMenu()->addAction(QStringLiteral("Ordinary"))->setData(601);
    grid->GetPopupMenu()->actions().constLast()->trigger();
    grid->GetPopupMenu()->hide();
    EXPECT_EQ(frame.commands, (std::vector<std::uint32_t>{601}));
}

TEST_F(EditGridMenuTest, SelectionFlagsNameTheCopyableCells)
{
    device->SetCapabilities(0); // gains are then read-only and not copied
    // The cells keep their old look until a refresh reads the new capabilities.
    grid->RefreshFromDevice(kAll, kAll);
    grid->ClearSelections();
    // The block runs over columns 1 and 2, down to the connection state. That last row lies in the
    // selection but is read-only, so it adds nothing to the count.
    grid->SelectRange(1, RowOf(IDS_CHANNEL_DESCRIPTION), 2, RowOf(IDS_CONNECTION_STATE));
    CLUMAttributeFlags flags;
    // Description, type, address, channel, three coding-profile rows, threshold: 8 per column.
    EXPECT_EQ(grid->GetSelectionFlags(&flags), 16);
    // Eight counted cells per column come down to six flags, because the three coding-profile rows
    // share one.
    for (std::size_t ch : {1u, 2u}) {
        EXPECT_TRUE(flags.GetChannelDescription(ch));
        EXPECT_TRUE(flags.GetDestType(ch));
        EXPECT_TRUE(flags.GetDestIPAddress(ch));
        EXPECT_TRUE(flags.GetDestChannel(ch));
        EXPECT_TRUE(flags.GetCodingProfile(ch));
        EXPECT_TRUE(flags.GetVADThreshold(ch));
        EXPECT_FALSE(flags.GetInputGain(ch));
    }
    EXPECT_FALSE(flags.GetChannelDescription(0));
    EXPECT_FALSE(flags.GetChannelDescription(3));
}

TEST_F(EditGridMenuTest, DeviceCommandsPostTheirMasks)
{
    // The first four fields are the arguments of the command, the last three the one message it
    // must post. Sections are given as numbers: 1 the cells, 2 the column heading, 3 the row
    // heading, 4 the corner.
    struct Case
    {
        int col;
        long row;
        int section;
        int item;
        std::uint32_t message;
        // One bit per channel: column 2 gives 1 << 2 = 0x4, column 7 gives 0x80, and all eight
        // channels give 0xFF.
        WPARAM mask;
        // One bit per kind of statistics, so clearing everything is 1 + 2 + 4 + 8 = 15. Tearing
        // down has no kind and sends 0.
        LPARAM kind;
    };
    const long status = RowOf(IDS_CHANNEL_STATUS);
    const Case cases[] = {
        {2, RowOf(IDS_CHANNEL_CONFIGURATION), 1, 32813, UWM_TEAR_DOWN_CHANNELS, 0x4, 0},
        {-1, -1, 4, 32814, UWM_TEAR_DOWN_CHANNELS, 0xFF, 0},
        {-1, -1, 4, 32816, UWM_CLEAR_STATISTICS, 0xFF, 15},
        {-1, status, 3, 32817, UWM_CLEAR_STATISTICS, 0xFF, 1},
        {-1, status, 3, 32818, UWM_CLEAR_STATISTICS, 0xFF, 2},
        {-1, status, 3, 32819, UWM_CLEAR_STATISTICS, 0xFF, 4},
        {-1, status, 3, 32820, UWM_CLEAR_STATISTICS, 0xFF, 8},
        {7, -1, 2, 32821, UWM_CLEAR_STATISTICS, 0x80, 15},
        {0, status, 1, 32822, UWM_CLEAR_STATISTICS, 0x1, 1},
        {1, status, 1, 32823, UWM_CLEAR_STATISTICS, 0x2, 2},
        {2, status, 1, 32824, UWM_CLEAR_STATISTICS, 0x4, 4},
        {3, status, 1, 32825, UWM_CLEAR_STATISTICS, 0x8, 8},
    };
    // What is cleared follows from the item, not from the row: the status heading is passed with
    // all four kinds, though its own menu lists just the first.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        // Emptied for each case, so that the comparison also catches a second message.
        frame.toFrame.Clear();
        grid->OnMenuCommand(c.col, c.row, c.section, c.item);
        EXPECT_EQ(frame.toFrame.Messages(),
                  (std::vector<PostedMessage>{{c.message, c.mask, c.kind}}));
    }
    // A channel command needs a channel.
    frame.toFrame.Clear();
    // Column -1 names no channel and cannot become a mask bit, so nothing may be posted.
    grid->OnMenuCommand(-1, -1, GRID_SECTION_CORNER, CEditGrid::ID_TEAR_DOWN_CHANNEL);
    EXPECT_TRUE(frame.toFrame.Messages().empty());
}

TEST_F(EditGridMenuTest, AllChannelsOfAKeypanelIncludeTheHiddenAuxiliaryChannel)
{
    GlobalDeviceList().DeleteAll();
    UseDevice(1);
    // Set before MakeGrid(), which decides how many columns the grid has.
    frame.settings.SetHideLUMOWrenAuxChannel(true);
    MakeGrid();
    ASSERT_EQ(grid->GetNumberCols(), 1);
    // The mask must come from the device's channels, not from the columns: one column is shown,
    // yet bits 0 and 1 give 0x3.
    grid->OnMenuCommand(-1, -1, GRID_SECTION_CORNER, CEditGrid::ID_TEAR_DOWN_ALL_CHANNELS);
    EXPECT_TRUE(frame.toFrame.WaitFor(UWM_TEAR_DOWN_CHANNELS, 0x3, 0));
}

TEST_F(EditGridMenuTest, HidingAndShowingChannels)
{
    // A width other than the default 128, so that showing the channel again proves the old width
    // was kept.
    grid->SetColWidth(3, 120);
    Choose(3, -1, GRID_SECTION_TOPHDG, CEditGrid::ID_HIDE_CHANNEL);
    EXPECT_EQ(grid->GetColWidth(3), 0);
    grid->OnMenuCommand(5, -1, GRID_SECTION_TOPHDG, CEditGrid::ID_HIDE_CHANNEL);
    // Show items are numbered from ID_SHOW_CHANNEL_FIRST by column: column 3 is 20001 + 3 = 20004,
    // labelled Channel 4.
    EXPECT_EQ(Menu(-1, -1, GRID_SECTION_CORNER),
              "[Show Channel: 20004 Channel 4 | 20006 Channel 6 | - | 32831 All Channels] | - | "
              "32816 Clear All Statistics/Counters | - | 32814 Tear Down All Channels");
    Choose(-1, -1, GRID_SECTION_CORNER, CEditGrid::ID_SHOW_CHANNEL_FIRST + 3);
    EXPECT_EQ(grid->GetColWidth(3), 120);
    // Column 5 was hidden at its default width and comes back with 128.
    Choose(0, -1, GRID_SECTION_TOPHDG, CEditGrid::ID_SHOW_ALL_CHANNELS);
    EXPECT_EQ(grid->GetColWidth(5), 128);

    // After a rebuild the saved width keeps the column hidden.
    grid->OnMenuCommand(3, -1, GRID_SECTION_TOPHDG, CEditGrid::ID_HIDE_CHANNEL);
    MakeGrid();
    EXPECT_EQ(grid->GetColWidth(3), 0);
    grid->OnMenuCommand(-1, -1, GRID_SECTION_CORNER, CEditGrid::ID_SHOW_CHANNEL_FIRST + 3);
    // The width from before the hiding outlives the rebuild as well, not just the hidden state.
    EXPECT_EQ(grid->GetColWidth(3), 120);

    // Heading commands need their heading.
    grid->OnMenuCommand(2, 4, GRID_SECTION_AREA, CEditGrid::ID_HIDE_CHANNEL);
    EXPECT_EQ(grid->GetColWidth(2), 128);
}

TEST_F(EditGridMenuTest, ColumnSizeCommands)
{
    grid->SetColWidth(2, 300);
    grid->OnMenuCommand(2, -1, GRID_SECTION_TOPHDG, CEditGrid::ID_SAME_SIZE_ALL_COLUMNS);
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(grid->GetColWidth(c), 300) << c;
    grid->OnMenuCommand(2, -1, GRID_SECTION_TOPHDG, CEditGrid::ID_AUTO_SIZE_COLUMN);
    // The exact width depends on font and texts, so the test asks only that the column shrinks and
    // its neighbour does not.
    EXPECT_LT(grid->GetColWidth(2), 300);
    EXPECT_EQ(grid->GetColWidth(3), 300);
    grid->OnMenuCommand(2, -1, GRID_SECTION_TOPHDG, CEditGrid::ID_HIDE_CHANNEL);
    grid->OnMenuCommand(0, -1, GRID_SECTION_TOPHDG, CEditGrid::ID_AUTO_SIZE_ALL_COLUMNS);
    EXPECT_LT(grid->GetColWidth(5), 300);
    EXPECT_EQ(grid->GetColWidth(2), 0); // hidden channels stay hidden

    // With columns 2 and 7 hidden, six columns share the window. Whole-number division could leave
    // up to five pixels over, yet the widths must add up exactly.
    grid->OnMenuCommand(7, -1, GRID_SECTION_TOPHDG, CEditGrid::ID_HIDE_CHANNEL);
    grid->OnMenuCommand(0, -1, GRID_SECTION_TOPHDG, CEditGrid::ID_FIT_COLUMNS_TO_WINDOW);
    int total = 0;
    for (int c = 0; c < 8; ++c)
        total += grid->GetColWidth(c);
    EXPECT_EQ(total, grid->GetArea()->width());
    EXPECT_EQ(grid->GetColWidth(2), 0);
    EXPECT_EQ(grid->GetColWidth(7), 0);
}

TEST_F(EditGridMenuTest, SectionsAndAttributesChangeThroughTheProfileAndARebuild)
{
    const long errors = RowOf(IDS_ERRORS);
    // The double click stores the new state and asks for a new grid, but leaves the rows alone.
    // The test calls MakeGrid() in the window's place and must look the rows up again afterwards.
    grid->OnSH_DClicked(-1, errors, nullptr, nullptr, 0);
    EXPECT_EQ(frame.toFrame.Count(UWM_GRID_REFRESH), 1u);
    // The default of -1 tells a stored 0 from a value that was not written.
    EXPECT_EQ(frame.profile.GetInt("Windows\\EditGrid\\Errors", "ShowErrorCounters", -1), 0);
    MakeGrid();
    EXPECT_EQ(RowOf(IDS_LOST_PACKETS), -1);
    EXPECT_EQ(Menu(-1, RowOf(IDS_ERRORS), GRID_SECTION_SIDEHDG),
              "32826 Expand Errors | - | 32820 Clear Error Counters");
    // The same double click on a collapsed section expands it again.
    grid->OnSH_DClicked(-1, RowOf(IDS_ERRORS), nullptr, nullptr, 0);
    MakeGrid();
    EXPECT_NE(RowOf(IDS_LOST_PACKETS), -1);

    // Hiding one coding-profile row hides the three.
    grid->OnMenuCommand(-1, RowOf(IDS_VAD_STATE), GRID_SECTION_SIDEHDG,
                        CEditGrid::ID_HIDE_ATTRIBUTE);
    MakeGrid();
    EXPECT_EQ(RowOf(IDS_CODING_ALGORITHM), -1);
    EXPECT_EQ(RowOf(IDS_AUDIO_PACKET), -1);
    EXPECT_EQ(Menu(-1, RowOf(IDS_CHANNEL_DESCRIPTION), GRID_SECTION_SIDEHDG),
              "32828 Hide Channel Description | - | [Show Attribute: 20107 Coding Algorithm | "
              "20108 Audio / Packet | 20109 VAD State | - | 32832 All Attributes]");
    Choose(-1, RowOf(IDS_CHANNEL_DESCRIPTION), GRID_SECTION_SIDEHDG,
           CEditGrid::ID_SHOW_ATTRIBUTE_FIRST + 8);
    MakeGrid();
    EXPECT_NE(RowOf(IDS_CODING_ALGORITHM), -1);

    // Both rows can be hidden in turn without a rebuild between, since row numbers stay valid
    // until MakeGrid().
    grid->OnMenuCommand(-1, RowOf(IDS_LOST_PACKETS), GRID_SECTION_SIDEHDG,
                        CEditGrid::ID_HIDE_ATTRIBUTE);
    grid->OnMenuCommand(-1, RowOf(IDS_INVALID_SSRC), GRID_SECTION_SIDEHDG,
                        CEditGrid::ID_HIDE_ATTRIBUTE);
    MakeGrid();
    // Drops the requests of the two hide commands, so that the count below belongs to showing them
    // again: one request for both rows.
    frame.toFrame.Clear();
    grid->OnMenuCommand(-1, RowOf(IDS_ERRORS), GRID_SECTION_SIDEHDG,
                        CEditGrid::ID_SHOW_ALL_ATTRIBUTES);
    EXPECT_EQ(frame.toFrame.Count(UWM_GRID_REFRESH), 1u);
    MakeGrid();
    EXPECT_NE(RowOf(IDS_LOST_PACKETS), -1);
    EXPECT_NE(RowOf(IDS_INVALID_SSRC), -1);

    // Row-heading commands need the row heading; nothing hidden: nothing to show.
    frame.toFrame.Clear();
    grid->OnMenuCommand(2, RowOf(IDS_ERRORS), GRID_SECTION_AREA,
                        static_cast<int>(ID_COLLAPSE_SECTION));
    grid->OnMenuCommand(-1, RowOf(IDS_ERRORS), GRID_SECTION_SIDEHDG,
                        CEditGrid::ID_SHOW_ALL_ATTRIBUTES);
    // Lost Packets is an attribute row, not a section heading, so a double click there has nothing
    // to collapse.
    grid->OnSH_DClicked(-1, RowOf(IDS_LOST_PACKETS), nullptr, nullptr, 0);
    EXPECT_EQ(frame.toFrame.Count(UWM_GRID_REFRESH), 0u);
}

TEST_F(EditGridMenuTest, HelpIdentifiers)
{
    const long description = RowOf(IDS_CHANNEL_DESCRIPTION);
    // The hex digit above the low three is the section: 1 for a cell, 3 for the row heading. The
    // low three, 86B, are the same for both because they belong to the same attribute.
    EXPECT_EQ(grid->OnGetContextHelpID(3, description, GRID_SECTION_AREA), 0x80CF186Bu);
    EXPECT_EQ(grid->OnGetContextHelpID(-1, description, GRID_SECTION_SIDEHDG), 0x80CF386Bu);
    // Without an attribute row the low three digits are zero and the section digit stands alone.
    EXPECT_EQ(grid->OnGetContextHelpID(-1, -1, GRID_SECTION_CORNER), 0x80CF4000u);
    EXPECT_EQ(grid->OnGetContextHelpID(2, -1, GRID_SECTION_TOPHDG), 0x80CF2000u);
    EXPECT_EQ(grid->OnGetContextHelpID(0, 0, GRID_SECTION_VSCROLL), 0x80CF6000u);
    EXPECT_EQ(grid->OnGetContextHelpID(0, 0, GRID_SECTION_TABS), 0x80CF7000u);
    // Positions that do not fit their section, and the unknown section 9, give 0xFFFFFFFF: a
    // column heading has no column -1, and a row heading no column 3.
    EXPECT_EQ(grid->OnGetContextHelpID(-1, 2, GRID_SECTION_TOPHDG), 0xFFFFFFFFu);
    EXPECT_EQ(grid->OnGetContextHelpID(3, -1, GRID_SECTION_SIDEHDG), 0xFFFFFFFFu);
    EXPECT_EQ(grid->OnGetContextHelpID(3, 1, 9), 0xFFFFFFFFu);
}

TEST_F(EditGridMenuTest, HintsShowWholeDescriptions)
{
    device->GetChannel(0)->SetDescription("A description too long for its column, shown whole",
                                          false);
    grid->RefreshFromDevice(kAll, kAll);
    QString hint;
    EXPECT_TRUE(grid->OnHint(0, RowOf(IDS_CHANNEL_DESCRIPTION), GRID_SECTION_AREA, &hint));
    EXPECT_EQ(hint, QStringLiteral("A description too long for its column, shown whole"));
    // Column 1 did not get the long text and so has no hint; nor does the destination type in
    // column 0.
    EXPECT_FALSE(grid->OnHint(1, RowOf(IDS_CHANNEL_DESCRIPTION), GRID_SECTION_AREA, &hint));
    EXPECT_FALSE(grid->OnHint(0, RowOf(IDS_DESTINATION_TYPE), GRID_SECTION_AREA, &hint));
}

} // namespace
} // namespace lumo::test

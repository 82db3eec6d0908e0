// The attribute grid's shape: sections and rows per device type and per saved choice, channel
// columns with hidden channels, and the sizes a main window stores and finds again.
#include <string>
#include <vector>

#include "editgrid_fixture.h"
#include "editing/commandids.h"
#include "editing/editgridlayout.h"
#include "editing/editgridsizes.h"
#include "grid/gridinfo.h"
#include "res/stringids.h"

namespace lumo::test {
namespace {

// Builds the grid on a fake main window and checks both what the grid shows and what the window's
// profile holds. A test lists a device, stores show values or sizes, and calls MakeGrid, which
// builds the grid from them, so they have to be written before that call. If a grid already
// exists, MakeGrid saves its layout first, so calling it again gives a save followed by a load.
// The row counts rest on the order and size of the five sections.
constexpr long kFullRows = 51;
// The keypanel polling ID and baud rate rows are missing here; among the tested device types, type
// 2 alone has them. The 49 rows are 5 section headings with 12, 10, 8, 7 and 7 rows under them.
constexpr long kRowsWithoutPolling = 49;

class EditGridLayoutTest : public EditGridTest
{
protected:
    // The default of -99 is neither 0 nor 1, so it tells a value that was not stored from a stored
    // 0.
    int GetShow(const std::string& key, const std::string& name, int missing = -99)
    {
        return frame.profile.GetInt(frame.GetProfileSection(key), "Show" + name, missing);
    }
    void SetShow(const std::string& key, const std::string& name, int value)
    {
        frame.profile.WriteInt(frame.GetProfileSection(key), "Show" + name, value);
    }
    std::vector<std::uint32_t> Attributes()
    {
        std::vector<std::uint32_t> ids;
        for (long row = 0; row < grid->GetNumberRows(); ++row)
            ids.push_back(grid->GetRowAttributeId(row));
        return ids;
    }
    bool Shows(std::uint32_t attribute) { return RowOf(attribute) >= 0; }
};

TEST_F(EditGridLayoutTest, ShapePerDeviceType)
{
    struct Case
    {
        int type; // -1: no device
        bool hideAux;
        // Type 1 loses its second column when the aux channel is hidden, while type 4 ignores that
        // setting. The unknown type 200 has no columns but keeps its rows, and without a device
        // the grid takes 8 columns.
        int columns;
        long rows;
    };
    const Case cases[] = {
        {-1, false, 8, kRowsWithoutPolling},
        {0, false, 8, kRowsWithoutPolling},
        {1, false, 2, kRowsWithoutPolling},
        {1, true, 1, kRowsWithoutPolling},
        {2, false, 8, kFullRows},
        {3, false, 8, kRowsWithoutPolling},
        {4, false, 16, kRowsWithoutPolling},
        {4, true, 16, kRowsWithoutPolling},
        {200, false, 0, kRowsWithoutPolling},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " hideAux " << c.hideAux);
        // The list owns the device that frame.device still points to, so the pointer is cleared
        // right after, before anything reads it.
        GlobalDeviceList().DeleteAll();
        frame.device = nullptr;
        frame.ClearProfile();
        if (c.type >= 0)
            UseDevice(static_cast<unsigned>(c.type));
        frame.settings.SetHideLUMOWrenAuxChannel(c.hideAux);
        MakeGrid();
        EXPECT_EQ(grid->GetNumberCols(), c.columns);
        EXPECT_EQ(grid->GetNumberRows(), c.rows);
        EXPECT_EQ(Shows(IDS_KEYPANEL_POLLING_ID), c.rows == kFullRows);
        EXPECT_EQ(Shows(IDS_KEYPANEL_POLLING_BAUD_RATE), c.rows == kFullRows);
        // The polling rows' show values exist only where the rows do.
        EXPECT_EQ(GetShow("EditGrid\\Configuration", "KeypanelPollingID") == 1, c.type == 2);
        // Without columns the index would be -1, which addresses the side heading and not a
        // channel.
        if (c.columns > 0) {
            EXPECT_EQ(grid->QuickGetText(c.columns - 1, -1),
                      QStringLiteral("Channel %1").arg(c.columns));
        }
    }
}

TEST_F(EditGridLayoutTest, RowsFollowTheTableOrderWithSectionsFirst)
{
    UseDevice(2);
    MakeGrid();
    const std::vector<std::uint32_t> ids = Attributes();
    // ASSERT ends the test on a wrong count, since the fixed indexes up to 50 could otherwise read
    // past the end of the vector.
    ASSERT_EQ(ids.size(), static_cast<std::size_t>(kFullRows));
    EXPECT_EQ(ids[0], IDS_CHANNEL_CONFIGURATION);
    EXPECT_EQ(ids[1], IDS_CHANNEL_DESCRIPTION);
    EXPECT_EQ(ids[4], IDS_DESTINATION_DESCRIPTION); // before the destination channel
    EXPECT_EQ(ids[8], IDS_AUDIO_PACKET);
    EXPECT_EQ(ids[14], IDS_KEYPANEL_POLLING_BAUD_RATE);
    EXPECT_EQ(ids[15], IDS_CHANNEL_STATUS);
    EXPECT_EQ(ids[26], IDS_VOIP_STATUS);
    EXPECT_EQ(ids[35], IDS_NETWORK_STATUS);
    EXPECT_EQ(ids[43], IDS_ERRORS);
    EXPECT_EQ(ids[50], IDS_DSP_TO_MICRO_OVERRUN);
    // Side headings carry the captions and the row descriptor.
    EXPECT_EQ(grid->QuickGetText(-1, 0), QStringLiteral("Channel Configuration"));
    CGridCell heading;
    // Column -1 is the side heading. It gives the same attribute id as the value cells of its row,
    // so either kind of cell leads back to the attribute.
    grid->GetCell(-1, 5, &heading);
    EXPECT_EQ(grid->GetCellAttributeId(&heading), IDS_DESTINATION_CHANNEL);
    CGridCell value;
    grid->GetCell(3, 5, &value);
    EXPECT_EQ(grid->GetCellAttributeId(&value), IDS_DESTINATION_CHANNEL);
}

TEST_F(EditGridLayoutTest, HiddenSectionsAndRowsAsATable)
{
    struct Case
    {
        const char* key;
        const char* name;
        // Starts from 49 and takes off what is hidden. Collapsing the configuration section
        // removes its 12 rows but keeps the heading, giving 37. A CodingProfile value of 0 removes
        // three rows at once, giving 46, and just in the section whose key holds it.
        long rows; // for a type 0 device
        std::vector<std::uint32_t> gone;
        std::vector<std::uint32_t> kept;
    };
    const Case cases[] = {
        {"EditGrid\\Configuration",
         "ChannelConfiguration",
         37,
         {IDS_CHANNEL_DESCRIPTION, IDS_CHANNEL_OUTPUT_GAIN},
         {IDS_CHANNEL_CONFIGURATION, IDS_CONNECTION_STATE}},
        {"EditGrid\\Status",
         "ChannelStatus",
         39,
         {IDS_CONNECTION_STATE, IDS_RELEASE_REASON},
         {IDS_CHANNEL_STATUS}},
        {"EditGrid\\VOIP", "VOIPStatus", 41, {IDS_PLAYOUT_BUFFER_SIZE}, {IDS_VOIP_STATUS}},
        {"EditGrid\\Network",
         "NetworkStatus",
         42,
         {IDS_RECENT_BANDWIDTH_USE_TX_RX},
         {IDS_NETWORK_STATUS}},
        {"EditGrid\\Errors", "ErrorCounters", 42, {IDS_LOST_PACKETS}, {IDS_ERRORS}},
        {"EditGrid\\Configuration",
         "CodingProfile",
         46,
         {IDS_CODING_ALGORITHM, IDS_AUDIO_PACKET, IDS_VAD_STATE},
         {IDS_VAD_THRESHOLD, IDS_CODING_ALGORITHM_ACTUAL}},
        {"EditGrid\\Status",
         "CodingProfile",
         46,
         {IDS_CODING_ALGORITHM_ACTUAL, IDS_AUDIO_PACKET_ACTUAL, IDS_VAD_STATE_ACTUAL},
         {IDS_CODING_ALGORITHM}},
        {"EditGrid\\Network",
         "RecentBandwithUse",
         48,
         {IDS_RECENT_BANDWIDTH_USE_TX_RX},
         {IDS_AVERAGE_BANDWIDTH_USE_TX_RX}},
    };
    UseDevice(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frame.ClearProfile();
        // From the second case on, MakeGrid first saves the previous grid into this profile, and
        // that save must leave the show value alone.
        SetShow(c.key, c.name, 0);
        MakeGrid();
        EXPECT_EQ(grid->GetNumberRows(), c.rows);
        for (std::uint32_t id : c.gone)
            EXPECT_FALSE(Shows(id)) << id;
        for (std::uint32_t id : c.kept)
            EXPECT_TRUE(Shows(id)) << id;
    }
    // Both at once: a collapsed section's rows are neither read nor written.
    frame.ClearProfile();
    SetShow("EditGrid\\Errors", "ErrorCounters", 0);
    SetShow("EditGrid\\Status", "ConnectionDrops", 0);
    MakeGrid();
    // 49 less the 7 rows of the collapsed errors section and the one hidden status row.
    EXPECT_EQ(grid->GetNumberRows(), 41);
    EXPECT_EQ(GetShow("EditGrid\\Errors", "LostPackets"), -99);
    EXPECT_EQ(GetShow("EditGrid\\Status", "ConnectionDrops"), 0);
}

TEST_F(EditGridLayoutTest, SetUpWritesEveryValueBackInItsCanonicalForm)
{
    UseDevice(0);
    // Any nonzero value counts as shown: 5 and -3 both come back as 1, and values that were not
    // stored are written as 1 too.
    SetShow("EditGrid\\VOIP", "VOIPStatus", 5);
    SetShow("EditGrid\\Errors", "LostPackets", -3);
    MakeGrid();
    EXPECT_EQ(GetShow("EditGrid\\VOIP", "VOIPStatus"), 1);
    EXPECT_EQ(GetShow("EditGrid\\Errors", "LostPackets"), 1);
    EXPECT_EQ(GetShow("EditGrid\\Configuration", "ChannelConfiguration"), 1);
    EXPECT_EQ(GetShow("EditGrid\\Network", "RecentBandwithUse"), 1);
    const std::string section = frame.GetProfileSection("EditGrid");
    EXPECT_EQ(frame.profile.GetInt(section, "HeaderHeight", 0), 32);
    EXPECT_EQ(frame.profile.GetInt(section, "RowHeight", 0), 32);
    EXPECT_EQ(frame.profile.GetInt(section, "ColumnWidth", 0), 128);
    EXPECT_EQ(grid->GetColWidth(0), 128);
    EXPECT_EQ(grid->GetRowHeight(0), 32);
}

TEST_F(EditGridLayoutTest, LayoutRoundTripPerMainWindow)
{
    UseDevice(0);
    // A second window with its own profile. It is local to the test and would be gone before
    // TearDown destroys the grid, which is why the grid is released at the end.
    FakeFrameContext second;
    second.device = frame.device;
    second.frameIndex = 2;
    second.LogIn(FakeFrameContext::kWriteRight);

    MakeGrid(&second);
    grid->SetColWidth(1, 90);
    // Hiding through the menu keeps the old width: column 5 gets width 0 but is saved as -128, the
    // minus sign marking it hidden. Columns count from zero, so it is stored as Channel 6.
    grid->OnMenuCommand(5, -1, GRID_SECTION_TOPHDG, CEditGrid::ID_HIDE_CHANNEL);
    grid->SetTopHdgHeight(40);
    grid->SetDefRowHeight(24);
    MakeGrid(&second); // saves the old grid first

    EXPECT_EQ(second.profile.GetInt("Windows_2\\EditGrid\\ColumnWidths", "Channel 2", 0), 90);
    EXPECT_EQ(second.profile.GetInt("Windows_2\\EditGrid\\ColumnWidths", "Channel 6", 0), -128);
    EXPECT_EQ(grid->GetColWidth(1), 90);
    EXPECT_EQ(grid->GetColWidth(5), 0);
    EXPECT_EQ(grid->GetGridInfo()->topHdgHeight, 40);
    EXPECT_EQ(grid->GetRowHeight(3), 24);

    // The first window keeps its own layout.
    MakeGrid(&frame);
    EXPECT_EQ(grid->GetColWidth(1), 128);
    EXPECT_EQ(grid->GetColWidth(5), 128);
    EXPECT_FALSE(frame.profile.HasValue("Windows_2\\EditGrid", "RowHeight"));

    // The hidden column comes back at its old width.
    MakeGrid(&second);
    // The command id carries the column as an offset from ID_SHOW_CHANNEL_FIRST. The restored
    // width is the stored -128 without its sign.
    grid->OnMenuCommand(-1, -1, GRID_SECTION_CORNER, CEditGrid::ID_SHOW_CHANNEL_FIRST + 5);
    EXPECT_EQ(grid->GetColWidth(5), 128);
    grid.reset(); // before its window's context goes
}

// Negative, zero or far too large sizes give the defaults of 32 or 128, and so does text in place
// of a number. A column width of -80 is the exception: it is valid and means hidden, with 80 kept
// for later.
TEST_F(EditGridLayoutTest, DamagedStoredSizesFallBackToDefaults)
{
    UseDevice(0);
    const std::string main = frame.GetProfileSection("EditGrid");
    const std::string columns = frame.GetProfileSection("EditGrid\\ColumnWidths");
    frame.profile.WriteInt(main, "HeaderHeight", -7);
    frame.profile.WriteInt(main, "RowHeight", 100000);
    frame.profile.WriteInt(main, "ColumnWidth", 0);
    frame.profile.WriteInt(columns, "Channel 1", 0);
    frame.profile.WriteInt(columns, "Channel 2", -80);
    frame.profile.WriteInt(columns, "Channel 3", 999999);
    frame.profile.WriteString(columns, "Channel 4", "wide");
    MakeGrid();
    EXPECT_EQ(grid->GetGridInfo()->topHdgHeight, 32);
    EXPECT_EQ(grid->GetRowHeight(0), 32);
    EXPECT_EQ(frame.profile.GetInt(main, "ColumnWidth", -1), 128);
    EXPECT_EQ(grid->GetColWidth(0), 128); // a stored 0 is not a lost column
    EXPECT_EQ(grid->GetColWidth(1), 0);
    EXPECT_EQ(grid->GetColWidth(2), 128);
    EXPECT_EQ(grid->GetColWidth(3), 128);

    // "Show Channel" restores the kept width; "All Channels" the others.
    grid->OnMenuCommand(-1, -1, GRID_SECTION_CORNER, CEditGrid::ID_SHOW_CHANNEL_FIRST + 1);
    EXPECT_EQ(grid->GetColWidth(1), 80);
}

TEST_F(EditGridLayoutTest, ColumnHiddenWithoutAKeptWidthIsSavedRestorably)
{
    UseDevice(0);
    MakeGrid();
    grid->SetColWidth(4, 0); // dragged shut: no width kept in its heading
    // With no kept width there is nothing to negate, so the save stores 0. On loading, 0 falls
    // back to 128, so the column reappears instead of being stuck hidden.
    MakeGrid();
    EXPECT_EQ(
        frame.profile.GetInt(frame.GetProfileSection("EditGrid\\ColumnWidths"), "Channel 5", -1),
        0);
    EXPECT_EQ(grid->GetColWidth(4), 128);
}

TEST_F(EditGridLayoutTest, WithoutAnOwnerNothingIsStoredOrPosted)
{
    UseDevice(0);
    MakeGrid(nullptr);
    EXPECT_EQ(grid->GetNumberCols(), 8);
    EXPECT_EQ(grid->GetNumberRows(), kRowsWithoutPolling);
    grid->OnMenuCommand(-1, RowOf(IDS_ERRORS), GRID_SECTION_SIDEHDG,
                        static_cast<int>(ID_COLLAPSE_SECTION));
    grid->OnMenuCommand(0, -1, GRID_SECTION_TOPHDG, CEditGrid::ID_HIDE_CHANNEL);
    EXPECT_EQ(grid->GetColWidth(0), 0);
    grid->SaveLayout();
    // Destroyed before the checks, so that anything stored or posted on the way out would be
    // caught too.
    grid.reset();
    EXPECT_TRUE(frame.profile.SubSections("").empty());
    EXPECT_TRUE(frame.toFrame.Messages().empty());
}

TEST_F(EditGridLayoutTest, MovesStepOverHiddenColumns)
{
    UseDevice(0);
    MakeGrid();
    grid->OnMenuCommand(2, -1, GRID_SECTION_TOPHDG, CEditGrid::ID_HIDE_CHANNEL);
    grid->OnMenuCommand(7, -1, GRID_SECTION_TOPHDG, CEditGrid::ID_HIDE_CHANNEL);
    const long row = RowOf(IDS_CHANNEL_DESCRIPTION);
    grid->GotoCell(1, row);
    // An argument of 1 moves right and 0 moves left. From column 1 the hidden column 2 is stepped
    // over to reach 3, and again on the way back.
    grid->MoveCurrentCol(1);
    EXPECT_EQ(grid->GetCurrentCol(), 3);
    grid->MoveCurrentCol(0);
    EXPECT_EQ(grid->GetCurrentCol(), 1);
    grid->GotoCell(6, row);
    grid->MoveCurrentCol(1); // the last column is hidden: back to where it came from
    EXPECT_EQ(grid->GetCurrentCol(), 6);
}

TEST_F(EditGridLayoutTest, CornerButtonSelectsEverything)
{
    UseDevice(0);
    MakeGrid();
    grid->GotoCell(3, 4);
    grid->OnCB_LClicked(1, nullptr, nullptr, 0);
    EXPECT_EQ(grid->GetCurrentCol(), 0);
    EXPECT_EQ(grid->GetCurrentRow(), 0);
    EXPECT_TRUE(grid->IsSelected(7, grid->GetNumberRows() - 1));
    EXPECT_TRUE(grid->IsSelected(4, 20));
}

TEST_F(EditGridLayoutTest, SizingFollowsTheSettings)
{
    MakeGrid();
    // Changed after the grid is made and still expected to take effect, so the setting has to be
    // read at each query and not kept from set up.
    frame.settings.SetAllowColWidthAdjust(false);
    EXPECT_FALSE(grid->OnCanSizeCol(0));
    frame.settings.SetAllowColWidthAdjust(true);
    EXPECT_TRUE(grid->OnCanSizeCol(0));
    EXPECT_FALSE(grid->OnCanSizeSideHdg());
    int height = 3;
    grid->OnRowSizing(0, &height);
    EXPECT_EQ(height, 16);
    // Set back to 3, because the 16 left by the row check would let the heading check pass without
    // any limit being applied.
    height = 3;
    grid->OnTopHdgSizing(&height);
    EXPECT_EQ(height, 16);
}

} // namespace
} // namespace lumo::test

// The control object: registries and their limits, sheets, and the layout of the parts.
#include <QFont>
#include <QFontMetrics>
#include <QPixmap>

#include <gtest/gtest.h>

#include "grid/gridarea.h"
#include "grid/gridctrl.h"
#include "grid/gridinfo.h"
#include "grid/gridmem.h"
#include "grid/gridscroll.h"
#include "grid/gridtab.h"

namespace lumo {
namespace {

// These tests drive the grid control directly and check the numbers and pointers it hands back.
// They start with the growable pointer list, go on to the registries for cell types, data sources,
// fonts and bitmaps, and end with sheets, tabs and layout. A registry answers an add with an
// index, and that index is what later lookups take. Sheets each have their own settings object,
// and the control and its cell area must point at the same one after a switch. Setters report
// success as 0 and a refusal as a nonzero code.
TEST(GridPtrList, GrowsByTenAndReportsFreeEntries)
{
    CGridPtrList list;
    int a = 1;
    EXPECT_EQ(list.AddPointer(&a, 7), 0);
    EXPECT_EQ(list.GetMaxCount(), 10);
    EXPECT_EQ(list.GetCount(), 1);
    for (int i = 1; i < 11; ++i)
        EXPECT_EQ(list.AddPointer(&a, i), i);
    // Entry 0 and the ten from the loop make eleven, one more than the first block of ten holds,
    // so a second block of ten is expected.
    EXPECT_EQ(list.GetMaxCount(), 20);
    EXPECT_EQ(list.GetParam(0), 7);
    // Index 11 lies inside the capacity of 20 but is still free, while -1 is outside it; both read
    // as null.
    EXPECT_EQ(list.GetPointer(11), nullptr);
    EXPECT_EQ(list.GetPointer(-1), nullptr);
    EXPECT_EQ(list.GetParam(99), 0);
    // The two failures have different codes: 1 for index 99, beyond the capacity, and 2 for index
    // 15, inside the capacity but without an entry.
    EXPECT_EQ(list.UpdateParam(99, 1), 1);
    EXPECT_EQ(list.UpdateParam(15, 1), 2);
    EXPECT_EQ(list.UpdateParam(3, 42), 0);
    EXPECT_EQ(list.GetParam(3), 42);
    const std::uint8_t data[16] = {1, 2, 3};
    const int i = list.AddPointer(&a, 0, data);
    EXPECT_EQ(list.GetUserData(i)[2], 3);
    list.EmptyList();
    EXPECT_EQ(list.GetMaxCount(), 0);
    EXPECT_EQ(list.GetCount(), 0);
}

TEST(GridCtrlRegistry, BuiltInCellTypesComeFirst)
{
    CGridCtrl grid;
    EXPECT_EQ(grid.GetCellTypeCount(), 4);
    EXPECT_EQ(grid.GetCellType(0)->GetName(), "Normal Cell Type (default)");
    EXPECT_EQ(grid.GetCellType(1)->GetName(), "DropList");
    EXPECT_EQ(grid.GetCellType(2)->GetName(), "CheckBox");
    EXPECT_EQ(grid.GetCellType(3)->GetName(), "Side Arrows");
    EXPECT_EQ(grid.GetCellType(2)->GetTypeIndex(), 2);
    // Unknown indexes give the normal type.
    EXPECT_EQ(grid.GetCellType(-5), grid.GetCellType(0));
    // The fallback compares equal by pointer, so a cell with a stale type number is handled by
    // type 0 rather than by null.
    EXPECT_EQ(grid.GetCellType(77), grid.GetCellType(0));
    CGridCellType mine;
    // The built-in types occupy 0 to 3, so the first added type gets 4. Adding it also sets the
    // type's link back to the grid.
    EXPECT_EQ(grid.AddCellType(&mine), 4);
    EXPECT_EQ(mine.GetGrid(), &grid);
    EXPECT_EQ(grid.GetCellType(4), &mine);
    EXPECT_EQ(grid.AddCellType(nullptr), -1);
}

TEST(GridCtrlRegistry, DataSourcesStartAtOneAndStopAt63)
{
    CGridCtrl grid;
    // The grid is given raw pointers. When the vector grows it moves the unique_ptrs, not the
    // stores they own, so the registered addresses stay valid.
    std::vector<std::unique_ptr<CGridMem>> sources;
    EXPECT_EQ(grid.AddDataSource(nullptr), -1);
    for (int i = 1; i <= 63; ++i) {
        sources.push_back(std::make_unique<CGridMem>());
        ASSERT_EQ(grid.AddDataSource(sources.back().get()), i);
        EXPECT_EQ(sources.back()->GetID(), i);
    }
    CGridMem extra;
    // IDs 1 to 63 are taken, so the 64th store is refused with the same -1 as a null pointer.
    // Index 0 never names a store in this test and reads as null.
    EXPECT_EQ(grid.AddDataSource(&extra), -1);
    EXPECT_EQ(grid.GetDataSource(0), nullptr);
    EXPECT_EQ(grid.GetDataSource(1), sources.front().get());
    EXPECT_EQ(grid.GetDataSource(64), nullptr);
}

TEST(GridCtrlRegistry, EqualFontsAreSharedAndLongFaceNamesDropped)
{
    CGridCtrl grid;
    const int a = grid.AddFont(-12, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Sans");
    const int b = grid.AddFont(-12, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Sans");
    // Only the fifth argument differs, 700 instead of 400, and that is enough for a separate
    // entry.
    const int c = grid.AddFont(-12, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0, "Sans");
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    // Two AddFont calls returned this index, and the use count records both although the list
    // holds one font.
    EXPECT_EQ(grid.GetFontUseCount(a), 2);
    const QString longName(40, QLatin1Char('x'));
    const int d = grid.AddFont(-12, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, longName);
    const int e = grid.AddFont(-12, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, QString());
    EXPECT_EQ(d, e) << "a 40-character face name becomes an empty one";
    EXPECT_NE(grid.GetFont(a), nullptr);
    EXPECT_EQ(grid.GetFont(99), nullptr);
    EXPECT_EQ(grid.SetDefFont(99), 1);
    EXPECT_EQ(grid.SetDefFont(a), 0);
    // The settings hold the font's pointer from the list, not its index, so the two addresses must
    // match.
    EXPECT_EQ(grid.GetGridInfo()->defFont, grid.GetFont(a));
    EXPECT_EQ(grid.SetDefFont(static_cast<const QFont*>(nullptr)), 1);
}

// A positive height is the height of a whole line (a cell height), a negative one the height
// of the characters alone.
TEST(GridCtrlRegistry, APositiveFontHeightIsALineHeight)
{
    CGridCtrl grid;
    struct Case
    {
        int height;
        int minLine;
        int maxLine;
    };
    // Each case gives the requested height and the lowest and highest line height accepted. The
    // ranges leave room for differences between installed fonts, yet 14 may give at most 14 and
    // -14 must give at least 15, so mixing up the signs fails.
    for (const Case c : {Case{14, 11, 14}, Case{25, 21, 25}, Case{-14, 15, 30}}) {
        const QFont* font =
            grid.GetFont(grid.AddFont(c.height, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Sans"));
        ASSERT_NE(font, nullptr);
        const int line = QFontMetrics(*font).height();
        EXPECT_GE(line, c.minLine) << c.height;
        EXPECT_LE(line, c.maxLine) << c.height;
        // The requested height is returned with its sign, although the measured line height may
        // differ from it.
        EXPECT_EQ(grid.GetFontLogicalHeight(font), c.height);
    }
    // A font that was not added through the grid has no recorded height, which is reported as 0.
    QFont unlisted;
    EXPECT_EQ(grid.GetFontLogicalHeight(&unlisted), 0);
}

TEST(GridCtrlRegistry, FailedBitmapLoadStillRegisters)
{
    CGridCtrl grid;
    const int i = grid.AddBitmap(4711);
    // The index is valid even though nothing was loaded; the entry is a pixmap of height 0, so a
    // caller gets an object and not null.
    ASSERT_GE(i, 0);
    ASSERT_NE(grid.GetBitmap(i), nullptr);
    EXPECT_EQ(grid.GetBitmap(i)->height(), 0);
    EXPECT_EQ(grid.GetBitmap(i + 1), nullptr);
}

// Cells hold the pointers GetFont and GetBitmap hand out, so growing the lists must not move
// what is already in them.
TEST(GridCtrlRegistry, FontsAndBitmapsStayPutWhileTheListsGrow)
{
    CGridCtrl grid;
    const int fontIndex = grid.AddFont(-11, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Sans");
    const QFont* font = grid.GetFont(fontIndex);
    const int bitmapIndex = grid.AddBitmap(4711);
    const QPixmap* bitmap = grid.GetBitmap(bitmapIndex);
    // Forty different heights make forty new font entries, enough to force growth. None equals
    // -11, so the first font is not shared with them.
    for (int height = 1; height <= 40; ++height) {
        ASSERT_GE(grid.AddFont(height, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Sans"), 0);
        ASSERT_GE(grid.AddBitmap(4711), 0);
    }
    EXPECT_EQ(grid.GetFont(fontIndex), font);
    EXPECT_EQ(grid.GetFontLogicalHeight(font), -11);
    EXPECT_EQ(grid.GetBitmap(bitmapIndex), bitmap);
    // The first bitmap and forty more occupy bitmapIndex to bitmapIndex + 40. Equal bitmap numbers
    // are therefore not shared as equal fonts are.
    EXPECT_EQ(grid.GetBitmap(bitmapIndex + 41), nullptr);
}

// Records, for each setup call, the sheet number and the settings in use at that moment, which
// shows whether the new sheet was current while its hook ran.
class SheetGrid : public CGridCtrl
{
public:
    std::vector<std::pair<int, CGridInfo*>> setups;
    void OnSheetSetup(int sheet) override { setups.emplace_back(sheet, GetGridInfo()); }
};

TEST(GridCtrlSheets, NewSheetsAreSetUpWhileCurrent)
{
    SheetGrid grid;
    grid.CreateGrid(nullptr, 1011, QRect(0, 0, 300, 200));
    // Drops any calls made during creation, so that only those caused by SetNumberSheets are
    // counted.
    grid.setups.clear();
    EXPECT_EQ(grid.SetNumberSheets(3), 0);
    // Going from one sheet to three creates sheets 1 and 2. Sheet 0 already exists and is not set
    // up again.
    ASSERT_EQ(grid.setups.size(), 2u);
    EXPECT_EQ(grid.setups[0].first, 1);
    EXPECT_EQ(grid.setups[1].first, 2);
    EXPECT_NE(grid.setups[0].second, grid.setups[1].second);
    // Each new sheet was current only during its setup; afterwards sheet 0 and its settings are
    // back in use, in the cell area as well.
    EXPECT_EQ(grid.GetSheetNumber(), 0);
    EXPECT_NE(grid.GetGridInfo(), grid.setups[0].second);
    EXPECT_EQ(grid.GetArea()->GetInfo(), grid.GetGridInfo());

    EXPECT_EQ(grid.SetSheetNumber(5, 1), 1);
    EXPECT_EQ(grid.GetSheetNumber(), 0);
    // Sheet counts of 0 and 1025 are both refused with 1.
    EXPECT_EQ(grid.SetNumberSheets(0), 1);
    EXPECT_EQ(grid.SetNumberSheets(1025), 1);
}

TEST(GridCtrlSheets, ShrinkingAwayTheCurrentSheetSwitchesFirst)
{
    SheetGrid grid;
    grid.CreateGrid(nullptr, 1, QRect(0, 0, 300, 200));
    grid.SetNumberSheets(3);
    ASSERT_EQ(grid.SetSheetNumber(2, 1), 0);
    // Sheet 2 is current here, so these four columns go into its settings and must not show up in
    // sheet 0.
    grid.SetNumberCols(4);
    ASSERT_EQ(grid.SetNumberSheets(1), 0);
    EXPECT_EQ(grid.GetSheetNumber(), 0);
    EXPECT_EQ(grid.GetGridInfo(), grid.GetArea()->GetInfo());
    // The settings in use are sheet 0's, alive and untouched by sheet 2's columns.
    EXPECT_EQ(grid.GetNumberCols(), 0);
    EXPECT_EQ(grid.SetNumberCols(2), 0);
}

TEST(GridCtrlSwitches, TabsHintsLayoutAndUpdates)
{
    CGridCtrl grid;
    grid.CreateGrid(nullptr, 1, QRect(0, 0, 300, 200));
    // Qt holds back the resize event of a hidden widget, so the grid is shown before the resize
    // below.
    grid.show();
    for (int i = 0; i < CGridTab::kMaxTabs; ++i)
        ASSERT_EQ(grid.AddTab(QString("Sheet %1").arg(i), 100 + i), 0);
    EXPECT_EQ(grid.AddTab("one too many", 999), 1);
    EXPECT_EQ(grid.GetTab()->GetTabCount(), CGridTab::kMaxTabs);
    // Tabs are selected by the number given to AddTab, not by position: 105 was added at i = 5, so
    // tab 5 becomes current.
    EXPECT_EQ(grid.SetTabSelected(105), 0);
    EXPECT_EQ(grid.GetTab()->GetCurrentTab(), 5);

    EXPECT_EQ(grid.UseHints(1), 0);
    EXPECT_EQ(grid.GetGridInfo()->hintsEnabled, 1);
    EXPECT_EQ(grid.UseHints(0), 0);
    EXPECT_EQ(grid.GetGridInfo()->hintsEnabled, 0);

    EXPECT_EQ(grid.SetGridLayout(0), 1) << "already left to right";
    EXPECT_EQ(grid.SetGridLayout(1), 0);
    EXPECT_EQ(grid.GetArea()->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(grid.SetGridLayout(1), 1);

    // With updates off the layout computes but moves nothing.
    EXPECT_EQ(grid.EnableUpdate(0), 0);
    grid.SetNumberCols(2);
    grid.resize(500, 300);
    // The computed rectangle already has the new width of 500, while the cell area's widget still
    // ends at 300. QRect::right() is one less than left plus width, hence the + 1.
    EXPECT_EQ(grid.GetGridInfo()->gridRect.right, 500);
    EXPECT_EQ(grid.GetArea()->geometry().right() + 1, 300);
    EXPECT_EQ(grid.EnableUpdate(1), 0);
    // Turning updates on again applies the layout computed meanwhile, without another resize.
    EXPECT_EQ(grid.GetArea()->geometry().right() + 1, 500);
    EXPECT_EQ(grid.GetScrollBarCtrl(CGridCtrl::SB_HORZ),
              static_cast<QScrollBar*>(grid.GetHScroll()));
    EXPECT_EQ(grid.GetScrollBarCtrl(CGridCtrl::SB_VERT),
              static_cast<QScrollBar*>(grid.GetVScroll()));
}

} // namespace
} // namespace lumo

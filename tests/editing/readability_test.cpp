// Text stays readable where it is drawn on a fixed colour: pending and inconsistent values on a
// device page and in the attribute grid, and the attribute grid's headings, under the palette
// the program starts with and under a dark desktop palette (light text).
#include <QImage>
#include <QLineEdit>

#include <gtest/gtest.h>

#include "controls/textcontrast.h"
#include "dlgpage_fixture.h"
#include "editgrid_fixture.h"
#include "editing/dlgdev.h"
#include "editing/editgridformat.h"
#include "grid/gridarea.h"
#include "grid/gridheadings.h"
#include "grid/gridtypes.h"
#include "model/devicetypes.h"
#include "res/stringids.h"
#include "support/readability.h"
#include "support/shots.h"

namespace lumo::test {
namespace {

// Room left around a measured area so that frames and grid lines stay out of it.
constexpr int kInset = 3;

QRect Inside(const GridRect& r)
{
    return r.ToQRect().adjusted(kInset, kInset, -kInset, -kInset);
}

class GridReadability : public DesktopPaletteFirst,
                        public EditGridTest,
                        public ::testing::WithParamInterface<DesktopPalette>
{
};

TEST_P(GridReadability, ValuesAndHeadingsReadOnTheirColours)
{
    UseDevice(0);
    Channel(0).SetDescription("Studio 1", false);
    Channel(1).SetDescription("Commentary booth", true);
    Channel(2).SetDestChannel(12, false); // beyond an 8-channel destination
    Channel(3).SetConnectionState(kConnectedState);
    Channel(3).SetCodingProfile(0, false);
    std::uint8_t otherCodec = 1;
    while (GetCodingProfileCodecText(otherCodec) == GetCodingProfileCodecText(0))
        ++otherCodec;
    Channel(3).SetActualCodingProfile(otherCodec);
    Channel(4).SetDescription("Studio 5", true);
    MakeGrid();
    grid->resize(1400, 1000);
    grid->GotoCell(4, RowOf(IDS_CHANNEL_DESCRIPTION));
    grid->show();

    struct Case
    {
        const char* what;
        std::uint32_t attribute;
        int col;
        COLORREF background; // 0: whatever the grid chose
    };
    const Case cases[] = {
        {"pending", IDS_CHANNEL_DESCRIPTION, 1, kChangedColor},
        {"inconsistent", IDS_DESTINATION_CHANNEL, 2, kInconsistentColor},
        {"inconsistent status", IDS_CODING_ALGORITHM_ACTUAL, 3, kInconsistentColor},
        {"pending current cell", IDS_CHANNEL_DESCRIPTION, 4, 0},
        {"plain", IDS_CHANNEL_DESCRIPTION, 0, 0},
    };
    SaveShot(grid->grab(), QStringLiteral("attribute-grid-%1").arg(GetParam().name));
    const QImage area = grid->GetArea()->grab().toImage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const long row = RowOf(c.attribute);
        ASSERT_GE(row, 0);
        if (c.background != 0) {
            ASSERT_EQ(Cell(c.attribute, c.col).GetBackColor(), c.background);
        }
        GridRect rect;
        ASSERT_EQ(grid->GetCellRect(c.col, row, &rect), 0);
        EXPECT_GE(MeasuredTextContrast(area, Inside(rect)), kMinTextContrast);
    }

    GridRect heading;
    ASSERT_EQ(grid->GetTopHdg()->GetCellRect(1, -1, &heading), 0);
    EXPECT_GE(MeasuredTextContrast(grid->GetTopHdg()->grab().toImage(), Inside(heading)),
              kMinTextContrast)
        << "a channel heading";
    ASSERT_EQ(grid->GetSideHdg()->GetCellRect(-1, RowOf(IDS_CHANNEL_DESCRIPTION), &heading), 0);
    EXPECT_GE(MeasuredTextContrast(grid->GetSideHdg()->grab().toImage(), Inside(heading)),
              kMinTextContrast)
        << "an attribute heading";
}

INSTANTIATE_TEST_SUITE_P(Palettes, GridReadability, ::testing::ValuesIn(kDesktopPalettes),
                         DesktopPaletteName);

class PageReadability : public DesktopPaletteFirst,
                        public PageTest,
                        public ::testing::WithParamInterface<DesktopPalette>
{
};

TEST_P(PageReadability, APendingValueReadsOnItsColour)
{
    UseDevice(0)->SetDescription("Studio A", true);
    // Drawn without being shown: a focused field's caret would count as ink.
    auto* page = MakePage<CDlgDev>();
    auto* field = Find<QLineEdit>(page, CDlgDev::IDC_DESCRIPTION);
    ASSERT_NE(field, nullptr);
    SaveShot(page->grab(), QStringLiteral("device-page-%1").arg(GetParam().name));
    const QImage image = field->grab().toImage();
    const QRect inside = field->rect().adjusted(kInset, kInset, -kInset, -kInset);
    EXPECT_EQ(PixelColor(image, {inside.right(), inside.center().y()}), kChangedColor);
    EXPECT_GE(MeasuredTextContrast(image, inside), kMinTextContrast);
}

INSTANTIATE_TEST_SUITE_P(Palettes, PageReadability, ::testing::ValuesIn(kDesktopPalettes),
                         DesktopPaletteName);

} // namespace
} // namespace lumo::test

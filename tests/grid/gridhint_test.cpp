// The hint window: where it goes for each placement and how it is kept inside the control.
#include <QImage>

#include "grid/gridhint.h"
#include "gridparts_fixture.h"

namespace lumo::parts_test {
namespace {

class GridHint : public PartsFixture
{
protected:
    void SetUp() override
    {
        // The grid belongs to PartsFixture, so the base set-up runs before the hint is fetched
        // from it.
        PartsFixture::SetUp();
        hint = grid.GetHint();
    }
    CGridHint* hint = nullptr;
};

TEST_F(GridHint, PlacementFlagsPutTheWindowAroundThePoint)
{
    const int h = hint->LineHeight();
    struct Case
    {
        int flags;
        QRect rect;
    };
    // The window is 60 wide and one line high. Centring on x = 100 starts it at 100 - 30 = 70 and
    // right alignment at 100 - 60 = 40; flags combine, as the last case shows.
    const Case cases[] = {
        {1, QRect(100, 100, 60, h)},
        {CGridHint::kCentreHorz, QRect(70, 100, 60, h)},
        {CGridHint::kRightAlign, QRect(40, 100, 60, h)},
        {CGridHint::kAbove, QRect(100, 100 - h, 60, h)},
        {CGridHint::kCentreVert | CGridHint::kCentreHorz, QRect(70, 100 - h / 2, 60, h)},
    };
    for (const Case& c : cases) {
        hint->SetPlacement(c.flags);
        EXPECT_EQ(hint->HintRect(100, 100, 60), c.rect) << c.flags;
    }
}

TEST_F(GridHint, TheWindowStaysInsideTheControl)
{
    hint->SetPlacement(CGridHint::kCentreHorz);
    // Centred on 10 the window would start at -20, so it is pushed right to 0.
    EXPECT_EQ(hint->HintRect(10, 5, 60).left(), 0);
    hint->SetPlacement(1);
    // QRect::right() is left + width - 1, so 399 means flush with a control 400 wide.
    EXPECT_EQ(hint->HintRect(390, 5, 60).right(), 399);
    EXPECT_EQ(hint->HintRect(10, 299, 60).bottom(), 299);
}

TEST_F(GridHint, AnEmptyTextIsFourPixelsWideUnlessTheMinimumIsLarger)
{
    hint->SetText(QString());
    // The third argument is the minimum width, and the larger of it and 4 wins.
    EXPECT_EQ(hint->HintRect(10, 10, 0).width(), 4);
    EXPECT_EQ(hint->HintRect(10, 10, 30).width(), 30);
    hint->SetText(QStringLiteral("Row 12345"));
    EXPECT_GT(hint->HintRect(10, 10, 0).width(), 4);
}

TEST_F(GridHint, MovingShowsItAndHideHidesIt)
{
    hint->SetText(QStringLiteral("Row 7"));
    hint->MoveHintWindow(50, 50, 40);
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->size(), hint->HintRect(50, 50, 40).size());
    hint->Hide();
    EXPECT_FALSE(hint->isVisible());
}

TEST_F(GridHint, PaintsItsTextOnTheLightYellowBack)
{
    hint->SetText(QStringLiteral("Row 7"));
    hint->MoveHintWindow(50, 50, 80);
    const QImage img = hint->grab().toImage();
    EXPECT_EQ(img.pixelColor(1, 1), QColor(255, 255, 224));
    // The back has a lightness of about 239, so a pixel below 128 on the middle row can only come
    // from the text.
    bool dark = false;
    for (int x = 0; x < img.width() && !dark; ++x)
        dark = img.pixelColor(x, img.height() / 2).lightness() < 128;
    EXPECT_TRUE(dark);
    hint->Hide();
}

} // namespace
} // namespace lumo::parts_test

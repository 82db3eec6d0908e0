/*
 * Draws theme parts into a small white image and judges them by the pixels that are no longer
 * white, so a reported success must leave marks and keep inside the clip. Draw also accepts a
 * helper that is not open and then reports the refusal, which lets the tests follow it through
 * Init, Close, Reopen and the loss of its window.
 */
#include "controls/themehelper.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

namespace lumo {
namespace {

// Draws one part on a white image; returns whether the helper drew and what changed.
struct Drawn
{
    bool drew;
    int changedPixels;
    bool outsideClipTouched;
};

Drawn Draw(const CThemeHelper& theme, int part, int state)
{
    QImage image(40, 40, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    const QRect clip(0, 0, 40, 32); // cuts the bottom edge off
    // The part covers rows 5 to 34 and the clip ends at row 31, so rows 32 to 34 must stay white.
    const bool drew = theme.DrawBackground(painter, part, state, QRect(5, 5, 30, 30), clip);
    // Painting has to be finished before the image is read.
    painter.end();
    Drawn result{drew, 0, false};
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                ++result.changedPixels;
                result.outsideClipTouched |= !clip.contains(x, y);
            }
        }
    }
    return result;
}

TEST(ThemeHelper, DrawsTheButtonPartsWithTheStyleOnlyWhileOpen)
{
    QWidget window;
    CThemeHelper theme;
    EXPECT_FALSE(Draw(theme, BP_PUSHBUTTON, PBS_NORMAL).drew) << "nothing before Init";
    EXPECT_FALSE(theme.IsAppThemed());

    ASSERT_TRUE(theme.Init(&window));
    EXPECT_TRUE(theme.IsAppThemed());
    for (const auto& [part, state] :
         {std::pair{BP_PUSHBUTTON, PBS_NORMAL}, std::pair{BP_PUSHBUTTON, PBS_PRESSED},
          std::pair{BP_CHECKBOX, CBS_CHECKEDNORMAL}, std::pair{BP_RADIOBUTTON, CBS_UNCHECKEDNORMAL},
          std::pair{BP_GROUPBOX, GBS_NORMAL}}) {
        const Drawn drawn = Draw(theme, part, state);
        EXPECT_TRUE(drawn.drew) << part << "/" << state;
        EXPECT_GT(drawn.changedPixels, 0) << part << "/" << state;
        EXPECT_FALSE(drawn.outsideClipTouched) << part << "/" << state;
    }
    EXPECT_FALSE(Draw(theme, 99, 1).drew) << "a part it does not know";

    theme.Close();
    EXPECT_FALSE(Draw(theme, BP_PUSHBUTTON, PBS_NORMAL).drew);
    ASSERT_TRUE(theme.Reopen(&window));
    EXPECT_TRUE(Draw(theme, BP_PUSHBUTTON, PBS_NORMAL).drew);
}

TEST(ThemeHelper, AWindowThatIsGoneClosesTheTheme)
{
    CThemeHelper theme;
    {
        QWidget window;
        ASSERT_TRUE(theme.Init(&window));
    }
    // The window died at the end of the block without a Close, so the helper has to notice the
    // loss by itself.
    EXPECT_FALSE(theme.IsThemeOpen());
    EXPECT_FALSE(Draw(theme, BP_PUSHBUTTON, PBS_NORMAL).drew);
}

} // namespace
} // namespace lumo

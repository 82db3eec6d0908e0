// Every Tab stop of Preferences and of Add Devices shows that it has the focus, on the palette
// the program started with and on a dark one: each page's controls, the row of tabs and the
// buttons of the sheet, the Search page's list of devices found with no device and with one
// (the current row of a list is no mark of its own). With LUMO_SHOTS_DIR set, each control is
// drawn there with the focus and without it.
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "app/psadddevices_fixture.h"
#include "app/pspreferences.h"
#include "controls/helpsheet.h"
#include "res/stringids.h"
#include "support/focusmark.h"

namespace lumo::testing_frame {
namespace {

class DialogFocusMarks : public test::DesktopPaletteFirst,
                         public AddDevicesTest,
                         public ::testing::WithParamInterface<test::DesktopPalette>
{
protected:
    // Each Tab stop of each page of the sheet, shown.
    void ExpectEveryStopShowsItsFocus(CHelpSheet& sheet, const char* name)
    {
        for (int page = 0; page < sheet.GetPageCount(); ++page) {
            SCOPED_TRACE(::testing::Message() << name << ", page " << page);
            ASSERT_TRUE(sheet.SetActivePage(page));
            Settle();
            const std::vector<QWidget*> stops = test::TabStops(&sheet);
            for (QWidget* control : stops) {
                QWidget* elsewhere = test::StopApartFrom(stops, control, 4 * test::kFocusMargin);
                ASSERT_NE(elsewhere, nullptr) << test::DescribeControl(control);
                const QString shot = QStringLiteral("dialogfocus_%1_%2_%3_%4")
                                         .arg(GetParam().name, name)
                                         .arg(page)
                                         .arg(++shots_);
                EXPECT_GE(test::FocusContrast(sheet, control, elsewhere, test::kFocusMargin, shot),
                          test::kMinFocusContrast)
                    << test::DescribeControl(control);
            }
        }
    }

private:
    int shots_ = 0;
};

TEST_P(DialogFocusMarks, EveryTabStopOfPreferencesShowsItsFocus)
{
    CPSPreferences sheet(IDS_PREFERENCES, nullptr, AppSettings());
    sheet.show();
    Settle();
    ExpectEveryStopShowsItsFocus(sheet, "preferences");
    CPSPreferences::SetLastPage(0);
}

TEST_P(DialogFocusMarks, EveryTabStopOfAddDevicesShowsItsFocus)
{
    CPSAddDevices* sheet = OpenSheet(nullptr);
    ExpectEveryStopShowsItsFocus(*sheet, "adddevices");
}

TEST_P(DialogFocusMarks, EveryTabStopOfAddDevicesShowsItsFocusWithADeviceFound)
{
    const sim::SimDevice& device = StartAnswering(0, "Found");
    CPSAddDevices* sheet = OpenSheet(nullptr);
    ASSERT_TRUE(WaitUntil([&] { return Lists(sheet, device.Address()); }));
    ExpectEveryStopShowsItsFocus(*sheet, "adddevicesfound");
}

INSTANTIATE_TEST_SUITE_P(Palettes, DialogFocusMarks, ::testing::ValuesIn(test::kDesktopPalettes),
                         test::DesktopPaletteName);

} // namespace
} // namespace lumo::testing_frame

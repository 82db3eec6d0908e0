// Every Tab stop of the program's own dialogs (logins, Manage Logins, Paste Special, Send Changes
// and Firmware Download) shows that it has the focus, on the palette the program started with
// and on a dark one. A focused push button in particular must look other than the dialog's
// default button, which the desktop's style draws the same way. With LUMO_SHOTS_DIR set, each
// control is drawn there with the focus and without it.
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include <QApplication>
#include <QDialog>
#include <QToolBar>

#include <gtest/gtest.h>

#include "controls/historycombo.h"
#include "editing/dlgdevicelogin.h"
#include "editing/dlgdownload.h"
#include "editing/dlgmanagepasswords.h"
#include "editing/dlgpastespecial.h"
#include "editing/dlgsendchanges.h"
#include "model/lumdevice.h"
#include "model/lumdevicelist.h"
#include "model/lumsettings.h"
#include "model/storedlogin.h"
#include "platform/profile.h"
#include "support/focusmark.h"
#include "support/listeddevice.h"

namespace lumo::test {
namespace {

constexpr std::uint32_t kAddress = 0x0A000005;

class DialogFocusMarks : public DesktopPaletteFirst, public ::testing::TestWithParam<DesktopPalette>
{
protected:
    void TearDown() override { GlobalDeviceList().DeleteAll(); }

    // Each Tab stop of the shown dialog, the focus coming from a stop away from it.
    void ExpectEveryStopShowsItsFocus(QDialog& dialog, const char* name)
    {
        dialog.show();
        QApplication::processEvents();
        const std::vector<QWidget*> stops = TabStops(&dialog);
        ASSERT_FALSE(stops.empty()) << name;
        for (QWidget* control : stops) {
            // These dialogs are small: the margins round two stops just do not meet.
            QWidget* elsewhere = StopApartFrom(stops, control, kFocusMargin);
            ASSERT_NE(elsewhere, nullptr) << name << ": " << DescribeControl(control);
            const QString shot =
                QStringLiteral("dialogfocus_%1_%2_%3").arg(GetParam().name, name).arg(++shots_);
            EXPECT_GE(FocusContrast(dialog, control, elsewhere, kFocusMargin, shot),
                      kMinFocusContrast)
                << name << ": " << DescribeControl(control);
        }
    }

    MemoryProfile profile;
    CLumSettings settings;

private:
    int shots_ = 0;
};

TEST_P(DialogFocusMarks, EveryTabStopOfTheLoginDialogShowsItsFocus)
{
    CLoginEntry login;
    CDlgDeviceLogin dialog(&login, kAddress, kStoredLoginValueName, &profile, nullptr);
    ExpectEveryStopShowsItsFocus(dialog, "login");
}

TEST_P(DialogFocusMarks, EveryTabStopOfManageLoginsShowsItsFocus)
{
    CLUMDeviceList devices;
    devices.Add(MakeTypedDevice(0, kAddress));
    CDlgManagePasswords dialog(&devices, GlobalDeviceList(), kStoredLoginValueName, profile,
                               settings);
    ExpectEveryStopShowsItsFocus(dialog, "managelogins");
}

TEST_P(DialogFocusMarks, EveryTabStopOfPasteSpecialShowsItsFocus)
{
    const std::unique_ptr<CLUMDevice> target = MakeTypedDevice(0, kAddress);
    CDlgPasteSpecial dialog(*target, true, profile, settings);
    ExpectEveryStopShowsItsFocus(dialog, "pastespecial");
}

TEST_P(DialogFocusMarks, EveryTabStopOfTheSendAndDownloadDialogsShowsItsFocus)
{
    CLUMDevice* device = AddListedDevice(0, kAddress);
    device->SetDescription("Studio", true);
    {
        CDlgSendChanges dialog(0, GlobalDeviceList(), profile, settings);
        ExpectEveryStopShowsItsFocus(dialog, "sendchanges");
    }
    CDlgDownload dialog(kAddress, GlobalDeviceList(), profile, settings);
    ExpectEveryStopShowsItsFocus(dialog, "download");
    // The file combo's folder button among them.
    const CHistoryCombo* file = dialog.GetFileCombo();
    const QWidget* browse =
        file->GetToolbar()->widgetForAction(file->GetButton(CHistoryCombo::ID_HISTORY_BROWSE));
    const std::vector<QWidget*> stops = TabStops(&dialog);
    EXPECT_NE(std::find(stops.begin(), stops.end(), browse), stops.end());
}

INSTANTIATE_TEST_SUITE_P(Palettes, DialogFocusMarks, ::testing::ValuesIn(kDesktopPalettes),
                         DesktopPaletteName);

} // namespace
} // namespace lumo::test

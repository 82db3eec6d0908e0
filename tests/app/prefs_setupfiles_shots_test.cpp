// Pictures for a person to look at: set LUMO_SHOTS_DIR to a directory and the Preferences
// pages (at the normal and a large font) and the setup-file commands' dialogs, questions and
// messages against a fake device are drawn there. Without the variable the test only checks
// that drawing works.
#include <fstream>

#include <QApplication>
#include <QFont>
#include <QLineEdit>
#include <QPixmap>
#include <QTabWidget>

#include "app/pspreferences.h"
#include "editing/commandids.h"
#include "mainframe_fixture.h"
#include "modalscript.h"
#include "model/ipaddress.h"
#include "res/stringids.h"
#include "support/shots.h"

namespace lumo::testing_frame {
namespace {

namespace fs = std::filesystem;

// The suite also runs with 0, the normal font.
constexpr int kLargePointSize = 16;

using test::Shoot;

class PrefsShots : public ::testing::TestWithParam<int>
{
protected:
    // The test's loop ends on the last page. The last page is set through a static call and not on
    // one sheet, so it is put back to 0 for sheets opened later in the same process.
    ~PrefsShots() override { CPSPreferences::SetLastPage(0); }

private:
    // Built before the test body runs, so the sheet is created and laid out at this size.
    test::ApplicationFontSize font_{GetParam()};
};

TEST_P(PrefsShots, EveryPage)
{
    CLumSettings settings;
    settings.SetDeviceCatalogDirectory("/home/user/LUMOedit/Catalog");
    settings.SetDeviceFilesDirectory("/home/user/LUMOedit/Setups");
    settings.SetFirmwareFilesDirectory("/home/user/LUMOedit/Firmware");
    CPSPreferences sheet(IDS_PREFERENCES, nullptr, settings);
    sheet.show();
    for (int page = 0; page < sheet.GetPageCount(); ++page) {
        sheet.GetTabControl()->setCurrentIndex(page);
        // Font first, then page: the third page at the large font is prefs_16_2, so the two runs
        // don't overwrite each other's pictures.
        Shoot(sheet, QStringLiteral("prefs_%1_%2").arg(GetParam()).arg(page));
    }
    sheet.reject();
}

INSTANTIATE_TEST_SUITE_P(Fonts, PrefsShots, ::testing::Values(0, kLargePointSize),
                         test::FontCaseName);

class SetupFileShots : public MainFrameTest
{
protected:
    // The settings come back with the main window fixture's.
    SetupFileShots() { AppSettings().SetDeviceFilesDirectory(scratch_.String()); }

private:
    // Must stay declared above root_, which refers to the path inside it. It also exists before
    // the constructor's body hands its name to the settings.
    test::ScratchDirectory scratch_{"shots-setups"};

protected:
    const fs::path& root_ = scratch_.Path();
};

TEST_F(SetupFileShots, SaveLoadOpenAndAFailure)
{
    const std::uint32_t address = StartDevice();
    WriteCatalog();
    // Written before the window is made: no login command follows, so the new window has to find
    // its device here for the wait on IsLoggedIn to end.
    profile.WriteInt(kSettingsDevicesSection, "LastDevice", static_cast<int>(address));
    CMainFrame* frame = NewFrame();
    ASSERT_TRUE(WaitUntil([frame] { return frame->IsLoggedIn(); }));
    const fs::path file = root_ / FormatAddressKey(address) / "studio.lmn";
    const auto shoot = [](const QString& name) {
        return [name](QWidget* modal) { Shoot(*modal, name); };
    };
    const auto typeAndAccept = [](const fs::path& path) {
        return [path](QFileDialog* dialog) {
            // The picture is named after the dialog's title in lower case without blanks, so a
            // title "Save As" would give file_dialog_saveas.
            Shoot(*dialog, QStringLiteral("file_dialog_%1")
                               .arg(dialog->windowTitle().toLower().remove(QLatin1Char(' '))));
            // The object name of the name field in Qt's own file dialog; a native dialog has no
            // such child.
            dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
                ->setText(QString::fromStdString(path.string()));
            // QFileDialog declares accept() protected. Through QDialog it is public, and being
            // virtual it still runs the file dialog's version.
            static_cast<QDialog*>(dialog)->accept();
        };
    };
    {
        ModalScript script;
        script.Then<QFileDialog>(typeAndAccept(file));
        // The command returns only once its dialogs have closed, so the answers are queued in the
        // script beforehand.
        ASSERT_TRUE(frame->RunCommand(ID_FILE_SAVE));
        ASSERT_TRUE(script.AllAnswered());
    }
    {
        CAutoLock lock(GlobalDeviceList().GetLock());
        // An edit made after the save is what the next load has to ask about. The block ends the
        // lock before that command runs.
        GlobalDeviceList().FindByKey(address)->GetChannel(0)->SetDescription("edited", true);
    }
    {
        ModalScript script;
        script.Then<QMessageBox>([shoot](QMessageBox* box) {
            shoot(QStringLiteral("question_load_pending"))(box);
            box->button(QMessageBox::Yes)->click();
        });
        script.Then<QFileDialog>(typeAndAccept(file));
        ASSERT_TRUE(frame->RunCommand(ID_FILE_LOAD));
        ASSERT_TRUE(script.AllAnswered());
    }
    Shoot(*frame, QStringLiteral("window_after_load"));
    {
        const fs::path bad = root_ / "broken.lmn";
        // The temporary stream closes at the end of the statement, so the unfinished text is on
        // disk before the dialog names it.
        std::ofstream(bad) << "<DEVICE><DESCRIPTION>";
        ModalScript script;
        script.Answer(QMessageBox::Yes);
        script.Then<QFileDialog>(typeAndAccept(bad));
        script.Then<QMessageBox>([shoot](QMessageBox* box) {
            shoot(QStringLiteral("message_file_not_read"))(box);
            box->button(QMessageBox::Ok)->click();
        });
        ASSERT_TRUE(frame->RunCommand(ID_FILE_OPEN));
        ASSERT_TRUE(script.AllAnswered());
    }
    {
        ModalScript script;
        script.Then<QFileDialog>(typeAndAccept(file));
        ASSERT_TRUE(frame->RunCommand(ID_FILE_OPEN));
        ASSERT_TRUE(script.AllAnswered());
    }
    Shoot(*frame, QStringLiteral("window_after_open"));
}

} // namespace
} // namespace lumo::testing_frame

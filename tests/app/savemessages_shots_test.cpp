// Pictures for a person to look at: with LUMO_SHOTS_DIR set, the messages of saves and starts that
// name what stands in a file's place, why a link was not followed, which section makes the
// settings too large (or that none does) and where the data folders are chosen are drawn there,
// under the palette the program starts with and a dark one (run with QT_SCALE_FACTOR=2 for the
// large view). Without the variable the test only checks that drawing works.
#include <cerrno>
#include <system_error>
#include <utility>
#include <vector>

#include <QApplication>
#include <QLocale>
#include <QMessageBox>

#include <gtest/gtest.h>

#include "app/savefailuretext.h"
#include "controls/loadqstring.h"
#include "qtplatform/settingsprofile.h"
#include "res/stringids.h"
#include "support/readability.h"
#include "support/shots.h"

namespace lumo {
namespace {

QString Reason(int error)
{
    return QString::fromStdString(std::system_category().message(error));
}

class SaveMessageShots : public ::testing::TestWithParam<test::DesktopPalette>
{
protected:
    SaveMessageShots() : saved_(QApplication::palette())
    {
        QApplication::setPalette(GetParam().make());
    }
    ~SaveMessageShots() override { QApplication::setPalette(saved_); }

private:
    QPalette saved_;
};

TEST_P(SaveMessageShots, EachNewKindOfMessage)
{
    const std::string catalog = "/home/user/.local/share/Rzmyzg/LUMOedit/CATALOG/Catalog.lmc";
    const QString settings = QStringLiteral("/home/user/.config/Rzmyzg/LUMOedit.ini");
    const std::vector<std::pair<const char*, QString>> messages = {
        {"catalog_close_unchanged",
         SaveFailureText(catalog,
                         {.reason = std::system_category().message(EROFS), .fileExisted = true},
                         kCatalogSaveTexts)},
        {"catalog_folder_not_made",
         SaveFailureText("/home/olduser/.local/share/Rzmyzg/LUMOedit/CATALOG/Catalog.lmc",
                         {.reason = std::system_category().message(EACCES),
                          .folderFailed = true,
                          .changesLost = true},
                         kCatalogSaveTexts)},
        {"catalog_loop_at_start", LoadQString(IDS_CATALOG_NOT_READ_NOT_SAVED)
                                      .arg(QString::fromStdString(catalog), Reason(ELOOP))},
        {"settings_pipe_at_start",
         LoadQString(IDS_SETTINGS_NOT_REGULAR).arg(settings, FileKindText(FileKind::Pipe))},
        {"settings_too_large",
         SaveFailureText(settings.toStdString(),
                         {.reason = std::system_category().message(EFBIG),
                          .fileExisted = true,
                          .sizeLimit = SettingsProfile::kMaxFileSize,
                          .tooLargeSection = "Windows\\" + std::string(100000, 'L')},
                         kSettingsSaveTexts)},
        {"settings_too_many_keys", SaveFailureText(settings.toStdString(),
                                                   {.reason = std::system_category().message(EFBIG),
                                                    .fileExisted = true,
                                                    .sizeLimit = SettingsProfile::kMaxFileSize,
                                                    .tooManyKeys = true},
                                                   kSettingsSaveAtCloseTexts)},
        {"setup_link_not_followed",
         SaveFailureText("/tmp/studio.lmn",
                         {.reason = std::system_category().message(EACCES),
                          .unfollowedLink = "/tmp/studio.lmn"},
                         kSetupFileSaveTexts)},
        {"setup_device_in_the_way",
         SaveFailureText("/home/user/null.lmn",
                         {.inTheWay = FileKind::Device, .linkedFile = "/dev/null"},
                         kSetupFileSaveTexts)},
    };
    for (const auto& [name, text] : messages) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(text.contains(QLatin1Char('%'))) << text.toStdString();
        QMessageBox box(QMessageBox::Warning, LoadQString(IDS_LUMOEDIT), text, QMessageBox::Ok);
        box.show();
        test::Shoot(box, QStringLiteral("save_message_%1_%2")
                             .arg(QLatin1String(name), QLatin1String(GetParam().name)));
        box.close();
    }
}

INSTANTIATE_TEST_SUITE_P(Palettes, SaveMessageShots, ::testing::ValuesIn(test::kDesktopPalettes),
                         test::DesktopPaletteName);

} // namespace
} // namespace lumo

// Settings the user changes while their file cannot be written (the disk full, the folder
// read-only): hiding the catalog, Preferences OK, storing a login and closing the window each
// tell the user once, with the file's path and the system's reason; the file keeps what it
// held, and the program goes on with the changed settings.
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <sstream>
#include <system_error>

#include <QCheckBox>
#include <QLocale>
#include <QPushButton>

#include "app/lumeditapp_fixture.h"
#include "app/mainframe.h"
#include "app/ppdevprefs.h"
#include "app/pspreferences.h"
#include "controls/controlid.h"
#include "controls/editnc.h"
#include "controls/loadqstring.h"
#include "editing/commandids.h"
#include "editing/dlgdevicelogin.h"
#include "modalscript.h"
#include "model/devicelogin.h"
#include "model/storedlogin.h"
#include "platform/profile.h"
#include "qtplatform/settingsprofile.h"
#include "res/stringids.h"
#include "support/filesizelimit.h"
#include "support/readonlyfolder.h"
#include "support/savedsettings.h"
#include "support/watchedfifo.h"

namespace lumo {
namespace {

namespace fs = std::filesystem;
using testing_frame::ModalScript;

constexpr std::uint32_t kDevice = 0x0A000005; // 10.0.0.5
// Far below the settings file: a write of it runs out of room.
constexpr std::size_t kFullDisk = 64;

std::string Contents(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// While a window is open the program keeps the changed settings for the session; a failure met
// as it closes says that they are lost.
QString NotSaved(const QString& path, int error, bool atClose)
{
    return LoadQString(atClose ? IDS_SETTINGS_NOT_SAVED_AT_CLOSE : IDS_SETTINGS_NOT_SAVED)
        .arg(path, QString::fromStdString(std::system_category().message(error)));
}

// The settings boxes among those seen.
int SettingsBoxes(const ModalScript& script, const QString& told)
{
    int count = 0;
    for (const testing_frame::SeenModal& seen : script.Seen())
        count += seen.text == told ? 1 : 0;
    return count;
}

class SettingsSaveTest : public LumeditAppTest
{
protected:
    fs::path SettingsFile() const { return environment.profilePath.toStdString(); }
    CMainFrame* Frame(const CLumeditApp& app) const
    {
        return dynamic_cast<CMainFrame*>(app.GetMainWindow());
    }
    // The settings, data and runtime files of a case in a folder of its own.
    void UseFolder(const QTemporaryDir& caseRoot)
    {
        environment.profilePath = QDir(caseRoot.path()).filePath("config/LUMOedit.ini");
        environment.runtimeDirectory = caseRoot.path();
        environment.userDataDirectory = QDir(caseRoot.path()).filePath("data");
    }

    test::SavedSettings savedSettings;
};

TEST_F(SettingsSaveTest, EachWayOfChangingSettingsTellsAFailedSaveAndTheFileStays)
{
    enum class Cause
    {
        FullDisk,
        ReadOnlyFolder,
    };
    struct Action
    {
        const char* name;
        // Changes a setting the way the user does, answering the boxes it brings.
        std::function<void(CLumeditApp&, ModalScript&)> run;
        // What the settings hold afterwards (none for closing: the program ends).
        std::function<bool(const Profile&)> changed;
    };
    const Action actions[] = {
        {"hiding the catalog",
         [this](CLumeditApp& app, ModalScript& script) {
             script.Answer(QMessageBox::Ok);
             Frame(app)->RunCommand(ID_VIEW_DEVICE_CATALOG);
         },
         [](const Profile& profile) {
             return profile.GetInt("Windows\\NavBars", "Visible", -1) == 0;
         }},
        {"Preferences OK",
         [this](CLumeditApp& app, ModalScript& script) {
             script
                 .Then<CPSPreferences>([](CPSPreferences* sheet) {
                     qobject_cast<QCheckBox*>(FindControl(sheet->GetPage(CPPDevPrefs::kIndex),
                                                          CPPDevPrefs::IDC_AUTO_CONNECT))
                         ->click();
                     sheet->accept();
                 })
                 .Answer(QMessageBox::Ok);
             Frame(app)->RunCommand(ID_EDIT_PREFERENCES);
         },
         [](const Profile& profile) {
             return profile.GetInt(kSettingsDevicesSection, "AutoConnect", -1) == 0;
         }},
        {"storing a login",
         [this](CLumeditApp& app, ModalScript& script) {
             script
                 .Then<CDlgDeviceLogin>([](CDlgDeviceLogin* dialog) {
                     dialog->GetUserField()->setText(QStringLiteral("operator"));
                     dialog->GetSaveButton()->click();
                 })
                 .Answer(QMessageBox::Ok)
                 .Then<CDlgDeviceLogin>([](CDlgDeviceLogin* dialog) { dialog->reject(); });
             CDeviceLogin login;
             CDlgDeviceLogin dialog(&login, kDevice, kStoredLoginValueName, &app.GetProfile(),
                                    Frame(app));
             dialog.exec();
         },
         [](const Profile& profile) {
             return profile.HasValue(StoredLoginSection(kDevice), kStoredLoginValueName);
         }},
        {"closing the window",
         [this](CLumeditApp& app, ModalScript& script) {
             // The window's placement is new to the file. (With the disk full the catalog's
             // save fails too, and says so in a box of its own.)
             script.Answer(QMessageBox::Ok).Answer(QMessageBox::Ok);
             app.GetMainWindow()->close();
             test::Settle();
             app.ExitInstance();
         },
         nullptr},
    };
    for (const Cause cause : {Cause::FullDisk, Cause::ReadOnlyFolder}) {
        for (const Action& action : actions) {
            SCOPED_TRACE(std::string(action.name) +
                         (cause == Cause::FullDisk ? ", disk full" : ", folder read-only"));
            QTemporaryDir caseRoot;
            UseFolder(caseRoot);
            CLumeditApp app(environment);
            ASSERT_TRUE(app.InitInstance());
            test::Settle(); // the first start writes the file
            const std::string before = Contents(SettingsFile());
            ASSERT_NE(before, "");

            ModalScript script;
            QString told;
            {
                std::optional<test::FileSizeLimit> full;
                std::optional<test::ReadOnlyFolder> readOnly;
                // Closing is the one action after which no window is left.
                const bool atClose = !action.changed;
                if (cause == Cause::FullDisk) {
                    ASSERT_TRUE(full.emplace(kFullDisk).Applied());
                    told = NotSaved(environment.profilePath, EFBIG, atClose);
                } else if (readOnly.emplace(SettingsFile().parent_path()).Applied()) {
                    told = NotSaved(environment.profilePath, readOnly->Error(), atClose);
                } else {
                    std::cout << "no read-only folder here: " << action.name << "\n";
                    app.ExitInstance();
                    continue;
                }
                action.run(app, script);
                ASSERT_TRUE(test::WaitUntil([&] { return SettingsBoxes(script, told) > 0; }))
                    << "seen " << script.Seen().size() << " boxes";
                test::Settle();
                EXPECT_EQ(SettingsBoxes(script, told), 1);
                EXPECT_EQ(Contents(SettingsFile()), before);
                EXPECT_EQ(std::distance(fs::directory_iterator(SettingsFile().parent_path()), {}),
                          1)
                    << "nothing left beside";
            }
            if (!action.changed)
                continue;
            // The program went on with the change, and the next save that works keeps it.
            EXPECT_TRUE(action.changed(app.GetProfile()));
            app.ExitInstance();
            EXPECT_EQ(SettingsBoxes(script, told), 1);
            EXPECT_NE(Contents(SettingsFile()), before);
        }
    }
}

// Something other than a file put at the settings path while the program runs is named for what
// it is and left alone, not told as a file that keeps what it held; met as the last window
// closes, the message says that the changes are lost.
TEST_F(SettingsSaveTest, SomethingPutInTheSettingsFilesPlaceIsToldAsWhatItIs)
{
    struct Case
    {
        const char* what;
        bool closing; // met as the window closes, else on hiding the catalog
    };
    for (const Case& c : {Case{"a folder", false}, Case{"a pipe", true}}) {
        SCOPED_TRACE(c.what);
        QTemporaryDir caseRoot;
        UseFolder(caseRoot);
        CLumeditApp app(environment);
        ASSERT_TRUE(app.InitInstance());
        test::Settle();
        fs::remove(SettingsFile());
        std::optional<test::WatchedFifo> fifo;
        QString kind;
        if (c.closing) {
            ASSERT_TRUE(fifo.emplace(SettingsFile().string()).Made());
            kind = LoadQString(IDS_FILE_KIND_PIPE);
        } else {
            fs::create_directory(SettingsFile());
            kind = LoadQString(IDS_FILE_KIND_FOLDER);
        }
        const QString told =
            LoadQString(c.closing ? IDS_SETTINGS_IN_THE_WAY_AT_CLOSE : IDS_SETTINGS_IN_THE_WAY)
                .arg(environment.profilePath, kind);
        ModalScript script;
        script.Answer(QMessageBox::Ok);
        if (c.closing)
            app.GetMainWindow()->close();
        else
            Frame(app)->RunCommand(ID_VIEW_DEVICE_CATALOG);
        ASSERT_TRUE(test::WaitUntil([&] { return script.Boxes() > 0; }));
        test::Settle();
        EXPECT_EQ(script.Boxes(), 1u);
        EXPECT_EQ(script.Seen()[0].text, told);
        app.ExitInstance();
        EXPECT_EQ(script.Boxes(), 1u) << "the same failure is told once";
        if (c.closing) {
            EXPECT_TRUE(fs::is_fifo(SettingsFile()));
            EXPECT_FALSE(fifo->ReaderWaited());
        } else {
            EXPECT_TRUE(fs::is_directory(SettingsFile()) && fs::is_empty(SettingsFile()));
        }
    }
}

// Settings and a catalog kept as links into another folder (as dotfile managers lay them out)
// stay links through hiding the catalog and closing: the files they lead to take the program's
// saves, and a link whose file is not there yet makes it.
TEST_F(SettingsSaveTest, SettingsAndCatalogKeptAsLinksStayLinks)
{
    const fs::path dots = fs::path(root.path().toStdString()) / "dots";
    fs::create_directories(dots);
    std::ofstream(dots / "LUMOedit.ini") << "[Settings]\nDevices\\AutoConnect=0\n";
    fs::create_directories(SettingsFile().parent_path());
    fs::create_symlink(dots / "LUMOedit.ini", SettingsFile());
    const fs::path catalog = fs::path(environment.userDataDirectory.toStdString()) / "CATALOG";
    fs::create_directories(catalog);
    fs::create_symlink("../../dots/Catalog.lmc", catalog / "Catalog.lmc");

    CLumeditApp app(environment);
    ASSERT_TRUE(app.InitInstance());
    ModalScript script;
    Frame(app)->RunCommand(ID_VIEW_DEVICE_CATALOG);
    test::Settle();
    app.GetMainWindow()->close();
    test::Settle();
    app.ExitInstance();
    EXPECT_EQ(script.Boxes(), 0u);

    EXPECT_TRUE(fs::is_symlink(SettingsFile()));
    EXPECT_TRUE(fs::is_symlink(catalog / "Catalog.lmc"));
    const std::string settings = Contents(dots / "LUMOedit.ini");
    EXPECT_NE(settings.find("AutoConnect=0"), std::string::npos) << settings;
    EXPECT_NE(settings.find("NavBars\\Visible=0"), std::string::npos) << settings;
    EXPECT_NE(Contents(dots / "Catalog.lmc").find("<CATALOG"), std::string::npos);
    EXPECT_EQ(std::distance(fs::directory_iterator(dots), {}), 2) << "nothing left beside";
}

// A first start where the settings folder cannot be made (a read-only home, or a plain file
// where a folder on the way should be) names the folder as the step that failed and says that
// nothing was written: there was no file to keep anything, nor one to leave alone.
TEST_F(SettingsSaveTest, AFirstStartWhoseSettingsFolderCannotBeMadeSaysSo)
{
    for (const bool plainFileInTheWay : {false, true}) {
        SCOPED_TRACE(plainFileInTheWay ? "a plain file in the way" : "a read-only home");
        QTemporaryDir caseRoot;
        const QString home = QDir(caseRoot.path()).filePath("home");
        std::optional<test::ReadOnlyFolder> readOnly;
        int reason = ENOTDIR;
        if (plainFileInTheWay) {
            std::ofstream(home.toStdString()) << "not a folder";
        } else {
            ASSERT_TRUE(QDir().mkpath(home));
            if (!readOnly.emplace(home.toStdString()).Applied()) {
                std::cout << "no read-only folder here\n";
                continue;
            }
            reason = readOnly->Error();
        }
        environment.profilePath = QDir(home).filePath("config/LUMOedit.ini");
        environment.runtimeDirectory = caseRoot.path();
        environment.userDataDirectory = QDir(caseRoot.path()).filePath("data");
        const QString told =
            LoadQString(IDS_SETTINGS_FOLDER_NOT_MADE)
                .arg(environment.profilePath, QDir(home).filePath("config"),
                     QString::fromStdString(std::system_category().message(reason)));
        CLumeditApp app(environment);
        ModalScript script;
        script.Answer(QMessageBox::Ok);
        ASSERT_TRUE(app.InitInstance());
        ASSERT_TRUE(test::WaitUntil([&] { return SettingsBoxes(script, told) > 0; }))
            << "seen " << script.Seen().size() << " boxes, first: "
            << (script.Seen().empty() ? QString() : script.Seen()[0].text).toStdString();
        test::Settle();
        EXPECT_EQ(script.Boxes(), 1u);
        EXPECT_FALSE(fs::exists(SettingsFile().parent_path()));
        app.ExitInstance();
        EXPECT_EQ(SettingsBoxes(script, told), 1) << "the same failure is told once";
    }
}

// What the program cannot read at the settings path (a folder; a file far larger than any it
// writes) is told at the start and never written over; the program runs on its default
// settings and keeps changes to them in memory.
TEST_F(SettingsSaveTest, ASettingsFileThatCannotBeReadIsToldAndLeftAlone)
{
    constexpr std::uintmax_t kHuge = std::uintmax_t{1} << 30;
    struct Case
    {
        const char* what;
        std::function<void(const fs::path&)> make;
        QString told;
        std::function<bool(const fs::path&)> left;
    };
    std::optional<test::WatchedFifo> fifo;
    const Case cases[] = {
        {"a folder", [](const fs::path& path) { fs::create_directory(path); },
         LoadQString(IDS_SETTINGS_NOT_REGULAR)
             .arg(environment.profilePath, LoadQString(IDS_FILE_KIND_FOLDER)),
         [](const fs::path& path) { return fs::is_directory(path) && fs::is_empty(path); }},
        {"a pipe",
         [&fifo](const fs::path& path) { ASSERT_TRUE(fifo.emplace(path.string()).Made()); },
         LoadQString(IDS_SETTINGS_NOT_REGULAR)
             .arg(environment.profilePath, LoadQString(IDS_FILE_KIND_PIPE)),
         [&fifo](const fs::path& path) { return fs::is_fifo(path) && !fifo->ReaderWaited(); }},
        {"a huge file",
         [](const fs::path& path) {
             std::ofstream(path) << "[Settings]\nDevices\\AutoConnect=0\n";
             fs::resize_file(path, kHuge); // sparse: no disk is used
         },
         LoadQString(IDS_SETTINGS_NOT_READ)
             .arg(environment.profilePath,
                  QString::fromStdString(std::system_category().message(EFBIG))),
         [](const fs::path& path) { return fs::file_size(path) == kHuge; }},
    };
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("config")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(SettingsFile());
        c.make(SettingsFile());
        AppSettings().SetAutoConnect(false);
        CLumeditApp app(environment);
        ASSERT_TRUE(app.InitInstance());
        ModalScript script;
        script.Answer(QMessageBox::Ok);
        ASSERT_TRUE(test::WaitUntil([&script] { return script.Boxes() == 1; }));
        EXPECT_EQ(script.Seen()[0].text, c.told);
        EXPECT_TRUE(AppSettings().IsAutoConnect()) << "the defaults";

        Frame(app)->RunCommand(ID_VIEW_DEVICE_CATALOG);
        EXPECT_EQ(app.GetProfile().GetInt("Windows\\NavBars", "Visible", -1), 0)
            << "kept in memory";
        app.ExitInstance();
        test::Settle();
        EXPECT_EQ(script.Boxes(), 1u) << "nothing more is told";
        EXPECT_TRUE(c.left(SettingsFile()));
        fifo.reset();
    }
}

// A settings file that reads in room but whose written form would pass the size the program
// reads (a long section name with a second part, which the written form repeats on every key's
// line) is never written; the message says so and names the section to mend.
TEST_F(SettingsSaveTest, ASettingsFileTooLargeOnceWrittenNamesTheSection)
{
    constexpr std::size_t kLongName = 512u << 10;
    constexpr int kKeys = 200;
    std::string contents = "[a\\" + std::string(kLongName, 'L') + "]\n";
    for (int key = 0; key < kKeys; ++key)
        contents += "k" + std::to_string(key) + "=x\n";
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("config")));
    std::ofstream(SettingsFile(), std::ios::binary) << contents;
    const QString section = QStringLiteral("a\\") + QString(58, u'L') + QChar(0x2026);
    const QString told =
        LoadQString(IDS_SETTINGS_TOO_LARGE)
            .arg(environment.profilePath,
                 QLocale().toString(static_cast<qulonglong>(SettingsProfile::kMaxFileSize)),
                 section);
    CLumeditApp app(environment);
    ModalScript script;
    script.Answer(QMessageBox::Ok);
    ASSERT_TRUE(app.InitInstance());
    ASSERT_TRUE(test::WaitUntil([&script] { return script.Boxes() == 1; }));
    EXPECT_EQ(script.Seen()[0].text, told);
    app.ExitInstance();
    EXPECT_EQ(Contents(SettingsFile()), contents);
}

} // namespace
} // namespace lumo

// Preferences: every page shows and writes its settings, the checks keep the user on a page,
// the sheet reopens on the last page, and OK from a main window saves the settings and tells
// every main window which views to rebuild.
#include <optional>
#include <string>

#include <QApplication>
#include <QCheckBox>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include "app/ppchanprefs.h"
#include "app/ppdevprefs.h"
#include "app/ppdirprefs.h"
#include "app/pptreeprefs.h"
#include "app/pspreferences.h"
#include "controls/controlid.h"
#include "controls/loadqstring.h"
#include "editing/commandids.h"
#include "mainframe_fixture.h"
#include "modalscript.h"
#include "res/stringids.h"
#include "support/pasteroutes.h"

namespace lumo::testing_frame {
namespace {

// One check box of the sheet and the setting behind it.
struct CheckCase
{
    // Also the key under which the main window test reads the saved value back from the profile,
    // so it must match what the settings write.
    const char* value; // the registry name
    const char* section;
    // Index handed to CPSPreferences::GetPage. The rows cover pages 0 to 2; the directories page
    // has text fields and gets tests of its own.
    int page;
    int control;
    // Getter and setter are member pointers, so one loop can drive every row: (settings.*c.get)()
    // reads whichever setting the row names.
    bool (CLumSettings::*get)() const;
    bool (CLumSettings::*set)(bool);
    std::uint32_t rebuild; // UWM_PREFS_CHANGED bits when only it changes
};

// Tests pick rows by position as well as looping over them: [1] must stay Show All Devices for the
// empty catalog test, and the main window test uses [0], [3], [4], [6], [7] and [9]. Add new rows
// at the end, or correct those indexes.
const CheckCase kChecks[] = {
    {"UseDescriptions", kSettingsCatalogSection, 0, CPPTreePrefs::IDC_USE_DESCRIPTIONS,
     &CLumSettings::IsUseDescriptions, &CLumSettings::SetUseDescriptions, kPrefsTree},
    {"ShowAllDevices", kSettingsCatalogSection, 0, CPPTreePrefs::IDC_SHOW_ALL_DEVICES,
     &CLumSettings::IsShowAllDevices, &CLumSettings::SetShowAllDevices, kPrefsTree},
    {"ShowByDeviceType", kSettingsCatalogSection, 0, CPPTreePrefs::IDC_SHOW_BY_DEVICE_TYPE,
     &CLumSettings::IsShowByDeviceType, &CLumSettings::SetShowByDeviceType, kPrefsTree},
    {"ShowCollections", kSettingsCatalogSection, 0, CPPTreePrefs::IDC_SHOW_COLLECTIONS,
     &CLumSettings::IsShowCollections, &CLumSettings::SetShowCollections, kPrefsTree},
    {"AutoConnect", kSettingsDevicesSection, 1, CPPDevPrefs::IDC_AUTO_CONNECT,
     &CLumSettings::IsAutoConnect, &CLumSettings::SetAutoConnect, kPrefsForm},
    {"HideSNMPConfig", kSettingsDevicesSection, 1, CPPDevPrefs::IDC_HIDE_SNMP,
     &CLumSettings::IsHideSNMPConfig, &CLumSettings::SetHideSNMPConfig, kPrefsForm},
    {"HideAuthTable", kSettingsDevicesSection, 1, CPPDevPrefs::IDC_HIDE_AUTH_TABLE,
     &CLumSettings::IsHideAuthTable, &CLumSettings::SetHideAuthTable, kPrefsForm},
    {"AllowRowHeightAdjust", kSettingsChannelsSection, 2, CPPChanPrefs::IDC_ALLOW_ROW_HEIGHT,
     &CLumSettings::GetAllowRowHeightAdjust, &CLumSettings::SetAllowRowHeightAdjust, 0},
    {"AllowColWidthAdjust", kSettingsChannelsSection, 2, CPPChanPrefs::IDC_ALLOW_COLUMN_WIDTH,
     &CLumSettings::GetAllowColWidthAdjust, &CLumSettings::SetAllowColWidthAdjust, 0},
    {"HideLUMOWrenAuxChannel", kSettingsChannelsSection, 2, CPPChanPrefs::IDC_HIDE_AUX_CHANNEL,
     &CLumSettings::GetHideLUMOWrenAuxChannel, &CLumSettings::SetHideLUMOWrenAuxChannel,
     kPrefsForm | kPrefsGrid},
};

// Finds the row's control by its id on the row's page. The cast gives null when the id is missing
// or belongs to another kind of widget. Only the first test asserts on that; the others use the
// pointer straight away.
QCheckBox* Check(const CPSPreferences& sheet, const CheckCase& c)
{
    return qobject_cast<QCheckBox*>(FindControl(sheet.GetPage(c.page), c.control));
}

// Packs the sheet's three changed queries into the same bits that UWM_PREFS_CHANGED carries, so
// the result compares directly with CheckCase::rebuild. A sheet where only the tree and form
// changed gives kPrefsTree | kPrefsForm.
std::uint32_t Flags(const CPSPreferences& sheet)
{
    return (sheet.IsTreeChanged() ? kPrefsTree : 0) | (sheet.IsFormChanged() ? kPrefsForm : 0) |
           (sheet.IsGridChanged() ? kPrefsGrid : 0);
}

// Runs the sheet without a main window, on settings the fixture owns. The sheet writes into that
// object on OK, so tests read the outcome from it after accept().
class PreferencesSheetTest : public ::testing::Test
{
protected:
    // The last page is static and outlives each sheet. It is reset before and after every test, so
    // a test that ends on the directories page can't change where the next one opens.
    PreferencesSheetTest() { CPSPreferences::SetLastPage(0); }
    ~PreferencesSheetTest() override { CPSPreferences::SetLastPage(0); }

    CLumSettings settings;
    // Removes its folder and everything in it when the fixture is destroyed, so tests may leave
    // files and subfolders behind.
    QTemporaryDir folders;
};

// Runs each row from both values. AutoConnect from false, for example: the box shows unchecked, a
// click leaves the setting false, OK makes it true and Flags gives kPrefsForm. Starting from true
// as well catches a box that ignores its setting or an OK that writes a fixed value.
TEST_F(PreferencesSheetTest, EveryCheckBoxShowsItsSettingAndWritesItBackOnOk)
{
    for (const CheckCase& c : kChecks) {
        for (const bool start : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.value << " from " << start);
            // Other branches stay shown, so the Catalog page lets the user go.
            settings.SetShowAllDevices(true);
            settings.SetShowByDeviceType(true);
            // These three calls must come before the row's own setter below: for the rows that
            // test one of the three, the start value has to win over the true set here.
            settings.SetShowCollections(true);
            (settings.*c.set)(start);
            // Copied after the start value is set, so restoring it undoes what OK wrote but keeps
            // the start value. Each row therefore leaves its own setting at true for the rows
            // after it.
            CLumSettings before = settings;
            CPSPreferences sheet(IDS_PREFERENCES, nullptr, settings);
            sheet.show();
            QCheckBox* check = Check(sheet, c);
            ASSERT_NE(check, nullptr);
            EXPECT_EQ(check->isChecked(), start);
            check->click();
            EXPECT_EQ((settings.*c.get)(), start) << "nothing is written before OK";
            sheet.accept();
            // A page check can keep the sheet open after accept(), so the result is tested to show
            // that OK really went through.
            EXPECT_EQ(sheet.result(), QDialog::Accepted);
            EXPECT_EQ((settings.*c.get)(), !start);
            EXPECT_EQ(Flags(sheet), c.rebuild);
            settings = before;
        }
    }
}

// Leaves unsaved edits on all four pages, since the rows cover the first three and the folder text
// the last, then cancels. There is no ModalScript because Cancel is expected to ask nothing, even
// though the clicks also change what the catalog would show.
TEST_F(PreferencesSheetTest, CancelWritesNothing)
{
    const CLumSettings before = settings;
    CPSPreferences sheet(IDS_PREFERENCES, nullptr, settings);
    sheet.show();
    for (const CheckCase& c : kChecks)
        Check(sheet, c)->click();
    // Field 1 holds the setup files folder, which is the setting read back below as
    // GetDeviceFilesDirectory.
    sheet.GetDirPage()->GetField(1)->setText(folders.path());
    sheet.reject();
    for (const CheckCase& c : kChecks)
        EXPECT_EQ((settings.*c.get)(), (before.*c.get)()) << c.value;
    EXPECT_EQ(settings.GetDeviceFilesDirectory(), before.GetDeviceFilesDirectory());
    // The changed flags describe what OK wrote, not what was clicked, so they stay clear here.
    EXPECT_EQ(Flags(sheet), 0u);
}

// Walks one sheet through three steps that share its unsaved click: leaving the page answered No,
// OK answered No, then OK answered Yes. The order matters, because the last step closes the sheet.
TEST_F(PreferencesSheetTest, AnEmptyCatalogIsAskedAboutWhenLeavingThePage)
{
    settings.SetShowAllDevices(true);
    settings.SetShowByDeviceType(false);
    settings.SetShowCollections(false);
    CPSPreferences sheet(IDS_PREFERENCES, nullptr, settings);
    sheet.show();
    Check(sheet, kChecks[1])->click(); // Show All Devices off: nothing left to show

    {
        // Each step has its own script in its own scope, so the counts and answers checked belong
        // to that step alone.
        ModalScript script;
        script.Answer(QMessageBox::No);
        EXPECT_FALSE(sheet.SetActivePage(CPPDevPrefs::kIndex)) << "No keeps the user there";
        ASSERT_EQ(script.Boxes(), 1u);
        EXPECT_EQ(script.Seen()[0].text, LoadQString(IDS_EMPTY_CATALOG_WARNING));
        EXPECT_EQ(script.Seen()[0].icon, QMessageBox::Warning);
        EXPECT_EQ(sheet.GetActiveIndex(), CPPTreePrefs::kIndex);
    }
    {
        ModalScript script;
        script.Answer(QMessageBox::No);
        sheet.accept();
        EXPECT_TRUE(script.AllAnswered());
        EXPECT_TRUE(sheet.isVisible()) << "OK asked too, and No kept the sheet open";
        // The click is still only on the page: a refused OK must not have written part of the
        // sheet.
        EXPECT_TRUE(settings.IsShowAllDevices());
    }
    // Yes lets the empty catalog through, so this check is a question. The directory check in the
    // next test has only an OK button and can't be overruled.
    ModalScript script;
    script.Answer(QMessageBox::Yes);
    sheet.accept();
    EXPECT_TRUE(script.AllAnswered());
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    EXPECT_FALSE(settings.IsShowAllDevices());
    // Show All Devices went from true to false, and that alone asks for a rebuilt tree.
    EXPECT_TRUE(sheet.IsTreeChanged());
}

TEST_F(PreferencesSheetTest, DirectoriesMustExistAndNotBeEmpty)
{
    const QString catalog = folders.filePath(QStringLiteral("catalog"));
    const QString setups = folders.filePath(QStringLiteral("setups"));
    ASSERT_TRUE(QDir().mkpath(catalog) && QDir().mkpath(setups));
    // The three settings start with three different existing folders, so a field that showed or
    // wrote another field's setting would be noticed.
    settings.SetDeviceCatalogDirectory(catalog.toStdString());
    settings.SetDeviceFilesDirectory(setups.toStdString());
    settings.SetFirmwareFilesDirectory(folders.path().toStdString());
    // Must be set before the sheet is built for it to open on the directories page, where leaving
    // the page and OK both run the folder check.
    CPSPreferences::SetLastPage(CPPDirPrefs::kIndex);
    CPSPreferences sheet(IDS_PREFERENCES, nullptr, settings);
    sheet.show();
    ASSERT_EQ(sheet.GetActiveIndex(), CPPDirPrefs::kIndex);
    CPPDirPrefs* page = sheet.GetDirPage();
    EXPECT_EQ(page->GetField(0)->text(), catalog);
    EXPECT_EQ(page->GetField(0)->maxLength(), CPPDirPrefs::kMaxPath);

    // The first bad field in the order catalog, setup files, firmware is named.
    const QString missing = folders.filePath(QStringLiteral("missing"));
    struct Case
    {
        int field;
        std::uint32_t message;
    };
    // Goes from the last field to the first and leaves the earlier bad texts in place. Firmware is
    // bad alone, then setup and firmware, then all three, and each time the message must name the
    // earliest one. Going forward would name the catalog in every round and prove nothing about
    // the order.
    for (const Case c :
         {Case{2, IDS_INVALID_FIRMWARE_DIRECTORY}, Case{1, IDS_INVALID_SETUP_DIRECTORY},
          Case{0, IDS_INVALID_CATALOG_DIRECTORY}}) {
        SCOPED_TRACE(c.field);
        // The field number makes each missing path different (missing2, missing1, missing0), so
        // the message text also shows which field it quotes.
        page->GetField(c.field)->setText(missing + QString::number(c.field));
        ModalScript script;
        script.Answer(QMessageBox::Ok);
        sheet.accept();
        ASSERT_EQ(script.Boxes(), 1u);
        // The string resource holds a %s where the offending path goes, so the expected text is
        // built by the same replacement.
        EXPECT_EQ(script.Seen()[0].text,
                  LoadQString(c.message).replace(QStringLiteral("%s"),
                                                 missing + QString::number(c.field)));
        EXPECT_TRUE(sheet.isVisible());
        EXPECT_EQ(settings.GetDeviceCatalogDirectory(), catalog.toStdString())
            << "nothing is written while a directory is bad";
    }
    // A file is no directory either.
    const QString file = folders.filePath(QStringLiteral("plain.txt"));
    // Opening for writing creates the empty file, and the temporary QFile closes it again at the
    // end of the statement.
    QFile(file).open(QIODevice::WriteOnly);
    page->GetField(0)->setText(file);
    // The other two fields get good folders again, so only the file in field 0 can cause the
    // refusal. They are also the reverse of the starting folders for setup and firmware, which the
    // last checks of this test rely on.
    page->GetField(1)->setText(folders.path());
    page->GetField(2)->setText(setups);
    {
        ModalScript script;
        script.Answer(QMessageBox::Ok);
        // Moving to another page runs the same check as OK, and a bad folder keeps the user on
        // this one.
        EXPECT_FALSE(sheet.SetActivePage(CPPTreePrefs::kIndex));
        EXPECT_EQ(script.Boxes(), 1u);
    }
    // Nor is an emptied field: the files would go wherever the program was started from.
    page->GetField(0)->setText(catalog);
    // Only the setup field is bad now, so the message must name it and quote an empty path.
    page->GetField(1)->setText(QString());
    {
        ModalScript script;
        script.Answer(QMessageBox::Ok);
        sheet.accept();
        ASSERT_EQ(script.Boxes(), 1u);
        EXPECT_EQ(
            script.Seen()[0].text,
            LoadQString(IDS_INVALID_SETUP_DIRECTORY).replace(QStringLiteral("%s"), QString()));
        EXPECT_TRUE(sheet.isVisible());
        EXPECT_EQ(settings.GetDeviceFilesDirectory(), setups.toStdString());
    }
    page->GetField(1)->setText(folders.path());
    // No answer is queued: with all three folders good, OK must close the sheet without a box.
    ModalScript script;
    sheet.accept();
    EXPECT_EQ(script.Boxes(), 0u);
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    EXPECT_EQ(settings.GetDeviceCatalogDirectory(), catalog.toStdString());
    EXPECT_EQ(settings.GetDeviceFilesDirectory(), folders.path().toStdString());
    EXPECT_EQ(settings.GetFirmwareFilesDirectory(), setups.toStdString());
    // All folders are saved, two of them changed, yet no view needs rebuilding: directories set
    // none of the bits.
    EXPECT_EQ(Flags(sheet), 0u);
}

// Tries every pasted text through every paste route into every field. Blanks and line ends around
// the text are dropped; anything else the field can't take leaves it exactly as it was and beeps
// once.
TEST_F(PreferencesSheetTest, APastedFolderIsTakenWithoutTheBlanksAndLineEndAroundIt)
{
    const QString setups = folders.filePath(QStringLiteral("setups"));
    ASSERT_TRUE(QDir().mkpath(setups));
    // Ends with a slash so that a bare name pasted at the end completes a path: the folder, the
    // slash and "setups\r\n" must give the same text as the setups folder itself.
    const QString start = folders.path() + QLatin1Char('/');
    // All three folders must exist, because the OK at the end of the test checks every field and
    // not just the one pasted into.
    settings.SetDeviceCatalogDirectory(folders.path().toStdString());
    settings.SetDeviceFilesDirectory(folders.path().toStdString());
    settings.SetFirmwareFilesDirectory(folders.path().toStdString());
    CPSPreferences::SetLastPage(CPPDirPrefs::kIndex);
    CPSPreferences sheet(IDS_PREFERENCES, nullptr, settings);
    sheet.show();
    CPPDirPrefs* page = sheet.GetDirPage();

    struct Case
    {
        const char* name;
        bool atEnd; // pasted after the field's text, else over all of it
        QString pasted;
        // Holds the whole text expected in the field afterwards, not just the part that was
        // pasted. Without a value, the field must still hold the start text.
        std::optional<QString> taken; // none: refused
    };
    // The length case is pasted at the end on purpose: kMaxPath letters alone would just fit, but
    // after the start text they are too many.
    const Case cases[] = {
        {"a folder with its line end", false, setups + QLatin1Char('\n'), setups},
        {"blanks, a tab and line ends around it", false,
         QStringLiteral(" \t") + setups + QStringLiteral(" \r\n"), setups},
        {"a name after the typed path", true, QStringLiteral("setups\r\n"), setups},
        {"two folders", false, setups + QLatin1Char('\n') + folders.path(), std::nullopt},
        // A control character comes along with the text unmeant (a NUL no path can hold), and
        // the field would show it as a box.
        {"a NUL after the folder", false, setups + QChar(u'\0'), std::nullopt},
        {"a NUL inside", true, QStringLiteral("set") + QChar(u'\0') + QStringLiteral("ups"),
         std::nullopt},
        {"a tab inside", false, setups + QStringLiteral("\tx"), std::nullopt},
        {"an escape", true, QStringLiteral("\x1bsetups"), std::nullopt},
        {"a delete", false, setups + QChar(u'\x7f'), std::nullopt},
        {"nothing but blanks", false, QStringLiteral(" \n"), std::nullopt},
        {"more than the field holds", true, QString(CPPDirPrefs::kMaxPath, QChar('a')),
         std::nullopt},
    };
    test::PasteRoutes pastes;
    for (const auto& [route, paste] : pastes.Routes()) {
        for (int index = 0; index < CPPDirPrefs::kDirectoryCount; ++index) {
            QLineEdit* field = page->GetField(index);
            for (const Case& c : cases) {
                SCOPED_TRACE(route + ", field " + std::to_string(index) + ": " + c.name);
                // setText leaves the cursor at the end with nothing selected, which is what the
                // atEnd cases need. The others select everything so that the paste replaces it.
                field->setText(start);
                if (!c.atEnd)
                    field->selectAll();
                // Cleared right before the paste, so the count below belongs to this case only.
                pastes.beeps = 0;

                paste(field, c.pasted);
                // toStdString keeps an embedded NUL and what follows it, so a NUL that slipped
                // into the field would make this comparison fail.
                EXPECT_EQ(field->text().toStdString(), c.taken.value_or(start).toStdString());
                EXPECT_EQ(pastes.beeps, c.taken ? 0 : 1);
            }
            // Puts a plain existing folder back, so that the fields not pasted into later pass the
            // check on OK.
            field->setText(folders.path());
        }
    }

    // The folder pasted with its line end is one the page takes.
    QLineEdit* field = page->GetField(1);
    field->selectAll();
    // One route is enough here, since the loop above has shown that they all leave the same text.
    pastes.Routes().back().second(field, setups + QLatin1Char('\n'));
    ModalScript script;
    sheet.accept();
    EXPECT_EQ(script.Boxes(), 0u);
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    EXPECT_EQ(settings.GetDeviceFilesDirectory(), setups.toStdString());
}

// A text dragged from another program over a folder field: one the field would refuse is
// refused while it is dragged, so that a source that moves its text (a text editor's default)
// is told that nothing was taken and keeps it; a folder is taken as the move proposed.
TEST_F(PreferencesSheetTest, ADraggedTextTheFieldRefusesIsRefusedBeforeTheDrop)
{
    // This folder is never created. The field judges only the form of a dragged text; whether the
    // folder exists is checked when leaving the page or on OK, and this test does neither.
    const QString setups = folders.filePath(QStringLiteral("setups"));
    CPSPreferences::SetLastPage(CPPDirPrefs::kIndex);
    CPSPreferences sheet(IDS_PREFERENCES, nullptr, settings);
    sheet.show();
    CPPDirPrefs* page = sheet.GetDirPage();
    // The two refused texts come first and the folder last. The field is cleared once per round,
    // so the folder must land in a field that is still empty to match exactly.
    const QString texts[] = {setups + QStringLiteral("\n") + folders.path(), setups + QChar(u'\0'),
                             setups};
    for (int index = 0; index < CPPDirPrefs::kDirectoryCount; ++index) {
        QLineEdit* field = page->GetField(index);
        field->clear();
        for (const QString& text : texts) {
            const bool taken = text == setups;
            SCOPED_TRACE("field " + std::to_string(index) + (taken ? ": a folder" : ": refused"));
            QMimeData dragged;
            dragged.setText(text);
            // With Shift: the source asks for a move.
            const QPoint at = field->rect().center();
            // A drag starts with an enter event, so one is sent before the move. The mime data is
            // declared outside the events because they only hold a pointer to it.
            QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &dragged, Qt::LeftButton,
                                  Qt::ShiftModifier);
            QApplication::sendEvent(field, &enter);
            QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, &dragged, Qt::LeftButton,
                                Qt::ShiftModifier);
            QApplication::sendEvent(field, &move);
            EXPECT_EQ(move.isAccepted(), taken);
            // A source told no during the move gets no drop, so the drop is sent only for the text
            // that was accepted.
            if (!taken)
                continue;
            EXPECT_EQ(move.dropAction(), Qt::MoveAction);
            QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &dragged, Qt::LeftButton,
                            Qt::ShiftModifier);
            QApplication::sendEvent(field, &drop);
            EXPECT_TRUE(drop.isAccepted());
            // The source deletes its text when the drop reports a move, so that answer is right
            // only because the field has taken the text.
            EXPECT_EQ(drop.dropAction(), Qt::MoveAction);
            EXPECT_EQ(field->text(), setups);
        }
    }
}

TEST_F(PreferencesSheetTest, BrowseOpensTheFolderPromptWithItsExplanation)
{
    const QString chosen = folders.filePath(QStringLiteral("chosen"));
    ASSERT_TRUE(QDir().mkpath(chosen));
    settings.SetDeviceFilesDirectory(folders.path().toStdString());
    CPSPreferences::SetLastPage(CPPDirPrefs::kIndex);
    CPSPreferences sheet(IDS_PREFERENCES, nullptr, settings);
    sheet.show();
    CPPDirPrefs* page = sheet.GetDirPage();
    ModalScript script;
    // The step is queued before the click because the click doesn't return until the prompt is
    // closed. That also keeps the reference to chosen valid while the step runs.
    script.Then<QFileDialog>([&chosen](QFileDialog* dialog) {
        dialog->setDirectory(chosen);
        // QFileDialog declares accept() protected, while QDialog has it public. The cast makes the
        // call legal, and as accept() is virtual the file dialog's own version still runs.
        static_cast<QDialog*>(dialog)->accept();
    });
    page->GetBrowseButton(1)->click();
    ASSERT_EQ(script.Seen().size(), 1u);
    EXPECT_EQ(script.Seen()[0].title, LoadQString(IDS_CHOOSE_SETUP_DIRECTORY));
    // Compares the folder the prompt had when it opened, not the one the step then moved it to.
    EXPECT_EQ(script.Seen()[0].directory, folders.path()) << "starts at the field's folder";
    EXPECT_EQ(page->GetField(1)->text(), chosen);
}

// The first sheet switches by its tabs and is then cancelled, so the page is remembered even when
// the settings are not written. The second sheet is a new object and can know the page only
// through the static value.
TEST_F(PreferencesSheetTest, ASheetOpensOnThePageShownLast)
{
    {
        CPSPreferences sheet(IDS_PREFERENCES, nullptr, settings);
        sheet.show();
        EXPECT_EQ(sheet.GetActiveIndex(), 0);
        EXPECT_EQ(sheet.windowTitle(), LoadQString(IDS_PREFERENCES));
        const QStringList titles{
            LoadQString(IDS_PREFS_CATALOG_PAGE), LoadQString(IDS_PREFS_DEVICES_PAGE),
            LoadQString(IDS_PREFS_CHANNELS_PAGE), LoadQString(IDS_PREFS_DIRECTORIES_PAGE)};
        for (int index = 0; index < titles.size(); ++index)
            EXPECT_EQ(sheet.GetTabControl()->tabText(index), titles[index]);
        sheet.GetTabControl()->setCurrentIndex(CPPDirPrefs::kIndex);
        sheet.reject();
    }
    CPSPreferences again(IDS_PREFERENCES, nullptr, settings);
    again.show();
    EXPECT_EQ(again.GetActiveIndex(), CPPDirPrefs::kIndex);
}

// A main window that notes the UWM_PREFS_CHANGED words it gets.
class NotedFrame final : public CMainFrame
{
public:
    using CMainFrame::CMainFrame;
    // One entry per message, in order of arrival, so a test can tell a message with no bits from
    // no message at all.
    std::vector<std::uint32_t> prefsChanged;

protected:
    LPARAM OnMessage(std::uint32_t message, WPARAM wParam, LPARAM lParam) override
    {
        // The word is noted and the message still goes on to CMainFrame, so the window reacts as
        // it would outside the test.
        if (message == UWM_PREFS_CHANGED)
            prefsChanged.push_back(static_cast<std::uint32_t>(wParam));
        return CMainFrame::OnMessage(message, wParam, lParam);
    }
};

class PreferencesFrameTest : public MainFrameTest
{
protected:
    // The settings come back with the main window fixture's.
    PreferencesFrameTest() { CPSPreferences::SetLastPage(0); }
    ~PreferencesFrameTest() override { CPSPreferences::SetLastPage(0); }

    NotedFrame* NewNotedFrame()
    {
        auto* frame = new NotedFrame(profile, frames, GlobalDeviceList(), AppSettings());
        frame->resize(1000, 700);
        frame->show();
        Settle();
        return frame;
    }
};

// Opens the sheet from one of two main windows and checks what both receive, what the program's
// settings hold and what the profile has stored. Settings are not put back between cases, so each
// case compares with the values it started from.
TEST_F(PreferencesFrameTest, OkSavesTheSettingsAndPostsTheRebuildBitsToEveryWindow)
{
    WriteCatalog();
    NotedFrame* first = NewNotedFrame();
    NotedFrame* second = NewNotedFrame();
    struct Case
    {
        const char* name;
        std::vector<const CheckCase*> clicks;
        bool ok;
        // {0} means that one message without bits arrives, as after an OK that rebuilds nothing;
        // {} means that none arrives, as after Cancel. Bits of several changes share one word: row
        // 3 gives kPrefsTree and row 6 kPrefsForm, so a single combined value is expected.
        std::vector<std::uint32_t> posted; // each window gets the same
    };
    const Case cases[] = {
        {"descriptions", {&kChecks[0]}, true, {kPrefsTree}},
        {"auto-connect", {&kChecks[4]}, true, {kPrefsForm}},
        {"aux channel", {&kChecks[9]}, true, {kPrefsForm | kPrefsGrid}},
        {"row height only", {&kChecks[7]}, true, {0}},
        {"collections and user table", {&kChecks[3], &kChecks[6]}, true, {kPrefsTree | kPrefsForm}},
        {"nothing changed", {}, true, {0}},
        {"cancelled", {&kChecks[0]}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        first->prefsChanged.clear();
        second->prefsChanged.clear();
        // A copy, because OK changes the program's settings in place and the old values are needed
        // to work out the expected ones.
        const CLumSettings before = AppSettings();
        ModalScript script;
        script.Then<CPSPreferences>([&c](CPSPreferences* sheet) {
            for (const CheckCase* check : c.clicks)
                Check(*sheet, *check)->click();
            // After this step has returned: OK may ask, and that is answered by the script too.
            QMetaObject::invokeMethod(
                sheet, [sheet, ok = c.ok] { ok ? sheet->accept() : sheet->reject(); },
                Qt::QueuedConnection);
        });
        // The command runs in the second window only, yet the first must get the same word.
        ASSERT_TRUE(second->RunCommand(ID_EDIT_PREFERENCES));
        EXPECT_TRUE(script.AllAnswered());
        // The messages are posted, not sent, so they reach the windows only once pending events
        // have been handled.
        Settle();
        EXPECT_EQ(first->prefsChanged, c.posted);
        EXPECT_EQ(second->prefsChanged, c.posted);
        for (const CheckCase* check : c.clicks) {
            const bool now = (AppSettings().*check->get)();
            // A click flips the box, so OK must leave the opposite of the earlier value and Cancel
            // the earlier value itself.
            EXPECT_EQ(now, c.ok ? !(before.*check->get)() : (before.*check->get)());
            if (c.ok) {
                // The default of -1 keeps a key that was never saved apart from a saved 0.
                EXPECT_EQ(profile.GetInt(check->section, check->value, -1), now ? 1 : 0)
                    << check->value << " saved";
            }
        }
    }
}

} // namespace
} // namespace lumo::testing_frame

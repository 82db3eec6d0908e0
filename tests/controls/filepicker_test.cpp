// The file and folder pickers: filter conversion, the folder prompt's in-and-out folder, and
// the setup-file dialogs' title, flags and help.
#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>

#include "controls/filepicker.h"
#include "controls/helpservice.h"
#include "controls_fixture.h"

namespace lumo {
namespace {

// Drives the filter conversion directly and the pickers through real QFileDialog objects. A modal
// prompt blocks its caller, so a test queues its action first, with WhenDialogShows or a zero
// timer, and then opens the dialog; the action runs inside the dialog's event loop and ends it by
// accept or reject. What the action saw is kept in locals of the test and checked after the call
// returns.
TEST(ConvertFileFilter, PairsBecomeQtFilters)
{
    struct Case
    {
        const char* in;
        const char* out;
    };
    // The text is read as caption|pattern pairs, and the pattern half decides: "Firmware
    // (*.old)|*.bib||" gives "Firmware (*.bib)". Qt's *.* matches only names with a dot, so it
    // becomes *, and ; becomes a space. A pair without a pattern is dropped; one without a caption
    // leaves the bare pattern.
    const Case cases[] = {
        {"Setup Files (*.lmn)|*.lmn|All Files (*.*)|*.*||", "Setup Files (*.lmn);;All Files (*)"},
        {"All Files (*.*)| *.* ||", "All Files (*)"},
        {"Images|*.png;*.bmp|", "Images (*.png *.bmp)"},
        {"Firmware (*.old)|*.bib||", "Firmware (*.bib)"},
        {"Nothing||Text|*.txt||", "Text (*.txt)"},
        {"|*.x||", "*.x"},
        {"", ""},
        {"Lonely name", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConvertFileFilter(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

// Runs act on the file dialog once it is shown modally.
void WhenDialogShows(std::function<void(QFileDialog*)> act)
{
    // A zero timer waits for the next event loop to run, which is the one the modal prompt starts.
    QTimer::singleShot(0, [act] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        // ASSERT_NE leaves this lambda only: the test goes on, without act having been called.
        ASSERT_NE(dialog, nullptr);
        act(dialog);
    });
}

class FolderPromptTest : public ::testing::Test
{
protected:
    QTemporaryDir root;
    QString Sub(const char* name) const { return QDir(root.path()).filePath(name); }
};

TEST_F(FolderPromptTest, OkGivesTheChosenFolderAndOpensOnTheGivenOne)
{
    ASSERT_TRUE(QDir(root.path()).mkdir(QStringLiteral("start")));
    ASSERT_TRUE(QDir(root.path()).mkdir(QStringLiteral("other")));
    QString folder = Sub("start");
    QString shownAt;
    // Starts at the opposite of what is expected, so the later check also fails if the action
    // never ran.
    bool newFolderOffered = true;
    WhenDialogShows([&](QFileDialog* dialog) {
        shownAt = dialog->directory().absolutePath();
        newFolderOffered = !dialog->testOption(QFileDialog::ReadOnly);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Pick one"));
        dialog->setDirectory(Sub("other"));
        // QFileDialog declares accept() protected; through QDialog it can be called, and the
        // virtual call still reaches QFileDialog's version.
        static_cast<QDialog*>(dialog)->accept();
    });
    EXPECT_TRUE(BrowseFile(QStringLiteral("Pick one"), folder, false));
    EXPECT_EQ(shownAt, Sub("start"));
    EXPECT_FALSE(newFolderOffered);
    // The argument works both ways: it went in as "start" and comes back as "other", with native
    // separators.
    EXPECT_EQ(folder, QDir::toNativeSeparators(Sub("other")));
}

TEST_F(FolderPromptTest, CancelLeavesTheFolderAlone)
{
    // This folder is never created, and a cancelled prompt must still hand its name back
    // unchanged.
    QString folder = Sub("missing");
    bool newFolderOffered = false;
    WhenDialogShows([&](QFileDialog* dialog) {
        newFolderOffered = !dialog->testOption(QFileDialog::ReadOnly);
        dialog->reject();
    });
    EXPECT_FALSE(BrowseFile(QStringLiteral("Pick"), folder, true));
    EXPECT_TRUE(newFolderOffered);
    EXPECT_EQ(folder, Sub("missing"));
}

TEST(DlgFilePicker, SaveDialogCarriesTitleFlagsFilterAndHelp)
{
    QTemporaryDir root;
    const QString file = QDir(root.path()).filePath(QStringLiteral("device.lmn"));
    CDlgSaveFile save(140, QStringLiteral("Save Device Setup"), file, QStringLiteral("lmn"),
                      OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY,
                      QStringLiteral("Setup Files (*.lmn)|*.lmn||"));
    EXPECT_EQ(save.windowTitle(), QStringLiteral("Save Device Setup"));
    EXPECT_EQ(save.acceptMode(), QFileDialog::AcceptSave);
    EXPECT_FALSE(save.testOption(QFileDialog::DontConfirmOverwrite));
    EXPECT_EQ(save.nameFilters(), QStringList{QStringLiteral("Setup Files (*.lmn)")});
    EXPECT_EQ(save.defaultSuffix(), QStringLiteral("lmn"));
    EXPECT_EQ(save.directory().absolutePath(), root.path());

    ClearRecordedHelpRequests();
    test::ShowActive(save);
    const QSize before = save.size();
    // A dialog of fixed size would hold on to its old size here.
    save.resize(before + QSize(120, 80));
    EXPECT_EQ(save.size(), before + QSize(120, 80)) << "the dialog may be resized";
    test::Key(&save, Qt::Key_F1);
    EXPECT_EQ(RecordedHelpRequests(),
              (std::vector<HelpRequest>{{140 | HID_BASE_RESOURCE, HELP_CONTEXT}}));
    save.reject();

    CDlgOpenFile open(0, QString(), QStringLiteral("*.*"), QString(), OFN_FILEMUSTEXIST,
                      QStringLiteral("All Files (*.*)|*.*||"));
    EXPECT_EQ(open.fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(open.acceptMode(), QFileDialog::AcceptOpen);
}

TEST(DlgFilePicker, DoModalReportsTheChosenFile)
{
    QTemporaryDir root;
    const QString file = QDir(root.path()).filePath(QStringLiteral("a.lmn"));
    CDlgSaveFile save(0, QString(), file, QStringLiteral("lmn"), 0, QString());
    // The timer is queued before DoModal blocks, and fires in its loop.
    QTimer::singleShot(0, &save, [&save] { static_cast<QDialog&>(save).accept(); });
    ASSERT_EQ(save.DoModal(), IDOK);
    EXPECT_EQ(save.GetPathName(), QDir::toNativeSeparators(file));
}

} // namespace
} // namespace lumo

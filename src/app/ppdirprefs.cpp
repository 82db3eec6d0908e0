/*
 * Lets the user edit three folder settings, each through a label, a text field and a browse button
 * built in one loop. The texts are read from the settings once, in the constructor, and go back
 * only in OnApply. OnKillActive is the check between the two: OnApply stores whatever the fields
 * hold without testing it. One index, 0 to 2, ties together the texts, control ids, fields and
 * buttons of a folder.
 */
#include "app/ppdirprefs.h"

#include <string>

#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "controls/accessiblenames.h"
#include "controls/controlid.h"
#include "controls/editnc.h"
#include "controls/filepicker.h"
#include "controls/loadqstring.h"
#include "controls/pasterule.h"
#include "editing/editgridformat.h"
#include "model/lumsettings.h"
#include "res/stringids.h"

namespace lumo {
namespace {

struct DirectoryTexts
{
    std::uint32_t label;
    std::uint32_t invalid;
    std::uint32_t prompt;
};

// The row order is catalog, setup, firmware and must match kFieldIds, kBrowseIds, the values read
// in the constructor and the setters called in OnApply; a swapped row would label one folder as
// another.
constexpr std::array<DirectoryTexts, CPPDirPrefs::kDirectoryCount> kTexts{{
    {IDS_PREFS_CATALOG_DIRECTORY, IDS_INVALID_CATALOG_DIRECTORY, IDS_CHOOSE_CATALOG_DIRECTORY},
    {IDS_PREFS_SETUP_DIRECTORY, IDS_INVALID_SETUP_DIRECTORY, IDS_CHOOSE_SETUP_DIRECTORY},
    {IDS_PREFS_FIRMWARE_DIRECTORY, IDS_INVALID_FIRMWARE_DIRECTORY, IDS_CHOOSE_FIRMWARE_DIRECTORY},
}};

// What a screen reader calls the button that browses for the folder of a field: after the
// field's label, without the colon that leads from the label to the field.
QString BrowseName(const QString& fieldLabel)
{
    QString folder = LabelName(fieldLabel);
    // A label name of "Setup files :" becomes "Setup files": chopped(1) drops the colon and
    // trimmed() the blank left before it.
    if (folder.endsWith(QLatin1Char(':')))
        folder = folder.chopped(1).trimmed();
    return QString::fromStdString(FillPattern(IDS_PREFS_BROWSE_FOR_S, folder.toStdString()));
}

} // namespace

CPPDirPrefs::CPPDirPrefs(CLumSettings& settings)
    : CPPPrefPage(kIndex, kTemplateId, IDS_PREFS_DIRECTORIES_PAGE, settings)
{
    const std::array<std::string, kDirectoryCount> values{settings.GetDeviceCatalogDirectory(),
                                                          settings.GetDeviceFilesDirectory(),
                                                          settings.GetFirmwareFilesDirectory()};
    auto* grid = new QGridLayout;
    AddGroup(IDS_PREFS_DIRECTORIES_GROUP)->addLayout(grid);
    for (int index = 0; index < kDirectoryCount; ++index) {
        auto* field = new CEditNC;
        SetControlId(field, kFieldIds[index]);
        field->setMaxLength(kMaxPath);
        // A folder copied from a terminal or a file list comes with its line end.
        UsePathPasteRule(field);
        field->setMinimumWidth(field->fontMetrics().averageCharWidth() * kFieldChars);
        field->setText(QString::fromStdString(values[index]));
        auto* label = new QLabel(LoadQString(kTexts[index].label));
        label->setBuddy(field);
        auto* browse = new QToolButton;
        browse->setText(LoadQString(IDS_PREFS_BROWSE));
        browse->setAccessibleName(BrowseName(label->text()));
        SetControlId(browse, kBrowseIds[index]);
        // The index is captured by value because the loop variable is gone by the time the button
        // is clicked.
        connect(browse, &QToolButton::clicked, this, [this, index] { Browse(index); });
        // Each folder takes two grid rows: for index 1 the label spans both columns of row 2, and
        // the field and its button share row 3.
        grid->addWidget(label, 2 * index, 0, 1, 2);
        grid->addWidget(field, 2 * index + 1, 0);
        grid->addWidget(browse, 2 * index + 1, 1);
        fields_[index] = field;
        browse_[index] = browse;
    }
    grid->setColumnStretch(0, 1);
}

void CPPDirPrefs::Browse(int index)
{
    QString folder = fields_[index]->text();
    // The current text goes in as the starting folder and the same variable brings the choice
    // back, so the field is changed only when BrowseFile reports true.
    if (BrowseFile(LoadQString(kTexts[index].prompt), folder, true, this))
        fields_[index]->setText(folder);
}

bool CPPDirPrefs::OnKillActive()
{
    for (int index = 0; index < kDirectoryCount; ++index) {
        // An empty text would put the files in whatever directory the program was started
        // from, so it is refused as a missing directory is.
        const QString text = fields_[index]->text();
        // isDir() is false for a path that names a file as well as for one that does not exist, so
        // both are refused.
        if (!text.isEmpty() && QFileInfo(text).isDir())
            continue;
        const QString message =
            QString::fromStdString(FillPattern(kTexts[index].invalid, text.toStdString()));
        // The first bad folder ends the check: one warning is shown, and its field gets the focus
        // with the text selected, ready to be typed over.
        QMessageBox::warning(this, LoadQString(IDS_LUMOEDIT), message);
        fields_[index]->setFocus();
        fields_[index]->selectAll();
        return false;
    }
    return true;
}

bool CPPDirPrefs::OnApply()
{
    CLumSettings& settings = Settings();
    settings.SetDeviceCatalogDirectory(fields_[0]->text().toStdString());
    settings.SetDeviceFilesDirectory(fields_[1]->text().toStdString());
    settings.SetFirmwareFilesDirectory(fields_[2]->text().toStdString());
    return true;
}

} // namespace lumo

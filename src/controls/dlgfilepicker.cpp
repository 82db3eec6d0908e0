/*
 * Sets up a file dialog from flags, a filter and a suggested name, and turns its outcome into IDOK
 * or IDCANCEL. The open and save classes only choose the mode for the shared constructor. A
 * starting directory has to be set before DoModal, and GetPathName reads the selection after it.
 */
#include "controls/dlgfilepicker.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>

#include "controls/filepicker.h"
#include "controls/helpservice.h"

namespace lumo {

CDlgFilePicker::CDlgFilePicker(bool open, std::uint32_t helpId, const QString& title,
                               const QString& fileName, const QString& defaultExtension,
                               std::uint32_t flags, const QString& filter, QWidget* parent)
    : QFileDialog(parent, title), m_helpId(helpId)
{
    setAcceptMode(open ? AcceptOpen : AcceptSave);
    // OFN_FILEMUSTEXIST counts only when opening; a save dialog accepts a new name even with the
    // flag.
    setFileMode(open && (flags & OFN_FILEMUSTEXIST) ? ExistingFile : AnyFile);
    // The option is the negative of the flag: without OFN_OVERWRITEPROMPT an existing file is
    // accepted with no question.
    setOption(DontConfirmOverwrite, !(flags & OFN_OVERWRITEPROMPT));
    setNameFilter(ConvertFileFilter(filter));
    setDefaultSuffix(defaultExtension);
    // A bare name has the path ".", so "setup.cfg" leaves the directory alone, while
    // "/data/setup.cfg" opens /data and selects setup.cfg.
    const QFileInfo file(fileName);
    if (!fileName.isEmpty() && file.path() != QStringLiteral("."))
        setDirectory(file.path());
    // A wildcard in place of a name ("*.*") only says what to show.
    if (!file.fileName().isEmpty() && !file.fileName().contains(QLatin1Char('*')))
        selectFile(file.fileName());
}

CDlgFilePicker::~CDlgFilePicker() = default;

void CDlgFilePicker::SetInitialDirectory(const QString& directory)
{
    if (!directory.isEmpty())
        setDirectory(directory);
}

int CDlgFilePicker::DoModal()
{
    // An accepted dialog with nothing selected counts as cancelled, so IDOK means there is a file
    // to read.
    return exec() == Accepted && !selectedFiles().isEmpty() ? IDOK : IDCANCEL;
}

QString CDlgFilePicker::GetPathName() const
{
    const QStringList chosen = selectedFiles();
    return chosen.isEmpty() ? QString() : QDir::toNativeSeparators(chosen.front());
}

void CDlgFilePicker::keyPressEvent(QKeyEvent* event)
{
    // With a help id of 0, F1 goes on to the base dialog like other keys.
    if (event->key() == Qt::Key_F1 && m_helpId != 0) {
        AppWinHelp(m_helpId | HID_BASE_RESOURCE, HELP_CONTEXT);
        return;
    }
    QFileDialog::keyPressEvent(event);
}

CDlgOpenFile::CDlgOpenFile(std::uint32_t helpId, const QString& title, const QString& fileName,
                           const QString& defaultExtension, std::uint32_t flags,
                           const QString& filter, QWidget* parent)
    : CDlgFilePicker(true, helpId, title, fileName, defaultExtension, flags, filter, parent)
{
}

CDlgSaveFile::CDlgSaveFile(std::uint32_t helpId, const QString& title, const QString& fileName,
                           const QString& defaultExtension, std::uint32_t flags,
                           const QString& filter, QWidget* parent)
    : CDlgFilePicker(false, helpId, title, fileName, defaultExtension, flags, filter, parent)
{
}

} // namespace lumo

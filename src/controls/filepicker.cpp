/*
 * Translates filter texts separated by bars into the form Qt's file dialogs take, and runs a modal
 * prompt for choosing a folder.
 */
#include "controls/filepicker.h"

#include <QDir>
#include <QFileDialog>
#include <QRegularExpression>
#include <QStringList>

namespace lumo {
namespace {

const QString kEveryFile = QStringLiteral("*");
const QString kEveryFileWithDot = QStringLiteral("*.*");

QString QtPatterns(const QString& patterns)
{
    QStringList out;
    const QStringList parts = patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        const QString pattern = part.trimmed();
        if (pattern.isEmpty())
            continue;
        out << (pattern == kEveryFileWithDot ? kEveryFile : pattern);
    }
    return out.join(QLatin1Char(' '));
}

QString NameWithoutPatterns(const QString& name)
{
    // Strips only the last bracketed group: "Text (old) (*.txt)" keeps "Text (old)".
    static const QRegularExpression trailingPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    return QString(name).remove(trailingPatterns).trimmed();
}

} // namespace

QString ConvertFileFilter(const QString& filter)
{
    const QStringList fields = filter.split(QLatin1Char('|'));
    QStringList filters;
    // Steps by pairs; a last field without a partner is never read. "All|*.*||" splits into four
    // fields, and the empty second pair is dropped below for having no patterns.
    for (qsizetype i = 0; i + 1 < fields.size(); i += 2) {
        const QString patterns = QtPatterns(fields[i + 1]);
        if (patterns.isEmpty())
            continue;
        const QString name = NameWithoutPatterns(fields[i]);
        // A pair without a name shows its bare patterns: "|*.a;*.b" gives "*.a *.b".
        filters << (name.isEmpty() ? patterns
                                   : name + QStringLiteral(" (") + patterns + QLatin1Char(')'));
    }
    return filters.join(QStringLiteral(";;"));
}

bool BrowseFile(const QString& title, QString& folder, bool allowNewFolder, QWidget* parent)
{
    QFileDialog dialog(parent, title);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    dialog.setOption(QFileDialog::ReadOnly, !allowNewFolder);
    // A folder that no longer exists is passed over, leaving the dialog at its own starting place.
    if (!folder.isEmpty() && QDir(folder).exists())
        dialog.setDirectory(folder);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty())
        return false;
    // Qt reports paths with forward slashes; callers get the platform's separators.
    folder = QDir::toNativeSeparators(chosen.front());
    return true;
}

} // namespace lumo

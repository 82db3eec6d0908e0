/*
 * Turns a failed save into the text for the user. SaveFailureText settles which file the message
 * is about, takes the main sentence from MainText and appends optional paragraphs. MainText picks
 * the most specific message that both the failure and the caller's SaveFailureTexts allow, and
 * Reason supplies the cause where the message has room for one. The functions keep no state, so
 * they can be called in any order.
 */
#include "app/savefailuretext.h"

#include <QLocale>

#include "controls/loadqstring.h"
#include "res/stringids.h"

namespace lumo {
namespace {

// A section name can be as long as the file: the message shows its start.
constexpr qsizetype kShownSectionLength = 60;

QString ShownSection(const std::string& section)
{
    const QString name = QString::fromStdString(section);
    if (name.size() <= kShownSectionLength)
        return name;
    // The limit counts UTF-16 units without the ellipsis: a name of 200 becomes 60 and the
    // ellipsis, 61 in all, while one of exactly 60 is shown whole.
    return name.left(kShownSectionLength) + QChar(0x2026);
}

// The reason as the user reads it: the system's, unless the save itself refused.
QString Reason(const FileSaveFailure& failure)
{
    // The save's own refusals come first; the system's reason is used only when neither applies.
    if (!failure.unfollowedLink.empty())
        return LoadQString(IDS_SAVE_LINK_NOT_FOLLOWED)
            .arg(QString::fromStdString(failure.unfollowedLink),
                 QString::fromStdString(FolderOf(failure.unfollowedLink)));
    if (failure.namesFolder)
        return LoadQString(IDS_SAVE_NAMES_FOLDER);
    return QString::fromStdString(failure.reason);
}

// The order of the tests decides which message wins when several fit. Each special case also needs
// a nonzero string id, else it falls through to the next: with kSetupFileSaveTexts, a failed
// folder ends at the last return as nothingWritten or oldFileKept. Values are passed to arg
// together where there are several, so a "%2" inside a path is not taken for a place to fill.
QString MainText(const QString& file, const std::string& written, const FileSaveFailure& failure,
                 const SaveFailureTexts& texts)
{
    if (failure.folderFailed && texts.folderNotMade != 0)
        return LoadQString(texts.folderNotMade)
            .arg(file, QString::fromStdString(FolderOf(written)), Reason(failure));
    if (failure.inTheWay != FileKind::Nothing && texts.inTheWay != 0)
        return LoadQString(texts.inTheWay).arg(file, FileKindText(failure.inTheWay));
    // Grouped as the user's locale writes numbers. A sizeLimit of 0 means that size was not the
    // cause, and the text made here then goes unused.
    const QString limit = QLocale().toString(static_cast<qulonglong>(failure.sizeLimit));
    if (failure.sizeLimit != 0 && !failure.tooLargeSection.empty() && texts.tooLarge != 0)
        return LoadQString(texts.tooLarge).arg(file, limit, ShownSection(failure.tooLargeSection));
    if (failure.sizeLimit != 0 && failure.tooManyKeys && texts.tooManyKeys != 0)
        return LoadQString(texts.tooManyKeys).arg(file, limit);
    return LoadQString(failure.fileExisted ? texts.oldFileKept : texts.nothingWritten)
        .arg(file, Reason(failure));
}

} // namespace

QString SaveFailureText(const std::string& path, const FileSaveFailure& failure,
                        const SaveFailureTexts& texts)
{
    // Where the path is a link, the file that was not written is the one it leads to.
    const std::string& written = failure.linkedFile.empty() ? path : failure.linkedFile;
    QString text = MainText(QString::fromStdString(written), written, failure, texts);
    if (failure.changesLost && texts.changesLost != 0)
        text += QStringLiteral("\n\n") + LoadQString(texts.changesLost);
    // Depends on the failure alone, so the hint also follows a general message when the texts have
    // no folderNotMade.
    if (failure.folderFailed && texts.folderHint != 0)
        text += QStringLiteral("\n\n") + LoadQString(texts.folderHint);
    return text;
}

QString FileKindText(FileKind kind)
{
    // Without a default label, a compiler that checks enum switches can point out a kind added
    // later.
    switch (kind) {
    case FileKind::Folder:
        return LoadQString(IDS_FILE_KIND_FOLDER);
    case FileKind::Pipe:
        return LoadQString(IDS_FILE_KIND_PIPE);
    case FileKind::Socket:
        return LoadQString(IDS_FILE_KIND_SOCKET);
    case FileKind::Device:
        return LoadQString(IDS_FILE_KIND_DEVICE);
    case FileKind::Nothing:
    case FileKind::Regular:
        break;
    }
    return {};
}

} // namespace lumo

#include "app/savefailuretext.h"

#include "controls/loadqstring.h"
#include "res/stringids.h"

namespace lumo {

QString SaveFailureText(const std::string& path, const FileSaveFailure& failure,
                        const SaveFailureTexts& texts)
{
    // Where the path is a link, the file that was not written is the one it leads to.
    const std::string& written = failure.linkedFile.empty() ? path : failure.linkedFile;
    const QString file = QString::fromStdString(written);
    const QString reason = QString::fromStdString(failure.reason);
    if (failure.folderFailed)
        return LoadQString(texts.folderNotMade)
            .arg(file, QString::fromStdString(FolderOf(written)), reason);
    if (failure.inTheWay != FileKind::Nothing)
        return LoadQString(texts.inTheWay).arg(file, FileKindText(failure.inTheWay));
    return LoadQString(failure.fileExisted ? texts.oldFileKept : texts.nothingWritten)
        .arg(file, reason);
}

QString FileKindText(FileKind kind)
{
    switch (kind) {
    case FileKind::Folder:
        return LoadQString(IDS_FILE_KIND_FOLDER);
    case FileKind::Pipe:
        return LoadQString(IDS_FILE_KIND_PIPE);
    case FileKind::Socket:
        return LoadQString(IDS_FILE_KIND_SOCKET);
    case FileKind::Device:
    case FileKind::Nothing:
    case FileKind::Regular:
        break;
    }
    return LoadQString(IDS_FILE_KIND_DEVICE);
}

} // namespace lumo

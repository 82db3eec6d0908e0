#include "app/savefailuretext.h"

#include "controls/loadqstring.h"

namespace lumo {

QString SaveFailureText(const std::string& path, const FileSaveFailure& failure,
                        const SaveFailureTexts& texts)
{
    const QString file = QString::fromStdString(path);
    const QString reason = QString::fromStdString(failure.reason);
    if (failure.folderFailed)
        return LoadQString(texts.folderNotMade)
            .arg(file, QString::fromStdString(FolderOf(path)), reason);
    return LoadQString(failure.fileExisted ? texts.oldFileKept : texts.nothingWritten)
        .arg(file, reason);
}

} // namespace lumo

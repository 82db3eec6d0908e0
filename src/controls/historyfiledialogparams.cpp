/*
 * Takes the dialog's starting values; the filter text and the current directory are read once, at
 * construction, so later directory changes are not followed.
 */
#include "controls/historyfiledialogparams.h"

#include <QDir>

#include "controls/dlgfilepicker.h"
#include "controls/loadqstring.h"
#include "res/stringids.h"

namespace lumo {

HistoryFileDialogParams::HistoryFileDialogParams()
    : fileName(QStringLiteral("*.*")), flags(OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT),
      filter(LoadQString(IDS_ALL_FILES_FILTER)), initialDirectory(QDir::currentPath())
{
}

} // namespace lumo

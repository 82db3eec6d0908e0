// Saving the catalog where the user hears of a failure: after a device was added or removed,
// and when a window closes. The catalog file is written whole through a temporary, so a failed
// save leaves the earlier file as it was; what the user must learn is that the change is not
// in it, and why.
#include <optional>
#include <string>

#include <QMessageBox>
#include <QTimer>

#include "app/catalog/devicecatalog.h"
#include "app/mainframe.h"
#include "app/savefailuretext.h"
#include "controls/loadqstring.h"
#include "res/stringids.h"

namespace lumo {
namespace {

struct CatalogSaveFailure
{
    std::string path;
    FileSaveFailure error;

    bool operator==(const CatalogSaveFailure&) const = default;
};

// The failure told last, shared by every main window: adding several devices at once, or
// closing every window, meets the same failure again and again, and one box says it. A save
// that works forgets it, so a failure after that is told anew.
std::optional<CatalogSaveFailure> toldFailure;

} // namespace

QString CMainFrame::SaveCatalogForUser()
{
    CatalogSaveFailure failure{GetCatalogPath(), {}};
    if (SaveCatalog(&failure.error)) {
        toldFailure.reset();
        return {};
    }
    if (toldFailure == failure)
        return {};
    toldFailure = failure;
    return SaveFailureText(failure.path, failure.error, kCatalogSaveTexts);
}

void CMainFrame::SaveCatalogAfterChange()
{
    const QString problem = SaveCatalogForUser();
    if (!problem.isEmpty())
        QTimer::singleShot(0, this, [this, problem] { ShowProblem(problem); });
}

void CMainFrame::SaveCatalogOnClose()
{
    const QString problem = SaveCatalogForUser();
    if (problem.isEmpty())
        return;
    // As the closing question: a close request meanwhile is answered by this close.
    ++modalDepth_;
    QMessageBox::warning(this, LoadQString(IDS_LUMOEDIT), problem);
    --modalDepth_;
    closePending_ = false;
}

} // namespace lumo

/*
 * Builds the four preference pages over one settings object and gives each a pointer back to the
 * sheet, through which the pages report what changed. The page index kept at file level outlives
 * each sheet and selects the page the next one opens on.
 */
#include "app/pspreferences.h"

#include "app/ppchanprefs.h"
#include "app/ppdevprefs.h"
#include "app/ppdirprefs.h"
#include "app/pptreeprefs.h"

namespace lumo {
namespace {

int lastPage = CPPTreePrefs::kIndex;

} // namespace

CPSPreferences::CPSPreferences(std::uint32_t captionId, QWidget* parent, CLumSettings& settings)
    : CHelpSheet(captionId, parent, lastPage), treePage_(new CPPTreePrefs(settings)),
      devPage_(new CPPDevPrefs(settings)), chanPage_(new CPPChanPrefs(settings)),
      dirPage_(new CPPDirPrefs(settings))
{
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    // This order must match the kIndex of the pages, 0 to 3, because lastPage stores that index
    // and the sheet opens by it.
    for (CPPPrefPage* page :
         std::initializer_list<CPPPrefPage*>{treePage_, devPage_, chanPage_, dirPage_}) {
        page->SetPrefSheet(this);
        AddPage(page);
    }
}

CPSPreferences::~CPSPreferences() = default;

void CPSPreferences::showEvent(QShowEvent* event)
{
    CHelpSheet::showEvent(event);
    // The keyboard starts on the shown page's first control, where Ctrl+Tab also turns pages.
    CHelpPage* page = GetActivePage();
    if (!page)
        return;
    // The focus chain is a ring, so the loop ends at the first widget that is not inside the page,
    // which includes the page itself.
    for (QWidget* control = page->nextInFocusChain(); page->isAncestorOf(control);
         control = control->nextInFocusChain()) {
        if ((control->focusPolicy() & Qt::TabFocus) && control->isEnabled()) {
            control->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void CPSPreferences::SetLastPage(int index)
{
    lastPage = index;
}

int CPSPreferences::GetLastPage()
{
    return lastPage;
}

} // namespace lumo

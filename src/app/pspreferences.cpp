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
    for (CPPPrefPage* page :
         std::initializer_list<CPPPrefPage*>{treePage_, devPage_, chanPage_, dirPage_}) {
        page->SetPrefSheet(this);
        AddPage(page);
    }
}

CPSPreferences::~CPSPreferences() = default;

void CPSPreferences::SetLastPage(int index)
{
    lastPage = index;
}

int CPSPreferences::GetLastPage()
{
    return lastPage;
}

} // namespace lumo

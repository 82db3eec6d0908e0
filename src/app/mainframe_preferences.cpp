#include "app/framedialogs.h"
#include "app/mainframe.h"
#include "editing/commandids.h"

namespace lumo {

void CMainFrame::OnPreferences()
{
    ShowCommandNotAvailable(this, ID_EDIT_PREFERENCES);
}

} // namespace lumo

// Preferences from a main window: the sheet, then the settings saved and every main window told
// which of its views to rebuild.
#include "app/mainframe.h"
#include "app/pspreferences.h"
#include "model/lumsettings.h"
#include "res/stringids.h"

namespace lumo {

void CMainFrame::OnPreferences()
{
    CPSPreferences sheet(IDS_PREFERENCES, this, settings_);
    sheet.SetFrame(this);
    bool accepted = false;
    RunModal([&sheet, &accepted] { accepted = sheet.exec() == QDialog::Accepted; });
    if (!accepted)
        return;
    settings_.SaveSettings(profile_);
    std::uint32_t rebuild = 0;
    if (treeView_ && sheet.IsTreeChanged())
        rebuild |= kPrefsTree;
    if (formView_ && sheet.IsFormChanged())
        rebuild |= kPrefsForm;
    if (gridView_ && sheet.IsGridChanged())
        rebuild |= kPrefsGrid;
    // Posted even when nothing is to be rebuilt.
    PostToAllFrames(UWM_PREFS_CHANGED, rebuild, 0);
}

} // namespace lumo

/*
 * Shows three device settings as check boxes and, on apply, writes them all back, marking the
 * sheet's form as changed when at least one value differs.
 */
#include "app/ppdevprefs.h"

#include "app/pspreferences.h"
#include "model/lumsettings.h"
#include "res/stringids.h"

namespace lumo {

CPPDevPrefs::CPPDevPrefs(CLumSettings& settings)
    : CPPPrefPage(kIndex, kTemplateId, IDS_PREFS_DEVICES_PAGE, settings)
{
    AddChecks(IDS_PREFS_DEVICES_GROUP,
              {{IDC_AUTO_CONNECT, IDS_PREFS_AUTO_CONNECT, &CLumSettings::IsAutoConnect,
                &CLumSettings::SetAutoConnect},
               {IDC_HIDE_SNMP, IDS_PREFS_HIDE_SNMP, &CLumSettings::IsHideSNMPConfig,
                &CLumSettings::SetHideSNMPConfig},
               {IDC_HIDE_AUTH_TABLE, IDS_PREFS_HIDE_AUTH_TABLE, &CLumSettings::IsHideAuthTable,
                &CLumSettings::SetHideAuthTable}});
}

bool CPPDevPrefs::OnApply()
{
    // WriteChecks must stay left of the &&, or a page without a sheet would not store its values.
    if (WriteChecks() && GetPrefSheet())
        GetPrefSheet()->SetFormChanged(true);
    return true;
}

} // namespace lumo

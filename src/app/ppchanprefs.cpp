/*
 * Ties three check boxes to bool settings when the page is built. On apply it writes them back,
 * and flags the sheet's form and grid as changed only when the auxiliary channel setting took a
 * new value.
 */
#include "app/ppchanprefs.h"

#include "app/pspreferences.h"
#include "model/lumsettings.h"
#include "res/stringids.h"

namespace lumo {

CPPChanPrefs::CPPChanPrefs(CLumSettings& settings)
    : CPPPrefPage(kIndex, kTemplateId, IDS_PREFS_CHANNELS_PAGE, settings)
{
    AddChecks(
        IDS_PREFS_CHANNELS_GROUP,
        {{IDC_ALLOW_ROW_HEIGHT, IDS_PREFS_ALLOW_ROW_HEIGHT, &CLumSettings::GetAllowRowHeightAdjust,
          &CLumSettings::SetAllowRowHeightAdjust},
         {IDC_ALLOW_COLUMN_WIDTH, IDS_PREFS_ALLOW_COLUMN_WIDTH,
          &CLumSettings::GetAllowColWidthAdjust, &CLumSettings::SetAllowColWidthAdjust},
         {IDC_HIDE_AUX_CHANNEL, IDS_PREFS_HIDE_AUX_CHANNEL,
          &CLumSettings::GetHideLUMOWrenAuxChannel, &CLumSettings::SetHideLUMOWrenAuxChannel}});
}

bool CPPChanPrefs::OnApply()
{
    // WriteCheck stands first in the condition so that the setting is stored even when the page
    // has no sheet.
    if (WriteCheck(IDC_HIDE_AUX_CHANNEL) && GetPrefSheet()) {
        GetPrefSheet()->SetFormChanged(true);
        GetPrefSheet()->SetGridChanged(true);
    }
    // The grid reads these whenever the user sizes a row or a column: nothing to rebuild.
    WriteCheck(IDC_ALLOW_ROW_HEIGHT);
    WriteCheck(IDC_ALLOW_COLUMN_WIDTH);
    return true;
}

} // namespace lumo

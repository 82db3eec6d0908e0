/*
 * Binds four catalog tree settings to check boxes, asks for confirmation when the page is left
 * with no branch ticked, and on apply writes the values, marking the sheet's tree as changed if
 * one differs.
 */
#include "app/pptreeprefs.h"

#include <QMessageBox>

#include "app/pspreferences.h"
#include "controls/loadqstring.h"
#include "model/lumsettings.h"
#include "res/stringids.h"

namespace lumo {

CPPTreePrefs::CPPTreePrefs(CLumSettings& settings)
    : CPPPrefPage(kIndex, kTemplateId, IDS_PREFS_CATALOG_PAGE, settings)
{
    AddChecks(IDS_PREFS_CATALOG_GROUP,
              {{IDC_USE_DESCRIPTIONS, IDS_PREFS_USE_DESCRIPTIONS, &CLumSettings::IsUseDescriptions,
                &CLumSettings::SetUseDescriptions},
               {IDC_SHOW_ALL_DEVICES, IDS_PREFS_SHOW_ALL_DEVICES, &CLumSettings::IsShowAllDevices,
                &CLumSettings::SetShowAllDevices},
               {IDC_SHOW_BY_DEVICE_TYPE, IDS_PREFS_SHOW_BY_DEVICE_TYPE,
                &CLumSettings::IsShowByDeviceType, &CLumSettings::SetShowByDeviceType},
               {IDC_SHOW_COLLECTIONS, IDS_PREFS_SHOW_COLLECTIONS, &CLumSettings::IsShowCollections,
                &CLumSettings::SetShowCollections}});
}

bool CPPTreePrefs::OnKillActive()
{
    // One ticked branch is enough to leave without a question. The descriptions box is not
    // counted, since it affects labels and shows no branch.
    if (IsChecked(IDC_SHOW_ALL_DEVICES) || IsChecked(IDC_SHOW_BY_DEVICE_TYPE) ||
        IsChecked(IDC_SHOW_COLLECTIONS))
        return true;
    QMessageBox box(QMessageBox::Warning, LoadQString(IDS_LUMOEDIT),
                    LoadQString(IDS_EMPTY_CATALOG_WARNING), QMessageBox::Yes | QMessageBox::No,
                    this);
    box.setDefaultButton(QMessageBox::No);
    // Only an explicit Yes lets the user leave; No is the default button, so pressing Enter at
    // once keeps the page open.
    return box.exec() == QMessageBox::Yes;
}

bool CPPTreePrefs::OnApply()
{
    if (WriteChecks() && GetPrefSheet())
        GetPrefSheet()->SetTreeChanged(true);
    return true;
}

} // namespace lumo

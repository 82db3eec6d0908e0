/*
 * Walks the device type table and appends one item per row, without clearing what the combo
 * already holds.
 */
#include "controls/devicetypecombo.h"

#include "controls/appimages.h"
#include "controls/comboex.h"
#include "model/devicetypes.h"

namespace lumo {

void FillDeviceTypeCombo(CComboEx& combo)
{
    const CImageList& images = DeviceImageList();
    combo.setIconSize(images.ImageSize());
    for (unsigned type = 0; type < kDeviceTypeCount; ++type) {
        const DeviceTypeRow& row = DeviceTypeTable[type];
        // The returned index, not the table position, places the picture, so earlier items do not
        // shift it.
        const int index =
            combo.AddStringWithData(QString::fromStdString(GetDeviceTypeName(row.type)), row.type);
        combo.setItemIcon(index, images.Icon(static_cast<int>(row.imageIndex)));
    }
}

} // namespace lumo

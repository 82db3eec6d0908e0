/*
 * Adds an entry with name and icon for each device type, in type order, without clearing the combo
 * box first.
 */
#include "editing/filldevicetypecombo.h"

#include <QString>

#include "controls/appimages.h"
#include "controls/comboex.h"
#include "model/devicetypes.h"

namespace lumo {

void FillDeviceTypeCombo(CComboEx& combo)
{
    for (unsigned type = 0; type < kDeviceTypeCount; ++type) {
        const int index =
            combo.AddStringWithData(QString::fromStdString(GetDeviceTypeName(type)), type);
        // The index may differ from type if entries already exist.
        combo.setItemIcon(index,
                          DeviceImageList().Icon(static_cast<int>(GetDeviceTypeImageIndex(type))));
    }
}

} // namespace lumo

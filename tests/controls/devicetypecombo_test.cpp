/*
 * Checks that filling a combo box with the device types gives one entry per type, in the order of
 * the type numbers. Name, stored number and picture are each compared with the model's tables and
 * the shared image list.
 */
#include "controls/devicetypecombo.h"

#include <QImage>

#include <gtest/gtest.h>

#include "controls/appimages.h"
#include "controls/comboex.h"
#include "model/devicetypes.h"

namespace lumo {
namespace {

TEST(DeviceTypeCombo, FiveTypesInTableOrderWithNamePictureAndTypeNumber)
{
    CComboEx combo;
    FillDeviceTypeCombo(combo);
    ASSERT_EQ(combo.count(), static_cast<int>(kDeviceTypeCount));
    EXPECT_EQ(combo.iconSize(), DeviceImageList().ImageSize());
    for (unsigned type = 0; type < kDeviceTypeCount; ++type) {
        const int index = static_cast<int>(type);
        SCOPED_TRACE(type);
        EXPECT_EQ(combo.itemText(index).toStdString(), GetDeviceTypeName(type));
        EXPECT_EQ(combo.itemData(index).toUInt(), type);
        EXPECT_EQ(combo.FindItemData(type), index);
        // Both pictures are converted to one pixel format, since QImage finds images of different
        // formats unequal even when they look alike.
        const QImage shown = combo.itemIcon(index).pixmap(DeviceImageList().ImageSize()).toImage();
        const QImage expected =
            DeviceImageList().Pixmap(static_cast<int>(GetDeviceTypeImageIndex(type))).toImage();
        EXPECT_EQ(shown.convertToFormat(QImage::Format_ARGB32),
                  expected.convertToFormat(QImage::Format_ARGB32));
    }
}

} // namespace
} // namespace lumo

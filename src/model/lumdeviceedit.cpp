/*
 * Copies a device when constructed, and on Commit pushes that copy as an undo step.
 */
#include "model/lumdeviceedit.h"

namespace lumo {

CLUMDeviceEdit::CLUMDeviceEdit(CLUMDevice* source) : source_(source)
{
    if (source_ != nullptr)
        CLUMDevice::operator=(*source_);
}

void CLUMDeviceEdit::Commit()
{
    if (source_ != nullptr)
        source_->PushUndo(this);
}

} // namespace lumo

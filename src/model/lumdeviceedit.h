#pragma once
// One undo step in the making: a copy of a device taken before an edit. The edit itself goes
// straight into the device; Commit records the copy as the device's newest undo step.
#include "model/lumdevice.h"

namespace lumo {

class CLUMDeviceEdit : public CLUMDevice
{
public:
    // source may be null: then Commit records nothing.
    explicit CLUMDeviceEdit(CLUMDevice* source);
    CLUMDeviceEdit(const CLUMDeviceEdit&) = delete;
    CLUMDeviceEdit& operator=(const CLUMDeviceEdit&) = delete;

    void Commit();
    CLUMDevice* GetSource() const { return source_; }

private:
    CLUMDevice* source_;
};

} // namespace lumo

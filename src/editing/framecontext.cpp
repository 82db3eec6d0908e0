#include "editing/framecontext.h"

#include "model/lumdevicelist.h"
#include "platform/autolock.h"

namespace lumo {

CCriticalSection& DeviceListLock(const IFrameContext* frame)
{
    if (frame != nullptr)
        return frame->GetDeviceList().GetLock();
    static CCriticalSection nothingShown;
    return nothingShown;
}

} // namespace lumo

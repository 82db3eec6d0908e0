/*
 * Supplies the device-list lock and the settings to callers that may have no frame; a null frame
 * gets a function-local static, built on first use and shared.
 */
#include "editing/framecontext.h"

#include "model/lumdevicelist.h"
#include "model/lumsettings.h"
#include "platform/autolock.h"

namespace lumo {

CCriticalSection& DeviceListLock(const IFrameContext* frame)
{
    if (frame != nullptr)
        return frame->GetDeviceList().GetLock();
    static CCriticalSection nothingShown;
    return nothingShown;
}

const CLumSettings& FrameSettings(const IFrameContext* frame)
{
    if (frame != nullptr)
        return frame->GetSettings();
    static const CLumSettings defaults;
    return defaults;
}

} // namespace lumo

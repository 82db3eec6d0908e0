/*
 * Fills and hands out the program's clipboard, a full device copy plus the selection of what
 * counts in it. The two copy methods take the device-list lock, copy the device and rebuild the
 * selection; SetDevice replaces only the device and the marks. The record methods translate
 * between the selection and a device's change flags.
 */
#include "editing/clipboard.h"

#include "editing/dlgbase.h"
#include "editing/editgrid.h"
#include "editing/framecontext.h"
#include "model/lumdevicelist.h"
#include "model/lumsettings.h"
#include "platform/autolock.h"

namespace lumo {

CClipBoard theClipBoard;

CClipBoard::CClipBoard() = default;

CClipBoard::CClipBoard(const CClipBoard& other)
    : m_hasContent(other.m_hasContent), m_allAttributes(other.m_allAttributes),
      m_fromView(other.m_fromView), m_device(other.m_device), m_selection(other.m_selection)
{
}

CClipBoard& CClipBoard::operator=(const CClipBoard& other)
{
    if (this != &other) {
        m_hasContent = other.m_hasContent;
        m_allAttributes = other.m_allAttributes;
        m_fromView = other.m_fromView;
        m_device = other.m_device;
        m_selection = other.m_selection;
    }
    return *this;
}

CClipBoard::~CClipBoard() = default;

bool CClipBoard::CopyFromView(CEditGrid* grid)
{
    if (grid == nullptr)
        return false;
    // Taken before the device is looked up and held until return, so the device can't change under
    // the lock halfway through the copy.
    CAutoLock lock(DeviceListLock(grid->GetOwner()));
    const CLUMDevice* device = grid->GetDevice();
    if (device == nullptr)
        return false;
    m_hasContent = 1;
    m_allAttributes = 0;
    m_fromView = 1;
    m_device = *device;
    m_selection.Reset();
    // Zero means no cell is selected. The visible channels are then counted on the copy made
    // above, which is why the device is copied first, and the copy is marked as whole.
    if (grid->GetSelectionFlags(&m_selection) == 0) {
        m_selection.SetChannels(1,
                                m_device.GetVisibleChannelCount(
                                    grid->GetOwner()->GetSettings().GetHideLUMOWrenAuxChannel()));
        m_allAttributes = 1;
    }
    return true;
}

bool CClipBoard::CopyFromDialog(CDlgBase* page)
{
    if (page == nullptr)
        return false;
    CAutoLock lock(DeviceListLock(page->GetContext()));
    const CLUMDevice* device = page->GetDevice();
    if (device == nullptr)
        return false;
    // The old content is replaced only from here on; both early returns leave it as it was.
    m_hasContent = 1;
    m_allAttributes = 0;
    m_fromView = 0;
    m_device = *device;
    m_selection.Reset();
    page->GetAttrGroups(&m_selection);
    return true;
}

void CClipBoard::SetDevice(const CLUMDevice* device)
{
    if (device == nullptr)
        return;
    m_hasContent = 1;
    m_allAttributes = 1;
    m_fromView = 1;
    m_device = *device;
}

void CClipBoard::SelectFromRecord(bool hideKeypanelAux, const CLUMDevice* device)
{
    // Without a device the held copy supplies the flags, so a caller can work on the clipboard
    // alone.
    m_selection.FromRecord(device != nullptr ? *device : m_device, hideKeypanelAux);
}

void CClipBoard::SelectionToRecord(bool hideKeypanelAux, CLUMDevice* device)
{
    m_selection.ApplyToChangeFlags(device != nullptr ? *device : m_device, hideKeypanelAux);
}

} // namespace lumo

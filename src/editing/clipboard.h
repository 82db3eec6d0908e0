#pragma once
// The program's own clipboard of device attributes (not the system clipboard): a complete copy
// of one device and the selection of its attributes that a paste takes. theClipBoard is the one
// filled by Copy (attribute grid, page menu) and read by Paste; other instances are plain
// values: Paste Special's working copy, the send-changes dialog's entries (HasContent is the
// mark that the device is to be sent), the load of a setup file.
//
// Copy and paste hold the device-list lock for their whole duration. A paste writes every
// selected value the target can take with the mark on and then sets its change flag, so it is
// a pending change even when it equals the old value; one paste is one undo step, and every
// main window hears of it afterwards.
#include <cstdint>

#include "comm/lumattributeflags.h"
#include "model/lumdevice.h"

namespace lumo {

class CDlgBase;
class CEditGrid;

// What a paste did, for the caller's status line.
struct PasteOutcome
{
    std::uint16_t groups = 0;   // DeviceChangeMask groups written
    std::uint16_t channels = 0; // target channels written, bit c for channel c
    // Why nothing was pasted (a string id), 0 when something was.
    std::uint32_t refusalId = 0;
};

class CClipBoard
{
public:
    CClipBoard();
    CClipBoard(const CClipBoard& other);
    CClipBoard& operator=(const CClipBoard& other);
    virtual ~CClipBoard();

    // The grid's current device with the grid's selected channel attributes; with no cell
    // selected, every channel attribute of every visible channel (a whole-device copy). False
    // without grid or device.
    bool CopyFromView(CEditGrid* grid);
    // The page's device with the attribute groups of the page. False without page or device.
    bool CopyFromDialog(CDlgBase* page);
    // Holds a copy of device as a whole-device copy; the selection stays. Null is ignored.
    void SetDevice(const CLUMDevice* device);
    // The selection becomes what has its change flag set in device (the held device when
    // null), and the reverse; channels past the visible count (hideKeypanelAux: the program's
    // "HideLUMOWrenAuxChannel") are left out.
    void SelectFromRecord(bool hideKeypanelAux, const CLUMDevice* device = nullptr);
    void SelectionToRecord(bool hideKeypanelAux, CLUMDevice* device = nullptr);

    // The selection, edited in place by Paste Special and the send-changes dialog.
    CLUMAttributeFlags* GetSelection() { return &m_selection; }
    const CLUMAttributeFlags& Selection() const { return m_selection; }
    const CLUMDevice& GetDevice() const { return m_device; }
    CLUMDevice& GetDevice() { return m_device; }

    // Pastes into the grid's current device under the device-list lock as one undo step and
    // posts UWM_DEVICE_CHANGED. Device attributes go only where the owner's login has Admin
    // (the description with Write), pass-through, GPIO, SNMP, gains and keypanel polling only
    // where both devices have them. A whole-device copy maps channel i to channel i; a cell
    // copy is written as a packed run from the grid's current column. True when anything was
    // written; otherwise nothing changed and outcome names why.
    bool PasteTo(CEditGrid* grid, PasteOutcome* outcome = nullptr);

    bool HasContent() const { return m_hasContent != 0; }
    void SetHasContent(bool flag) { m_hasContent = flag ? 1 : 0; }
    bool IsAllAttributes() const { return m_allAttributes != 0; }
    void SetAllAttributes(bool flag) { m_allAttributes = flag ? 1 : 0; }
    bool IsFromView() const { return m_fromView != 0; }
    // A copy of grid cells that the attribute grid may paste into a channel.
    bool CanPasteIntoGrid() const { return HasContent() && IsFromView() && !IsAllAttributes(); }

private:
    std::uint32_t m_hasContent = 0;
    std::uint32_t m_allAttributes = 0;
    std::uint32_t m_fromView = 0;
    CLUMDevice m_device;
    CLUMAttributeFlags m_selection;
};

// The application's clipboard: made before the first main window, lives until the program ends.
extern CClipBoard theClipBoard;

} // namespace lumo

// The device list's cells and sort order, read from the working copies.
#include "editing/dlgdownload.h"

#include <algorithm>
#include <climits>

#include "controls/listsorttype.h"
#include "controls/quicklist.h"
#include "model/ipaddress.h"
#include "platform/autolock.h"

namespace lumo {
namespace {

// Flips the top bit so that the list's signed comparison of two keys orders the addresses as
// the unsigned numbers they are.
int AddressSortKey(std::uint32_t address)
{
    // For example, 0x7FFFFFFF becomes -1 and 0x80000000 becomes 0, so the order holds where the
    // sign changes.
    return static_cast<int>(address ^ 0x80000000u);
}

// Larger values would turn negative in the cast; 0xFFFFFFFF comes out as 2147483647 instead of -1.
int ClampToInt(std::uint32_t value)
{
    return static_cast<int>(std::min<std::uint32_t>(value, INT_MAX));
}

} // namespace

// cell.row is a display row. GetRowId turns it into the index of the working copy, so the text
// follows its device when the list is sorted. The lock is held for the whole call because the
// worker is given the same list.
void CDlgDownload::OnGetCellInfo(CQuickList& list, QuickListCellInfo& cell)
{
    CAutoLock hold(m_workingList.GetLock());
    const CLUMDevice* device =
        m_workingList.GetAt(static_cast<std::size_t>(list.GetRowId(cell.row)));
    // Without a device the cell stays as the list passed it in.
    if (!device)
        return;
    cell.noHighlight = m_running;
    switch (cell.column) {
    case kColumnAddress:
        cell.text = QString::fromStdString(FormatIPAddress(device->GetIPAddress()));
        cell.image = static_cast<int>(device->GetCachedImageIndex());
        cell.imageList = &m_images;
        cell.imageOnPlainBackground = false;
        break;
    case kColumnDescription:
        cell.text = QString::fromStdString(device->GetDescription());
        break;
    case kColumnVersion:
        cell.text = QString::fromStdString(device->GetFirmwareVersion());
        break;
    case kColumnStatus:
        cell.text = QString::fromStdString(device->GetDownloadText());
        // State 0 means text without a bar, which is how OnBegin shows a refused image.
        if (device->GetDownloadState() != 0) {
            // A range of 0 still gives a maximum of 1, so the bar never gets an empty scale.
            cell.progressMaximum = std::max(1, ClampToInt(device->GetDownloadRange()));
            cell.progressValue = ClampToInt(device->GetDownloadPosition());
        }
        break;
    default:
        break;
    }
}

// Both rows index the working list directly here, without the GetRowId step of OnGetCellInfo.
// False means there is nothing to compare: a missing device or an unknown column.
bool CDlgDownload::OnCompare(CQuickList&, QuickListCompare& compare)
{
    CAutoLock hold(m_workingList.GetLock());
    const CLUMDevice* first = m_workingList.GetAt(static_cast<std::size_t>(compare.firstRow));
    const CLUMDevice* second = m_workingList.GetAt(static_cast<std::size_t>(compare.secondRow));
    if (!first || !second)
        return false;
    // The address keys are filled in for every column, not only for the address column.
    compare.firstValue = AddressSortKey(first->GetIPAddress());
    compare.secondValue = AddressSortKey(second->GetIPAddress());
    switch (compare.column) {
    case kColumnAddress:
        compare.sortType = SORT_ITEM_DATA;
        return true;
    case kColumnDescription:
        compare.firstText = QString::fromStdString(first->GetDescription());
        compare.secondText = QString::fromStdString(second->GetDescription());
        break;
    case kColumnVersion:
        compare.firstText = QString::fromStdString(first->GetFirmwareVersion());
        compare.secondText = QString::fromStdString(second->GetFirmwareVersion());
        break;
    case kColumnStatus:
        compare.firstText = QString::fromStdString(first->GetDownloadText());
        compare.secondText = QString::fromStdString(second->GetDownloadText());
        break;
    default:
        return false;
    }
    compare.sortType = SORT_TEXT_EMPTY_LAST;
    return true;
}

} // namespace lumo
